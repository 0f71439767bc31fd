#pragma once
// Putting a whole file in place of another: every saved file goes through here, so that a crash or a full
// disk never leaves a half file under the name.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <system_error>

// Writes the bytes into a file beside the target and renames it over, after the bytes are on the disk;
// the folder's entry is synced after. The file beside it is created under a name of its own (never one
// that exists), so two writers into one folder never publish each other's half-written file. Through a
// symbolic link the file goes to the file it names, in that file's folder. False when any step fails: the
// old file then stays as it was, and nothing is left beside it. The second form also says why it failed.
bool ReplaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
bool ReplaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::error_code& error);

// Removes the temp files that writers of this target stopped midway (killed, say) left beside it, in the
// folder the saves go to. A file whose writer still runs on this machine is kept, and so is any file
// younger than kTempGraceAge, which may be another machine's save in progress. Called before this process
// saves to the target (a file under this process's own id is then a dead namesake's). The shared name of
// older versions (the target's name and ".tmp") goes whatever its age. Returns how many it removed.
inline constexpr std::chrono::seconds kTempGraceAge{60};
int RemoveLeftoverTemps(const std::filesystem::path& path);

// The suffix after the target's name for one attempt at the temp file: ".<hex>.tmp" by default, the hex
// digits being the writer's process id (8) and a random number (12). Tests set a fixed one to block the
// name; an empty function restores the default.
void SetTempSuffixSource(std::function<std::string()> source);
