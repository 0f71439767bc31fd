// The text form of an OConfig: the reader and the writer.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document/config.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// The keys and values one read may store, counted with a share for each entry's upkeep: section prefixes
// are repeated in every key beneath them, so a small text could otherwise ask for gigabytes. The game's
// own documents need a few kilobytes; a text past this is damaged.
constexpr size_t kMaxStoredBytes = size_t{64} << 20;
constexpr size_t kEntryUpkeep = 64;

enum class Assignment { kError, kSection, kList, kScalar };

// Positions are byte offsets into the text; the reader never keeps a pointer past its end.
class Reader {
  public:
    explicit Reader(std::string_view text) : t_(text) {}

    size_t Size() const { return t_.size(); }

    // Stops on the last character: a blank there is where the next read starts (and reads as empty).
    size_t Skip(size_t p) const {
        while (p + 1 < t_.size()) {
            if (OConfig::IsBlank(t_[p])) {
                ++p;
            } else if (t_[p] == '/' && t_[p + 1] == '/') {
                const size_t lf = t_.find('\n', p + 2);
                if (lf == npos) return t_.size();
                p = lf;
            } else {
                break;
            }
        }
        return p;
    }

    std::string_view ReadName(size_t& p) const {
        p = Skip(p);
        const size_t start = p;
        if (p < t_.size() && t_[p] == '}') return t_.substr(p++, 1);
        while (p < t_.size() && !OConfig::IsBlank(t_[p]) && t_[p] != '=') ++p;
        return t_.substr(start, p - start);
    }

    // After a name. For a list the position is left on its "[", for a section just after its "{".
    Assignment ReadAssignment(size_t& p) const {
        p = Skip(p);
        if (p >= t_.size() || t_[p] != '=') return Assignment::kError;
        p = Skip(p + 1);
        if (p >= t_.size() || t_[p] != '{') return Assignment::kScalar;
        const size_t q = Skip(p + 1);
        if (q < t_.size() && t_[q] == '[') {
            p = q;
            return Assignment::kList;
        }
        ++p;
        return Assignment::kSection;
    }

    std::string ReadScalarValue(size_t& p) const {
        p = Skip(p);
        if (p >= t_.size()) return {};
        const size_t start = p;
        if (t_[p] == '[') {
            const size_t close = t_.find(']', p + 1);
            if (close == npos) {
                p = t_.size();
                return std::string(t_.substr(start)) + ']';
            }
            p = close + 1;
            return std::string(t_.substr(start, p - start));
        }
        if (t_[p] == '"') {
            bool danglingBackslash = false;
            for (size_t q = p + 1; q < t_.size(); ++q) {
                if (t_[q] == '\\') {
                    if (q + 1 == t_.size()) danglingBackslash = true;
                    ++q;  // the escaped character, whatever it is
                } else if (t_[q] == '"') {
                    p = q + 1;
                    return std::string(t_.substr(start, p - start));
                }
            }
            p = t_.size();
            // Pair a trailing backslash so the added quote closes the value when it is read back; the
            // getters give the same text either way.
            return std::string(t_.substr(start)) + (danglingBackslash ? "\\\"" : "\"");
        }
        while (p < t_.size() && !OConfig::IsBlank(t_[p]) && t_[p] != '}') ++p;
        return std::string(t_.substr(start, p - start));
    }

    // "{", the bracketed groups, "}"; everything else inside the braces is dropped.
    std::string ReadListValue(size_t& p) const {
        std::string value = "{";
        while (p < t_.size()) {
            const char c = t_[p];
            if (c == '}') {
                ++p;
                break;
            }
            if (c == '/' && p + 1 < t_.size() && t_[p + 1] == '/') {
                const size_t lf = t_.find('\n', p + 2);
                p = lf == npos ? t_.size() : lf + 1;
            } else if (c == '[') {
                const size_t close = t_.find(']', p + 1);
                if (close == npos) {
                    p = t_.size();
                    break;
                }
                value.append(t_.substr(p, close + 1 - p));
                p = close + 1;
            } else {
                ++p;
            }
        }
        value += '}';
        return value;
    }

  private:
    std::string_view t_;
};

void CloseSections(std::string& out, size_t from, size_t to) {
    for (size_t d = from; d-- > to;) {
        out.append(d, '\t');
        out += "}\n";
    }
}

}  // namespace

int OConfig::ParseText(const char* text) {
    return ParseString(text ? std::string_view(text) : std::string_view());
}

int OConfig::ParseString(std::string_view text) {
    values_.clear();
    error_ = !Parse(text);
    return error_ ? 1 : 0;
}

bool OConfig::Parse(std::string_view text) {
    const Reader r(text);
    std::string prefix;
    size_t p = 0, depth = 0, stored = 0;
    while (p < r.Size()) {
        const std::string_view name = r.ReadName(p);
        if (name.empty()) return true;  // only blanks and comments left, or a stray "="
        if (p == r.Size()) return false;
        if (name == "}") {
            if (prefix.empty()) return false;
            const size_t dot = prefix.size() >= 2 ? prefix.rfind('.', prefix.size() - 2) : npos;
            prefix.resize(dot == npos ? 0 : dot + 1);
            --depth;
            continue;
        }
        const Assignment kind = r.ReadAssignment(p);
        if (kind == Assignment::kError || p == r.Size()) return false;
        std::string value;
        switch (kind) {
            case Assignment::kSection:
                if (++depth > kMaxDepth) return false;
                prefix.append(name);
                prefix += '.';
                continue;
            case Assignment::kList:
                value = r.ReadListValue(p);
                if (p == r.Size()) return false;
                break;
            default:
                value = r.ReadScalarValue(p);
                if (value.empty() && p == r.Size()) return false;
                break;
        }
        stored += prefix.size() + name.size() + value.size() + kEntryUpkeep;
        if (stored > kMaxStoredBytes) return false;
        std::string key = prefix;
        key.append(name);
        // A key the writer could not write back ("a..b", "x.}y", past the depth bound through dotted names)
        // is damage: kept, it would vanish at the next save without anyone being told.
        if (!IsWritableKey(key)) return false;
        values_.insert_or_assign(std::move(key), std::move(value));
    }
    return true;
}

bool OConfig::IsWritableKey(std::string_view key) {
    if (key.empty()) return false;
    size_t start = 0;
    for (size_t depth = 0;; ++depth) {
        const size_t dot = key.find('.', start);
        if (dot != npos && depth == kMaxDepth) return false;
        const std::string_view part = key.substr(start, dot == npos ? npos : dot - start);
        // An empty component writes an empty name (which ends a read); "}" and "//" read as tokens, and a
        // "[" first in a section reads as a list value.
        if (part.empty() || part[0] == '}' || part[0] == '[' || part.starts_with("//")) return false;
        for (const char c : part) {
            if (IsBlank(c) || c == '=') return false;
        }
        if (dot == npos) return true;
        start = dot + 1;
    }
}

std::string OConfig::Serialize() {
    std::string out;
    std::vector<std::string_view> open;
    std::vector<std::string_view> path;
    for (const auto& [key, raw] : values_) {
        const std::string_view k = key;
        path.clear();
        size_t start = 0;
        for (size_t dot; (dot = k.find('.', start)) != npos; start = dot + 1)
            path.push_back(k.substr(start, dot - start));
        const std::string_view leaf = k.substr(start);

        size_t common = 0;
        while (common < open.size() && common < path.size() && open[common] == path[common]) ++common;
        CloseSections(out, open.size(), common);
        for (size_t d = common; d < path.size(); ++d) {
            out.append(d, '\t');
            out.append(path[d]);
            out += " = {\n";
        }
        out.append(path.size(), '\t');
        out.append(leaf);
        out += '=';
        // An empty value would take the next line's token when read back; "" reads as the same empty text.
        out.append(raw.empty() ? std::string_view("\"\"") : std::string_view(raw));
        out += '\n';
        open.swap(path);
    }
    CloseSections(out, open.size(), 0);
    error_ = false;
    return out;
}
