#pragma once
// What the toolkit asks of the sound effects and the music player. The program's start-up connects these
// to gSound and gMusic; until then (and in tests that do not care) effects are silent and music is absent.
#include <string>

#include "engine/sound/effect_ids.h"

class ASoundEffects {
  public:
    virtual ~ASoundEffects() = default;
    virtual bool SetDirectSoundMode(bool on) = 0;
    virtual bool LoadSound(int id, const std::string& path) = 0;
    virtual void Play(int id, bool restart) = 0;
};

class AMusicPlayer {
  public:
    virtual ~AMusicPlayer() = default;
    virtual void Stop() = 0;
    virtual void RemoveTrack(int index) = 0;
    // False when the track is refused.
    virtual bool AddTrack(int index, const std::string& path) = 0;
    virtual void Play(int index) = 0;
};

// Null for none. Not owned.
void SetSoundEffects(ASoundEffects* effects);
void SetMusicPlayer(AMusicPlayer* music);
ASoundEffects* SoundEffects();
AMusicPlayer* MusicPlayer();

// Plays an effect when effects are connected.
void PlayEffect(int id, bool restart = false);
