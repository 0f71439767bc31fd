#pragma once
// What a player's name may hold, in the name field and in the stored document and score table alike.
#include <string>
#include <string_view>

// Keeps the characters the name field lets through (32 to 126): a TAB, LF or CR would split a record line.
std::string FilterNameChars(std::string_view name);
// Characters the game-over dialog's name field holds at most.
inline constexpr int kNameFieldLength = 50;
