#pragma once
// Pictures a screen has loaded from the data folder and keeps, under the path it loaded them from: a rich
// text that names one of those files shares the picture's pixels instead of reading and decoding the file
// again. Main thread only.
#include <filesystem>

class OClip;

// The clip stays the screen's, which withdraws it before the clip goes. A later clip under the same path
// replaces the earlier one.
void KeepLoadedPicture(const std::filesystem::path& path, const OClip* clip);
// Under every path that gives it.
void WithdrawLoadedPicture(const OClip* clip);
// The clip kept under the path (compared as written, "." and doubled slashes aside), or null.
const OClip* FindLoadedPicture(const std::filesystem::path& path);
