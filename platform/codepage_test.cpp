/*
 * Checks the conversions in both directions, including cut and unmappable UTF-8.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

using platform::Cp1252ToUtf8;
using platform::Utf8ToCp1252;

TEST(Codepage, RoundTripsTheWesternCodePage) {
    std::string all;
    // NUL and the five unused positions are left out: NUL ends the conversion, and the unused
    // positions come back as '?'.
    for (int c = 1; c < 256; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");
}

TEST(Codepage, OutsideCharactersBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD"
                           "b"),
              "a?b");
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");
    EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x");  // cut sequence
    EXPECT_EQ(Utf8ToCp1252("\xFF"), "?");
}
