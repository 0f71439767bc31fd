#pragma once
// Putting a whole file in place of another: every saved file goes through here, so that a crash or a full
// disk never leaves a half file under the name.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

// Writes the bytes into a file beside the target and renames it over, after the bytes are on the disk;
// the folder's entry is synced after. The file beside it is created under a name of its own (never one
// that exists), so two writers into one folder never publish each other's half-written file. Through a
// symbolic link the file goes to the file it names, in that file's folder. False when any step fails: the
// old file then stays as it was, and nothing is left beside it.
bool ReplaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The suffix after the target's name for one attempt at the temp file: ".<random hex>.tmp" by default.
// Tests set a fixed one to block the name; an empty function restores the default.
void SetTempSuffixSource(std::function<std::string()> source);
