#pragma once
#include "engine/cipher/des.h"

// The key of each enciphered data file. The shipped files and the data builder must use the same values.
// Never log or show them.
inline constexpr DesKey kStateDocumentKey = KeyFromText("90817263");    // vrel.dat
inline constexpr DesKey kConfigDocumentKey = KeyFromText("907Tak318");  // vrel.cfg (ninth byte unused)
inline constexpr DesKey kHelpTextKey = KeyFromText("QuillBox");         // help.dat
inline constexpr DesKey kClipFrameKey = KeyFromText("MuroLeaf");        // JPEG frames inside clip files
