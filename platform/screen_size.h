#pragma once
// The game's one screen size: the game window's client area, the exclusive display mode of full screen, and
// the area every screen, board and dialog is laid out in.

namespace platform {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

}  // namespace platform
