/*
 * Checks ReadLeadingInt over int's whole range, case by case in a table, then DecimalPrefix's
 * blank skipping and saturation.
 */
#include "platform/parse_int.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

namespace {

struct Case {
    std::string_view text;
    int base;
    int64_t value;
    size_t used;
    bool clamped;
};

TEST(ReadLeadingInt, SignsBasesAndTheClamp) {
    // Cases of note: " 1" reads nothing because ReadLeadingInt skips no blanks; "0x" in base 0
    // moves past the prefix, finds no hex digit and reports 0 used; "017" is decimal 17;
    // "0x80000000" is 2147483648, one past INT_MAX's room, so it saturates.
    const Case cases[] = {
        {"42", 10, 42, 2, false},
        {"+42x", 10, 42, 3, false},
        {"-42", 10, -42, 3, false},
        {"", 10, 0, 0, false},
        {"-", 10, 0, 0, false},
        {"+-1", 10, 0, 0, false},
        {" 1", 10, 0, 0, false},
        {"12ab", 10, 12, 2, false},
        {"2147483647", 10, INT_MAX, 10, false},
        {"2147483648", 10, INT_MAX, 10, true},
        {"-2147483648", 10, INT_MIN, 11, false},
        {"-2147483649", 10, INT_MIN, 11, true},
        {"99999999999999999999999", 10, INT_MAX, 23, true},
        {"-99999999999999999999999", 10, INT_MIN, 24, true},
        {"0x1F", 0, 31, 4, false},
        {"-0X10", 0, -16, 5, false},
        {"0x", 0, 0, 0, false},
        {"0x1g", 0, 1, 3, false},
        {"017", 0, 17, 3, false},
        {"0x80000000", 0, INT_MAX, 10, true},
    };
    for (const Case& c : cases) {
        // Tags any failure with the text under test.
        SCOPED_TRACE(c.text);
        const platform::LeadingInt v = platform::ReadLeadingInt(c.text, INT_MIN, INT_MAX, c.base);
        EXPECT_EQ(v.value, c.value);
        EXPECT_EQ(v.used, c.used);
        EXPECT_EQ(v.clamped, c.clamped);
    }
}

TEST(DecimalPrefix, ReadsAsAtoiButSaturates) {
    EXPECT_EQ(platform::DecimalPrefix(" \t\n-12 34", INT_MIN, INT_MAX), -12);
    EXPECT_EQ(platform::DecimalPrefix("abc", INT_MIN, INT_MAX), 0);
    // A blank between sign and digits stops the read, giving 0.
    EXPECT_EQ(platform::DecimalPrefix("- 5", INT_MIN, INT_MAX), 0);
    // Narrow bounds saturate too: 123456789012 exceeds 1000, so the result is 1000.
    EXPECT_EQ(platform::DecimalPrefix("123456789012", -1000, 1000), 1000);
    EXPECT_EQ(platform::DecimalPrefix("-123456789012", -1000, 1000), -1000);
}

}  // namespace
