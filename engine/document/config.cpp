// The typed getters and setters of an OConfig.
#include "engine/document/config.h"

#include <cstdlib>
#include <limits>

#include "platform/parse_int.h"

namespace {

// Leading decimal integer as atoi reads it, but saturating instead of overflowing.
int32_t DecimalPrefix(std::string_view s) {
    // Clamps to the int32 range through the bounds passed: "2147483648" reads as INT_MAX.
    return static_cast<int32_t>(
        platform::DecimalPrefix(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Hex digits after "0x", wrapping like an unsigned 32-bit register.
int32_t HexValue(std::string_view digits) {
    uint32_t v = 0;
    // Stops at the first non-hex character, so "0xzz" and a bare "0x" both give 0.
    for (const char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // Each digit shifts the oldest one out past 32 bits: "123456789" keeps only 0x23456789.
        v = v << 4 | static_cast<uint32_t>(d);
    }
    // Above INT32_MAX the bits wrap: 0xFFFFFFFF reads as -1.
    return static_cast<int32_t>(v);
}

// The characters between the first and the last, with the escapes undone.
std::string Unescape(std::string_view raw) {
    std::string out;
    // The first and last characters go whether or not they are quotes: a bare "abc" gives "b", and
    // fewer than two characters give an empty string.
    if (raw.size() < 2) return out;
    const std::string_view in = raw.substr(1, raw.size() - 2);
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 1 < in.size()) {
            char c = 0;
            switch (in[i + 1]) {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case '0':
                    c = '\0';
                    break;
                case '"':
                    c = '"';
                    break;
                case '\\':
                    c = '\\';
                    break;
                default:
                    // An unknown escape such as \q keeps its backslash; continue skips the ++i
                    // below, so the next pass copies the q itself.
                    out += '\\';
                    continue;
            }
            out += c;
            ++i;
        } else {
            out += in[i];
        }
    }
    return out;
}

}  // namespace

const std::string* OConfig::Find(std::string_view key) {
    const auto it = values_.find(key);
    // Each getter comes through here, so the flag follows that getter's key; a found key clears it
    // even when its text is no number.
    error_ = it == values_.end();
    return error_ ? nullptr : &it->second;
}

int32_t OConfig::GetInt(std::string_view key, int32_t def) {
    const std::string* raw = Find(key);
    if (!raw) return def;
    // The prefix is case-sensitive: "0X1F" goes to the decimal branch and reads as 0.
    if (raw->starts_with("0x")) return HexValue(std::string_view(*raw).substr(2));
    return DecimalPrefix(*raw);
}

double OConfig::GetDouble(std::string_view key, double def) {
    const std::string* raw = Find(key);
    if (!raw) return def;
    // Reads the longest leading number and ignores the rest; text that is no number gives 0.0, not
    // def.
    return std::strtod(raw->c_str(), nullptr);
}

std::vector<int32_t> OConfig::GetIntArray(std::string_view key, char separator) {
    std::vector<int32_t> out;
    const std::string* raw = Find(key);
    if (!raw || raw->size() < 2) return out;
    // The outer two characters are dropped without checking that they are brackets.
    const std::string_view inner = std::string_view(*raw).substr(1, raw->size() - 2);
    size_t i = 0;
    while (i < inner.size()) {
        while (i < inner.size() && inner[i] == separator) ++i;
        if (i == inner.size()) break;
        const size_t start = i;
        while (i < inner.size() && inner[i] != separator) ++i;
        // Only the separator splits, and runs of it are skipped; each piece is read as a decimal
        // prefix, so with a space separator "[1\t2]" gives {1} and "0x10" gives 0.
        out.push_back(DecimalPrefix(inner.substr(start, i - start)));
    }
    return out;
}

std::string OConfig::GetStringAlloc(std::string_view key, const char* def) {
    const std::string* raw = Find(key);
    if (!raw) return def ? std::string(def) : std::string();
    std::string s = Unescape(*raw);
    const size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

std::string OConfig::GetString(std::string_view key, std::string_view def) {
    const std::string* raw = Find(key);
    if (!raw) return std::string(def);
    return Unescape(*raw);
}

bool OConfig::HasSection(std::string_view name) const {
    if (name.empty()) return false;
    std::string prefix(name);
    if (prefix.back() != '.') prefix += '.';
    // The map is sorted, so the first key not below the prefix is the only candidate: with keys
    // "Game" and "Gamer.x" and prefix "Game.", it lands on "Gamer.x", which does not start with
    // the prefix, so the answer is false.
    const auto it = values_.lower_bound(prefix);
    return it != values_.end() && it->first.starts_with(prefix);
}

bool OConfig::SetInt(std::string_view key, int32_t value) {
    if (!IsWritableKey(key)) return false;
    values_.insert_or_assign(std::string(key), std::to_string(value));
    return true;
}

bool OConfig::SetIntArray(std::string_view key, std::span<const int32_t> values, char separator) {
    if (!IsWritableKey(key)) return false;
    std::string raw = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        // An empty span gives "[]", which GetIntArray reads back as an empty array.
        if (i) raw += separator;
        raw += std::to_string(values[i]);
    }
    raw += ']';
    values_.insert_or_assign(std::string(key), std::move(raw));
    return true;
}

bool OConfig::SetString(std::string_view key, std::string_view text) {
    if (!IsWritableKey(key)) return false;
    std::string raw;
    raw.reserve(text.size() + 2);
    raw += '"';
    // Escapes exactly the five characters that Unescape undoes, so GetString returns the text
    // unchanged; other bytes, "\r" included, stay raw, and an escaped quote cannot end the value
    // while the reader scans it.
    for (const char c : text) {
        switch (c) {
            case '"':
                raw += "\\\"";
                break;
            case '\t':
                raw += "\\t";
                break;
            case '\n':
                raw += "\\n";
                break;
            case '\0':
                raw += "\\0";
                break;
            case '\\':
                raw += "\\\\";
                break;
            default:
                raw += c;
                break;
        }
    }
    raw += '"';
    values_.insert_or_assign(std::string(key), std::move(raw));
    return true;
}
