#pragma once
// What the toolkit and the game's shell ask of the sound effects and the music player. By default every call
// goes to gSound and gMusic; a test may put a recording one in its place.
#include <string>

#include "engine/sound/effect_ids.h"

class ASoundSystem {
  public:
    virtual ~ASoundSystem() = default;

    virtual bool SetDirectSoundMode(bool on);
    virtual bool LoadSound(int id, const std::string& path);
    virtual void Play(int id, bool restart);
    // The volume the effects use now, 0 to 65535, or -1 without a control; setting -1 changes nothing.
    virtual int EffectVolume();
    virtual void SetEffectVolume(int volume);
    virtual void SetEffectsEnabled(bool on);

    // The synthesizer line's volume, 0 to 65535, or -1 without a control; setting -1 changes nothing.
    virtual int MusicVolume();
    virtual void SetMusicVolume(int volume);
    // Set by a play, cleared by a stop.
    virtual bool MusicPlayRequested();
    virtual void PlayMusic(int index);
    virtual void StopMusic();
    virtual void RemoveTrack(int index);
    // False when the track is refused.
    virtual bool AddTrack(int index, const std::string& path);
};

// Not owned; null puts gSound and gMusic back.
void SetSoundSystem(ASoundSystem* sound);
ASoundSystem& SoundSystem();

void PlayEffect(int id, bool restart = false);
