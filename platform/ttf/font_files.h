#pragma once
// Which font file draws a face. The faces the game names are looked up in a short table first: fontconfig
// reads some forty configuration files before its first match, milliseconds that would come before the
// intro's first frame.
#include <string>
#include <string_view>

namespace platform {

// The installed file of the metric-compatible Liberation face for "Arial" or "Times New Roman" (in any
// case and spacing) in the given style; empty for any other face, when the file is not there, or when
// fontconfig has more to choose from than the system's fonts (a configuration or font folder of the user's,
// local fonts, the Microsoft core fonts).
std::string KnownFaceFile(std::string_view face, bool bold, bool italic);

// Fontconfig's file for a face in a style (it matches any face to some file while it knows one at all),
// and whether that file is bold itself; empty when it knows none.
std::string FontconfigFaceFile(const std::string& face, bool bold, bool italic, bool& fileIsBold);

}  // namespace platform
