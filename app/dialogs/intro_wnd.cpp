/*
 * Shows the splash picture with a version line until kShowMs of ticks have passed, or until a
 * left-button release or a key press. The constructor loads the splash or ends the program. It
 * compares the picture budget's refusal count before and after the load, so it can tell a refused
 * picture from a missing one. Close builds the playlist, then resizes and centres the window for
 * the game. It then shows gameScreen in the slot the intro used.
 */
#include "app/dialogs/intro_wnd.h"

#include "app/app_globals.h"
#include "engine/graphics/picture_budget.h"
#include "engine/window/fatal.h"
#include "engine/window/window.h"
#include "platform/screen_size.h"
#include "toolkit/palette.h"
#include "toolkit/scroll_text.h"
#include "toolkit/shared_assets.h"

AIntroWnd::AIntroWnd(OWindow* window, int px, int py, int w, int h, const char* splashFile)
    : OEngine(window, px, py, w, h), buildPlaylist([] { BuildMusicPlaylist(gMusicEnabled != 0); }) {
    auto clip = std::make_unique<OClip>();
    const int64_t refusals = PictureBudget::CurrentOrProgram().Refusals();
    if (!clip->LoadFromFile(splashFile)) {
        // A refusal counted during this load means the budget, not the file, made the load fail.
        if (PictureBudget::CurrentOrProgram().Refusals() != refusals) FatalPictureBudgetSpent(splashFile);
        FatalExit("File i1.clp not found!!!");
    }
    // Deep green pixels become transparent, so the background colour shows through them.
    clip->SetColorKeyAll(palette::kDeepGreen);
    clip->x = clip->y = clip->z = 0;
    splash = Add(std::move(clip));

    TTextStyle style;
    style.SetFace("arial");
    style.size = 9;
    style.color = palette::kInk;
    style.background = palette::kTextBack;
    style.bits = 0;
    style.charset = 1;
    auto line = std::make_unique<AScrollText>(&style, 0, 0, w - 33, 50, "", 0, false);
    line->x = 13;
    line->y = 385;
    line->z = -1001;
    line->SetText("Version 1.1", 0, false);
    line->Render(0, false);
    versionLine = Add(std::move(line));
}

bool AIntroWnd::Show(OEngine** slot) {
    // Elapsed time restarts on each Show, so the full kShowMs counts from when the splash appears.
    elapsed = 0;
    return OEngine::Show(slot);
}

void AIntroWnd::Tick(int elapsedMs) {
    elapsed += static_cast<uint32_t>(elapsedMs);
    // The test is strictly greater. With 16 ms ticks the sum first passes 7000 at 7008, on the
    // 438th tick, and the splash closes there instead of drawing that frame.
    if (elapsed > kShowMs) {
        Close(0);
        elapsed = 0;
        return;
    }
    OEngine::Tick(elapsedMs);
}

OClipControl* AIntroWnd::OnLButtonUp(int, int) {
    Close(0);
    return nullptr;
}

int AIntroWnd::OnKeyDown(int key, int mods) {
    Close(0);
    return OEngine::OnKeyDown(key, mods);
}

void AIntroWnd::Close(int result) {
    // The slot is taken before the close so the game screen can go into the same place. Without a
    // slot the game screen goes into gActiveScreen.current.
    OEngine** slot = Slot();
    // The active-screen pointer is cleared only while it still points at the intro.
    if (gActiveScreen.current == this) gActiveScreen.current = nullptr;
    if (buildPlaylist) buildPlaylist();
    OEngine::Close(result);
    if (OWindow* w = Window()) {
        int sw = 0, sh = 0;
        w->GetScreenSize(sw, sh);
        // The offsets are half of the spare screen space on each axis. For example, a
        // 1024-pixel-wide screen and an 800-pixel game width give x = 112.
        w->SetPosition((sw - platform::kScreenWidth) / 2, (sh - platform::kScreenHeight) / 2,
                       platform::kScreenWidth, platform::kScreenHeight);
    }
    if (gameScreen) gameScreen->Show(slot ? slot : &gActiveScreen.current);
}
