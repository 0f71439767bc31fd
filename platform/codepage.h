#pragma once
#include <string>
#include <string_view>

namespace platform {

// Text bytes are in the Windows Western code page; the media libraries want UTF-8.
// The Unicode code point of one byte (0 for the unused positions).
char32_t Cp1252CodePoint(unsigned char c);

std::string Cp1252ToUtf8(std::string_view bytes);
// Back to 8-bit: characters outside the code page become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace platform
