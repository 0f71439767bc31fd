#pragma once
#include <string>
#include <string_view>

namespace platform {

// Text bytes are in the Windows Western code page; the media libraries want UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);
// Back to 8-bit: characters outside the code page become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace platform
