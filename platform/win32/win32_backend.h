#pragma once
// What the Win32 back end's files share.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// Our DrawText, not the user32 macro.
#undef DrawText

#include <filesystem>
#include <optional>
#include <string>

namespace win32 {

// The program's window, or null before it is made (sound and mixer windows fall back to their own).
HWND MainWindowHandle();

// A 24-bit top-down DIB section and its bits; null when it cannot be made.
HBITMAP MakeTopDownSection(int width, int height, void*& bits);
// Bytes per row of such a section (rows are padded to 4 bytes).
constexpr int SectionStride(int width) {
    return (width * 3 + 3) & ~3;
}

// True for the addresses the shell may open: http://, https:// and mailto: (case ignored).
bool IsWebAddress(const std::string& url);

// The MCI alias of the music device and the open command for a MIDI file; nothing when the path would
// change the command (a double quote, a control character) or is empty.
constexpr const char* kMusicAlias = "OMusic_Bkground_Music";
std::optional<std::string> MciOpenCommand(const std::string& path);

// The folder of the running program's executable; empty when the system does not tell it.
std::filesystem::path ProgramFolder();
// A shortcut's "Start in" or a shell elsewhere may start the program in any folder: when the current one
// holds no regular file named marker, the program's folder becomes current. True when it did.
bool UseProgramFolderWithout(const char* marker);

}  // namespace win32
