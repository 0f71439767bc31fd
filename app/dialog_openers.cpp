#include "app/dialog_openers.h"

#include "engine/screen/engine.h"

void ShowCentredDialog(OEngine* dialog) {
    if (!dialog) return;
    dialog->SetRect((kGameAreaWidth - dialog->width) / 2, (kGameAreaHeight - dialog->height) / 2,
                    dialog->width, dialog->height);
    dialog->Show(&gActiveScreen.current);
}
