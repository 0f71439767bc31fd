#pragma once
// Level, sound, music, autosave, game speed and both volumes. Sound, music and the volumes apply at once and
// Cancel restores them; level, autosave and speed are taken by the game screen on OK (ApplyOptions).
#include <memory>

#include "toolkit/framed_wnd.h"

class AProgressBar;
class ARadioGroup;
class ADialogGame;

class AOptionsWnd : public AFramedWnd {
  public:
    static constexpr int kFrame = 1;
    static constexpr int kMinVolume = 50;

    AOptionsWnd(OWindow* window, int x, int y, int width, int height);
    ~AOptionsWnd() override;

    bool Init() override;
    bool Show(OEngine** slot) override;
    void Tick(int elapsedMs) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    OClipControl* OnRButtonUp(int, int) override { return nullptr; }
    void OnChildClosed(OEngine* child, int result) override;
    void OnOk() override;
    void OnCancel() override;

    // Slider values for volumes read from the mixer (-1: no control), and the volume of a slider value.
    static int EffectSliderOf(int volume);
    static int MusicSliderOf(int volume);
    static int VolumeOfSlider(int value);

    // The game screen's row for a close with 0: level, sound, autosave, speed, then its settings applied,
    // a pending new game dealt and its own save.
    void ApplyTo(ADialogGame& game) const;

    OClipButton* okButton = nullptr;
    OClipButton* cancelButton = nullptr;
    std::unique_ptr<ARadioGroup> levelGroup;
    int levelAtShow = 0;
    bool musicOnAtShow = false;
    bool soundOnAtShow = false;
    int musicVolumeAtShow = -1;
    int effectVolumeAtShow = -1;
    OClipCheckBox* soundBox = nullptr;
    OClipCheckBox* musicBox = nullptr;
    OClipCheckBox* autosaveBox = nullptr;
    std::unique_ptr<AProgressBar> effectSlider;
    std::unique_ptr<AProgressBar> musicSlider;
    std::unique_ptr<AProgressBar> speedSlider;
    int selectedLevel = 0;
};
