/*
 * Centres a dialog by halving the space its own width and height leave in the fixed screen area,
 * then shows it over the current screen; for example, a 400-wide dialog in 800 starts at x 200.
 */
#include "app/dialog_openers.h"

#include "engine/screen/engine.h"
#include "platform/screen_size.h"

void ShowCentredDialog(OEngine* dialog) {
    if (!dialog) return;
    dialog->SetRect((platform::kScreenWidth - dialog->width) / 2,
                    (platform::kScreenHeight - dialog->height) / 2, dialog->width, dialog->height);
    dialog->Show(&gActiveScreen.current);
}
