// The program's icon for the desktop: the Windows icon's picture (a gold hexagonal ring on deep blue) drawn
// at any size, as PNG files for the hicolor theme, and the window's own icon in the game data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The sizes the desktop themes look for.
inline const std::vector<int> kIconSizes = {16, 32, 48, 64, 128, 256};

// The window's icon: the size window managers show best without scaling up.
inline constexpr int kWindowIconSize = 64;

// The window's icon file (kWindowIconFile in the game data).
std::vector<uint8_t> WindowIconBmp();

// Writes DIR/<size>x<size>/glimmerhold.png for each size, the folders made as needed.
bool WriteIcons(const std::string& dir, std::string& error);

}  // namespace assetgen
