#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A document of raw text values filed under dotted keys ("Game.Options.Sound"), with a nested text form:
//
//   Game = {
//   	Options = {
//   		Sound=1
//   	}
//   }
//
// Values are kept exactly as they stood after their "=" (quotes and brackets included); the typed getters
// interpret them when read, the setters produce the raw form.
class OConfig {
  public:
    // Byte-wise (unsigned) key order, with lookups by string_view.
    using Values = std::map<std::string, std::string, std::less<>>;

    // Sections nest at most this deep; a deeper one is damage. The writer indents one tab per level, so
    // the bound also keeps a written text within a small multiple of the one read.
    static constexpr size_t kMaxDepth = 64;

    // Both empty the document first. 0 on success, 1 on failure; on failure the values read before the
    // damage stay. A key that IsWritableKey refuses is damage, so everything a parse keeps is written out.
    int ParseText(const char* text);  // up to the terminating zero
    int ParseString(std::string_view text);
    // The text form; an empty document gives an empty text. Clears the error flag.
    std::string Serialize();

    // Getters clear the error flag, then set it when the key is missing.
    int32_t GetInt(std::string_view key, int32_t def);
    double GetDouble(std::string_view key, double def);
    // Empty (and the flag set) when the key is missing; "[]" gives an empty array without the flag.
    std::vector<int32_t> GetIntArray(std::string_view key, char separator = ' ');
    // The text up to its first zero byte.
    std::string GetStringAlloc(std::string_view key, const char* def);
    // The whole text, zero bytes included.
    std::string GetString(std::string_view key, std::string_view def);
    bool HasSection(std::string_view name) const;

    // Setters leave the error flag alone. They refuse (false, nothing stored) a key that could not be
    // written and read back: empty, with an empty dotted component, holding blanks or "=", with a
    // component that starts with "}", "[" or "//", or in sections nested deeper than kMaxDepth.
    bool SetInt(std::string_view key, int32_t value);
    bool SetIntArray(std::string_view key, std::span<const int32_t> values, char separator = ' ');
    bool SetString(std::string_view key, std::string_view text);

    bool Error() const { return error_; }
    const Values& GetValues() const { return values_; }
    // True when the key survives a write and a re-read.
    static bool IsWritableKey(std::string_view key);

    static bool IsBlank(char c) { return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' '; }

  private:
    bool Parse(std::string_view text);
    const std::string* Find(std::string_view key);

    bool error_ = false;
    Values values_;
};
