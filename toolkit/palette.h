#pragma once
// The game's text colours (0xRRGGBB): the dialogs' text views use them, the toolkit's defaults and the data
// builder draw with them, so the views and the pictures they sit on agree.
#include <cstdint>

namespace palette {

inline constexpr uint32_t kInk = 0x804000;       // text of the text views
inline constexpr uint32_t kTextBack = 0xE6CC53;  // their background, also their colour key
// A scroll word's colour until the layout sets it; the intro's splash keys it out.
inline constexpr uint32_t kDeepGreen = 0x004129;

}  // namespace palette
