#pragma once
// What every dialog opener does: the dialog centred in the game's fixed screen area (also in full screen),
// then shown over whatever screen is current, which gets its result when it closes.
class OEngine;

// Nothing for a null dialog (one that start-up has not built).
void ShowCentredDialog(OEngine* dialog);
