#pragma once
// The one integer reader of the text formats (documents, scores, markup, saved boards): std::from_chars
// plus the optional '+' and the clamp each caller needs.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace platform {

struct LeadingInt {
    int64_t value = 0;     // within [lo, hi]
    size_t used = 0;       // characters read; 0 when there is no digit
    bool clamped = false;  // the digits said more than [lo, hi] holds
};

// An optional sign and digits in `base` at the front of s; base 0 reads hex after "0x", else decimal.
inline LeadingInt ReadLeadingInt(std::string_view s, int64_t lo, int64_t hi, int base = 10) {
    LeadingInt out;
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) i = 1;
    if (base == 0) {
        base = 10;
        if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
    }
    uint64_t magnitude = 0;
    const char* first = s.data() + i;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), magnitude, base);
    if (end == first) return out;
    out.used = static_cast<size_t>(end - s.data());
    // Past 2^63 the exact amount no longer matters: it saturates either way.
    constexpr uint64_t kBig = uint64_t{1} << 63;
    if (ec == std::errc::result_out_of_range || magnitude > kBig) magnitude = kBig;
    const int64_t limit = negative ? lo : hi;
    const uint64_t room = negative ? uint64_t{0} - static_cast<uint64_t>(std::min<int64_t>(lo, 0))
                                   : static_cast<uint64_t>(std::max<int64_t>(hi, 0));
    if (magnitude > room) {
        out.value = limit;
        out.clamped = true;
    } else {
        out.value =
            negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
        out.clamped = out.value < lo || out.value > hi;
        out.value = std::clamp(out.value, lo, hi);
    }
    return out;
}

// The blanks strtol skips: space and '\t' to '\r'.
inline bool IsNumberBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading decimal integer as atoi reads it (blanks, sign, digits; 0 without digits), saturated to
// [lo, hi] instead of overflowing.
inline int64_t DecimalPrefix(std::string_view s, int64_t lo, int64_t hi) {
    size_t i = 0;
    while (i < s.size() && IsNumberBlank(s[i])) ++i;
    return ReadLeadingInt(s.substr(i), lo, hi).value;
}

}  // namespace platform
