/*
 * The game screen: it builds its pictures and buttons from the shared picture sets, sends clicks
 * and keys to their actions, runs the demonstration and acts on dialogs as they close. Each Tick
 * does one thing before handing over to the engine: it deals a pending new game, follows a drag of
 * the window, or blinks the demo labels. StartDemo(true) calls StashGame, and StopDemo(true) calls
 * RestoreStashedGame. gPendingGameKind carries the chosen kind across the restart dialog. A
 * gNewGameNeeded set when that dialog closes is used up by the next Tick.
 */
#include "app/game/game_wnd.h"

#include <memory>

#include "app/dialogs/dialog_show.h"
#include "app/dialogs/options_wnd.h"
#include "app/dialogs/pick_game_wnd.h"
#include "engine/controls/clip_control.h"
#include "engine/sound/sound.h"
#include "engine/window/window.h"
#include "platform/keys.h"
#include "toolkit/shared_assets.h"
#include "toolkit/sound_hooks.h"

// Set from GameKind when New game is pressed. It goes into GameKind only if the restart dialog
// closes with 0; otherwise it is reset to the current kind.
int gPendingGameKind = 0;

namespace {
// A clone of a shared picture at a place and depth; null when the set lacks it.
std::unique_ptr<OClip> ClonePicture(const std::vector<std::unique_ptr<OClip>>& set, size_t index, double x,
                                    double y, double z) {
    // An index past the set or an empty slot gives null, so fields such as levelIndicator and
    // kindIndicator are tested before use.
    if (index >= set.size() || !set[index]) return nullptr;
    auto clip = std::make_unique<OClip>();
    clip->CloneFrom(set[index].get());
    clip->x = x;
    clip->y = y;
    clip->z = z;
    return clip;
}
}  // namespace

AGameWnd::AGameWnd(OWindow* window, int x, int y, int width, int height)
    : OEngine(window, x, y, width, height) {
    Skins = gDefaultSkins;
    GameKind = Level = Score = 0;
    Paused = false;
}

void AGameWnd::ReadAndRewriteSettings() {
    ReadDocument(true);
    WriteDocument();
}

AGameWnd::~AGameWnd() = default;

void AGameWnd::Start() {
    BuildScreen();
}

void AGameWnd::BuildScreen() {
    background = Add(ClonePicture(gFramePictures, 9, 0, 0, 10001));
    dragging_ = false;
    DemoMode = false;
    levelIndicator = Add(ClonePicture(gCaptionPictures, 4, 10, 90, -5));

    struct ButtonPlace {
        OClipButton** field;
        int picture, x, y, depth;
        bool exact;
    };
    const ButtonPlace places[] = {
        {&homeLinkButton, 20, 660, 570, -1, true},   {&newGameButton, 0, 674, 52, -15, false},
        {&optionsButton, 21, 699, 82, -15, true},    {&top10Button, 1, 719, 112, -15, true},
        {&homeLink2Button, 2, 10, 15, -15, true},    {&demoButton, 6, 727, 142, -15, true},
        {&pickGameButton, 26, 10, 52, -15, false},   {&promoLinkButton, 16, 640, 8, -10, false},
        {&helpButton, 3, 675, 8, -10, false},        {&minimiseButton, 23, 700, 18, -10, false},
        {&fullScreenButton, 17, 730, 8, -10, false}, {&exitButton, 4, 760, 8, -10, false},
    };
    // Each field is nulled first, so a button whose picture is missing stays null and never
    // matches a control in OnButtonClick.
    for (const auto& p : places) {
        *p.field = nullptr;
        if (p.picture >= static_cast<int>(gButtonPictures.size()) || !gButtonPictures[p.picture]) continue;
        auto button = std::make_unique<OClipButton>();
        button->CloneFrom(gButtonPictures[p.picture].get());
        button->x = p.x;
        button->y = p.y;
        button->z = p.depth;
        button->pixelExact = p.exact;
        *p.field = Add(std::move(button));
    }
    SortClipsByDepth();
    // Settings load before the level and kind indicators get their frames, so both show the loaded
    // Level and GameKind.
    LoadSettings(false);
    kindIndicator = Add(ClonePicture(gCaptionPictures, 5, 15, 124, -10));
    ShowKindIndicator();
    if (levelIndicator) levelIndicator->SetFrame(Level);
    // Sound follows the loaded SoundOn setting from the start.
    gSound.enabled = SoundOn ? 1 : 0;
}

void AGameWnd::ShowKindIndicator() {
    if (kindIndicator) kindIndicator->SetFrame(GameKind);
}

void AGameWnd::SetComputerPlays(int player, bool computer) {
    (player == 0 ? Player1Computer : Player2Computer) = computer;
}

std::vector<TScoreRecord> AGameWnd::ScoresBestFirst() const {
    std::vector<TScoreRecord> out;
    const auto& records = Scores.records();
    // Walks the records in reverse of the table's own order, copying key, date, name and table id.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        out.push_back({it->first, it->second.Date, it->second.Name, it->second.TableId});
    return out;
}

void AGameWnd::AddScoreRecord(std::string_view line) {
    Scores.AddRecord(line);
}

void AGameWnd::RemoveScoreTable(std::string_view tableId) {
    Scores.RemoveTable(tableId);
}

void AGameWnd::Tick(int elapsedMs) {
    // A pending new game waits while the game-over dialog is up or the demo runs. The branches
    // exclude each other, so a frame that deals a game neither drags nor blinks.
    if (gNewGameNeeded && !GameOverShown && !DemoMode) {
        NewGame();
        gNewGameNeeded = 0;
    } else if (dragging_) {
        OWindow* w = Window();
        if (w) {
            int cx = 0, cy = 0;
            w->GetCursorPos(cx, cy);
            // Moves the window by the cursor's offset from the press point. For example, pressed
            // at (100, 10) with the cursor now at (130, 12), the window moves 30 right and 2 down.
            w->SetPosition(w->windowX + cx - dragX_, w->windowY + cy - dragY_, w->clientWidth,
                           w->clientHeight);
        }
    } else if (DemoMode || Paused) {
        blinkTimer_ += elapsedMs;
        // When the timer passes kBlinkMs it restarts at 0, so any overshoot is dropped.
        if (blinkTimer_ > kBlinkMs) {
            blinkTimer_ = 0;
            if (leftDemoLabel) SetClipVisible(leftDemoLabel, !leftDemoLabel->visible);
            if (rightDemoLabel) SetClipVisible(rightDemoLabel, !rightDemoLabel->visible);
        }
    }
    OEngine::Tick(elapsedMs);
}

OClipControl* AGameWnd::OnMouseMove(int x, int y) {
    return OEngine::OnMouseMove(x, y);
}

OClipControl* AGameWnd::OnRButtonDown(int, int) {
    return nullptr;
}

OClipControl* AGameWnd::OnLButtonDown(int x, int y) {
    // A press in the top-left strip starts a drag and is not passed to the engine, so no control
    // there sees it.
    if (y <= kDragStripBottom && x <= kDragStripRight) {
        dragX_ = x;
        dragY_ = y;
        dragging_ = true;
        return nullptr;
    }
    OClipControl* pressed = OEngine::OnLButtonDown(x, y);
    // Pressing the demo button during the demo restarts it without restoring or stashing, so the
    // stash from the first start is kept.
    if (DemoMode && pressed && pressed == demoButton) {
        StopDemo(false);
        StartDemo(false);
        return nullptr;
    }
    return pressed;
}

OClipControl* AGameWnd::OnLButtonUp(int x, int y) {
    dragging_ = false;
    OClipControl* released = OEngine::OnLButtonUp(x, y);
    // Compared only: the click may have deleted the control.
    if (DemoMode && (!released || released == optionsButton || released == pickGameButton)) StopDemo(true);
    // Any released control gets the click sound, after StopDemo.
    if (released) PlayEffect(kSoundClick, false);
    return released;
}

int AGameWnd::OnKeyDown(int key, int mods) {
    // During the demo any key ends it, and F1 is not checked. The key still goes to the engine.
    if (DemoMode)
        StopDemo(true);
    else if (key == vk::F1)
        ShowHelpScreen();
    return OEngine::OnKeyDown(key, mods);
}

void AGameWnd::OnButtonClick(OClipControl* control) {
    if (!control) return;
    OWindow* w = Window();
    if (control == newGameButton) {
        gPendingGameKind = GameKind;
        // Once moves are made, the restart dialog asks first; its close in OnChildClosed applies
        // gPendingGameKind.
        if (MovesMade() > 0)
            ShowRestartScreen();
        else
            NewGame();
    } else if (control == optionsButton) {
        // The demo ends, with the game restored, before the options or pick-game dialog opens.
        EndDemoUnderDialog();
        ShowOptionsScreen();
    } else if (control == top10Button) {
        ShowTop10Screen();
    } else if (control == demoButton) {
        StartDemo(true);
    } else if (control == pickGameButton) {
        EndDemoUnderDialog();
        ShowPickGameScreen();
    } else if (control == helpButton) {
        ShowHelpScreen();
    } else if (control == minimiseButton) {
        if (w) w->Show(false);
    } else if (control == fullScreenButton) {
        if (w) {
            if (w->fullScreen)
                w->LeaveFullScreen();
            else
                w->EnterFullScreen();
            // Stores the window's actual state, which Show applies again each time the screen is
            // shown.
            FullScreen = w->fullScreen;
        }
    } else if (control == exitButton) {
        // With Autosave on, the window closes at once; otherwise the exit dialog asks first.
        if (Autosave) {
            if (w) w->RequestClose();
        } else {
            ShowExitScreen();
        }
    } else if (control == homeLinkButton) {
        OpenInShell(gHomePageUrl1.c_str());
    } else if (control == homeLink2Button) {
        OpenInShell(gHomePageUrl2.c_str());
    } else if (control == promoLinkButton) {
        OpenInShell(gProductPageUrl.c_str());
    }
}

void AGameWnd::OnChildClosed(OEngine* child, int result) {
    // The dialog took the input, and with it the release that would have ended a drag of the strip.
    dragging_ = false;
    if (!child) return;
    // A result of 0 applies the dialog's choices; any other result leaves the screen unchanged.
    if (child == gOptionsWnd && result == 0) {
        if (auto* options = dynamic_cast<AOptionsWnd*>(child)) options->ApplyTo(*this);
        // A changed level shows at once, not only after the next start.
        if (levelIndicator) levelIndicator->SetFrame(Level);
    } else if (child == gPickGameWnd && result == 0) {
        if (auto* pick = dynamic_cast<APickGameWnd*>(child)) pick->ApplyTo(*this);
    } else if (child == gRestartWnd) {
        // On 0 the next Tick deals the new game; on any other result the pending kind falls back
        // to the current one.
        if (result == 0) {
            gNewGameNeeded = 1;
            GameKind = gPendingGameKind;
        } else {
            gNewGameNeeded = 0;
            gPendingGameKind = GameKind;
        }
    } else if (child == gExitWnd) {
        if (result == 0 && Window()) Window()->RequestClose();
    }
}

bool AGameWnd::Show(OEngine** slot) {
    if (OWindow* w = Window()) {
        if (FullScreen)
            w->EnterFullScreen();
        else
            w->LeaveFullScreen();
    }
    return OEngine::Show(slot);
}

void AGameWnd::NewGame() {
    ShowKindIndicator();
    // A demo running at the time ends with the stashed game restored. The flag is cleared so Tick
    // does not deal again.
    if (DemoMode) StopDemo(true);
    Score = 0;
    gNewGameNeeded = 0;
    GameOverShown = false;
}

void AGameWnd::StartDemo(bool stash) {
    ShowKindIndicator();
    // The indicator updates even while the demo already runs. A second start adds no second pair
    // of labels.
    if (DemoMode) return;
    leftDemoLabel = Add(ClonePicture(gCaptionPictures, 3, 165, 550, -1000));
    rightDemoLabel = Add(ClonePicture(gCaptionPictures, 2, 465, 550, -1000));
    if (stash) StashGame();
    DemoMode = true;
    ApplySettings();
}

void AGameWnd::StopDemo(bool restore) {
    DemoMode = false;
    // Demo skins are dropped back to the defaults before the settings are applied again.
    Skins = gDefaultSkins;
    if (restore) RestoreStashedGame();
    if (leftDemoLabel) RemoveClip(leftDemoLabel);
    if (rightDemoLabel) RemoveClip(rightDemoLabel);
    // Nulled so that Tick's blink and a later StopDemo skip them.
    leftDemoLabel = rightDemoLabel = nullptr;
    ApplySettings();
    ShowKindIndicator();
}

void AGameWnd::EndDemoUnderDialog() {
    if (!DemoMode) return;
    StopDemo(true);
    // Painted now: a covered screen is not drawn again until the dialog closes, and the dialog's shadow
    // is taken from this picture.
    RedrawAll();
}

void AGameWnd::GameOver() {
    ShowGameOverScreen();
    // Set after the dialog is shown. While it is set, Tick holds back a pending new game; NewGame
    // clears it.
    GameOverShown = true;
}
