/*
 * Edits the game options. Init builds the OK and Cancel buttons, a three-choice level group, three
 * check boxes and three sliders. Show copies the game state and the mixer volumes into these
 * controls and keeps a snapshot of them. Sound, music and volume clicks take effect at once, and
 * Cancel puts the snapshot back. OK with a different level first opens the restart screen, whose
 * result comes back through OnChildClosed. ApplyTo writes the chosen values into the game and
 * saves them.
 */
#include "app/dialogs/options_wnd.h"

#include <algorithm>
#include <array>

#include "app/app_globals.h"
#include "app/dialogs/dialog_game.h"
#include "app/dialogs/dialog_pictures.h"
#include "app/dialogs/dialog_show.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "toolkit/progress_bar.h"
#include "toolkit/radio_group.h"

namespace {

int SliderOf(int volume) {
    // Maps a volume in 0..65535 to a slider value in 1..5. For example, 0 gives 1, 32767 gives
    // 131068 / 65535 + 1 = 3, and 65535 gives 5.
    return volume * 4 / 65535 + 1;
}

}  // namespace

AOptionsWnd::AOptionsWnd(OWindow* window, int px, int py, int w, int h) : AFramedWnd(window, px, py, w, h) {}

AOptionsWnd::~AOptionsWnd() {
    speedSlider.reset();
    levelGroup.reset();
    musicSlider.reset();
    effectSlider.reset();
}

int AOptionsWnd::EffectSliderOf(int e) {
    int v = SliderOf(e);
    if (e == 65535) v = 5;
    // Volumes at or below kMinVolume, including -1 for no control, show as an empty slider.
    if (e <= kMinVolume) v = 0;
    return v;
}

int AOptionsWnd::MusicSliderOf(int m) {
    int v = SliderOf(m);
    // A missing control (-1) shows a full slider, while exactly 0 shows empty. Any other value
    // keeps the SliderOf mapping.
    if (m == 65535 || m <= 0) v = 5;
    if (m == 0) v = 0;
    return v;
}

int AOptionsWnd::VolumeOfSlider(int value) {
    // The clamp keeps sound audible. Slider 0 gives 0, raised to 50. Slider 3 gives 196605 / 4 =
    // 49151. Slider 5 gives 81918, which is lowered to 65535.
    return std::clamp(value * 65535 / 4, kMinVolume, 65535);
}

bool AOptionsWnd::Init() {
    CloneFramePicture(*Frame(), kFrame);
    auto ok = ButtonFromPicture(12);
    auto cancel = ButtonFromPicture(13);
    okButton = ok.get();
    cancelButton = cancel.get();
    SetOkControl(std::move(ok));
    SetCancelControl(std::move(cancel));
    AFramedWnd::Init();
    // Both buttons use the OK button's height for their row, so they line up.
    Place(okButton, 40, height - okButton->height - 30, -4);
    Place(cancelButton, width - cancelButton->width - 40, height - okButton->height - 30, -4);

    std::array<std::unique_ptr<OClip>, 3> templates;
    // One row per level, each further down and further left than the one before.
    const std::array<std::array<int, 2>, 3> at = {{{96, 96}, {72, 140}, {48, 186}}};
    std::array<const OClip*, 3> ptrs{};
    for (size_t i = 0; i < 3; ++i) {
        templates[i] = ClipFromButtonPicture(24);
        // These template clips are only copied by the radio group, so depth -1000 keeps them out
        // of the way.
        Place(templates[i].get(), at[i][0], at[i][1], -1000);
        ptrs[i] = templates[i].get();
    }
    const std::array<int, 3> widths = {100, 100, 100};
    levelGroup = std::make_unique<ARadioGroup>(this, ptrs, 10, 10, -1, 3, widths);

    auto box = [this](int x, int y) {
        auto b = CheckBoxFromPicture(7);
        Place(b.get(), x, y, -1);
        b->width = 90;  // the label painted beside it takes clicks too
        return Add(std::move(b));
    };
    soundBox = box(43, 321);
    autosaveBox = box(43, 379);
    musicBox = box(43, 350);

    const OClip* segment = ButtonPicture(25);
    speedSlider = std::make_unique<AProgressBar>(this, 5, 40, 280, -1, 20, segment);
    effectSlider = std::make_unique<AProgressBar>(this, 5, 233, 315, -1, -9, segment);
    musicSlider = std::make_unique<AProgressBar>(this, 5, 233, 352, -1, -9, segment);
    // These starting values show until a Show runs with a game present.
    speedSlider->SetValue(3);
    effectSlider->SetValue(3);
    musicSlider->SetValue(3);
    // Sorting after every clip is added makes the drawing order match the depths given above.
    SortClipsByDepth();
    return true;
}

bool AOptionsWnd::Show(OEngine** slot) {
    // Without a game screen the controls keep their last values, and no snapshot is taken.
    if (gDialogGame) {
        const TGameState& game = gDialogGame->State();
        // Out of range values are ignored by the slider, which keeps its previous value.
        speedSlider->SetValue(static_cast<unsigned>(game.GameSpeed));
        // The snapshot taken here is what OnCancel restores.
        musicOnAtShow = gMusicEnabled != 0;
        soundOnAtShow = game.SoundOn;
        musicVolumeAtShow = gMusic.Volume();
        effectVolumeAtShow = gSound.EffectVolume();
        effectSlider->SetValue(static_cast<unsigned>(EffectSliderOf(effectVolumeAtShow)));
        musicSlider->SetValue(static_cast<unsigned>(MusicSliderOf(musicVolumeAtShow)));
        SetChecked(musicBox, gMusicEnabled != 0);
        selectedLevel = game.Level;
        levelGroup->Select(static_cast<unsigned>(selectedLevel));
        levelAtShow = selectedLevel;
        SetChecked(soundBox, game.SoundOn);
        SetChecked(autosaveBox, game.Autosave);
    }
    return AFramedWnd::Show(slot);
}

void AOptionsWnd::Tick(int elapsedMs) {
    // The box is checked against the global flag on every tick, so it follows the flag whenever
    // the flag changes.
    SetChecked(musicBox, gMusicEnabled != 0);
    OEngine::Tick(elapsedMs);
}

OClipControl* AOptionsWnd::OnLButtonUp(int px, int py) {
    OClipControl* c = AFramedWnd::OnLButtonUp(px, py);
    // A release that hits no control, or that comes while no game exists, changes nothing.
    if (!c || !gDialogGame) return c;
    // Each slider checks whether the control is one of its own, so only the one that was hit
    // changes. The speed value waits for ApplyTo.
    speedSlider->OnClick(c);
    if (effectSlider->OnClick(c)) gSound.SetVolume(VolumeOfSlider(effectSlider->value));
    if (musicSlider->OnClick(c)) gMusic.SetVolume(static_cast<uint32_t>(VolumeOfSlider(musicSlider->value)));
    if (c == soundBox) gSound.enabled = soundBox->checked ? 1 : 0;
    if (c == musicBox) {
        gMusicEnabled = musicBox->checked ? 1 : 0;
        if (musicBox->checked)
            gMusic.Play(OMusic::kRandomTrack);
        else
            gMusic.Stop();
    }
    // The level is only remembered here. It reaches the game through ApplyTo, and only after a
    // close with OK.
    if (levelGroup->OnClick(c)) selectedLevel = static_cast<int>(levelGroup->selected);
    return c;
}

void AOptionsWnd::OnOk() {
    // The level is the only option that needs a restart. If it is unchanged, the dialog closes at
    // once.
    if (selectedLevel == levelAtShow) {
        Close(kResultOk);
        return;
    }
    ShowRestartScreen();
}

void AOptionsWnd::OnChildClosed(OEngine* child, int result) {
    // Only the restart screen's result matters here; closes of any other child are ignored.
    if (!child || child != gRestartWnd) return;
    if (result == kResultOk) {
        Close(kResultOk);
        return;
    }
    // If the restart is refused, the dialog stays open and the level choice goes back to the one
    // it had at Show.
    selectedLevel = levelAtShow;
    levelGroup->Select(static_cast<unsigned>(selectedLevel));
}

void AOptionsWnd::OnCancel() {
    if (gDialogGame && IsShown()) {
        gMusicEnabled = musicOnAtShow ? 1 : 0;
        gSound.enabled = soundOnAtShow ? 1 : 0;
        // -1 (no control) was read from a line that has none: nothing to put back.
        if (musicVolumeAtShow >= 0) gMusic.SetVolume(static_cast<uint32_t>(musicVolumeAtShow));
        if (effectVolumeAtShow >= 0) gSound.SetVolume(effectVolumeAtShow);
        // Music that was on at Show restarts with a random track, not the one that was playing
        // before.
        if (musicOnAtShow)
            gMusic.Play(OMusic::kRandomTrack);
        else
            gMusic.Stop();
    }
    Close(kResultCancel);
}

void AOptionsWnd::ApplyTo(ADialogGame& game) const {
    TGameState& state = game.State();
    state.Level = selectedLevel;
    state.SoundOn = soundBox && soundBox->checked;
    // The global sound flag is set again from the box, so it matches the saved state even if a
    // click changed it earlier.
    gSound.enabled = state.SoundOn ? 1 : 0;
    state.Autosave = autosaveBox && autosaveBox->checked;
    state.GameSpeed = speedSlider->value;
    game.ApplySettings();
    if (gNewGameNeeded) {
        // A new game that was pending is started here once, and the flag is cleared so it does not
        // start again.
        game.NewGame();
        gNewGameNeeded = 0;
    }
    game.SaveOptions();
}
