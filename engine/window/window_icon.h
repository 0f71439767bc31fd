#pragma once
// The window's icon file in the game data: a BMP of 32-bit pixels with alpha, which image viewers and SDL
// read as well. The data builder writes it with EncodeIconBmp; the game reads it with the reader below.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/window.h"

inline constexpr char kWindowIconFile[] = "glimmerhold.bmp";
// Larger icons are of no use to a window manager (they scale them down).
inline constexpr int kMaxIconSide = 256;

// Bottom-up rows, a BITMAPV4HEADER with the BGRA channel masks.
std::vector<uint8_t> EncodeIconBmp(const platform::IconImage& icon);

// Takes the bitmaps EncodeIconBmp writes and the common 32-bit variants: an info header of 40 to 124 bytes,
// BI_RGB (alpha in the fourth byte; all of it zero means opaque) or BI_BITFIELDS with the masks of that
// order, either row order, 1 to kMaxIconSide pixels a side. False, with icon untouched, for anything else or
// a file shorter than its pixels.
bool ParseIconBmp(const std::vector<uint8_t>& bytes, platform::IconImage& icon);

// The icon from a file (a regular one, of no more bytes than the largest icon takes); false when it is not
// there or not one.
bool LoadIconFile(const std::filesystem::path& path, platform::IconImage& icon);
