#pragma once
// What every dialog opener does: the dialog centred in the fixed 800 x 600 area (also in full screen), then
// shown over whatever screen is current, which gets its result when it closes.
class OEngine;

inline constexpr int kGameAreaWidth = 800;
inline constexpr int kGameAreaHeight = 600;

// Nothing for a null dialog (one that start-up has not built).
void ShowCentredDialog(OEngine* dialog);
