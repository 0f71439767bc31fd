#pragma once
// What the game's shell asks of the sound effects and the music player: volumes for the state document, the
// effects switch, and the play-requested flag with play and stop for the music focus rule. The program's
// start-up connects it to gSound and gMusic; without a link there is no sound and no volume control.
#include <cstdint>

class AAudioLink {
  public:
    static constexpr int kRandomTrack = -999999;

    virtual ~AAudioLink() = default;
    // The volume the effects use now, 0 to 65535, or -1 without a control.
    virtual int EffectVolume() = 0;
    // -1 changes nothing.
    virtual void SetEffectVolume(int volume) = 0;
    virtual void SetEffectsEnabled(bool on) = 0;
    // The synthesizer line's volume, 0 to 65535, or -1 without a control.
    virtual int MusicVolume() = 0;
    virtual void SetMusicVolume(int volume) = 0;
    // Set by a play, cleared by a stop.
    virtual bool MusicPlayRequested() = 0;
    virtual void PlayMusic(int index) = 0;
    virtual void StopMusic() = 0;
};

// Not owned; null for none.
void SetAudioLink(AAudioLink* link);
// Never null: without a link, a silent one without volume controls.
AAudioLink& AudioLink();
