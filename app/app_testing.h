#pragma once
// Shared pieces of the app tests: a fresh current directory per test and a sound system that records.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/sound_hooks.h"

namespace apptest {

// Changes into a new empty directory for the test and back (removing it) afterwards.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        // A fresh folder per test: the clock and a counter keep parallel tests apart.
        static int counter = 0;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir_ = std::filesystem::temp_directory_path() /
               ("gh_app_" + std::to_string(stamp) + "_" + std::to_string(++counter));
        ASSERT_TRUE(std::filesystem::create_directories(dir_));
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& Dir() const { return dir_; }

  private:
    std::filesystem::path old_, dir_;
};

class FakeAudio : public ASoundSystem {
  public:
    int EffectVolume() override { return effectVolume; }
    void SetEffectVolume(int v) override {
        if (v >= 0) effectVolume = v;
        effectVolumeSets.push_back(v);
    }
    void SetEffectsEnabled(bool on) override { effectsEnabled = on; }
    int MusicVolume() override { return musicVolume; }
    void SetMusicVolume(int v) override {
        if (v >= 0) musicVolume = v;
        musicVolumeSets.push_back(v);
    }
    bool MusicPlayRequested() override { return playRequested; }
    void PlayMusic(int index) override {
        playRequested = true;
        log.push_back("play " + std::to_string(index));
    }
    void StopMusic() override {
        playRequested = false;
        log.push_back("stop");
    }

    int effectVolume = 40000, musicVolume = 30000;
    bool effectsEnabled = false, playRequested = false;
    std::vector<int> effectVolumeSets, musicVolumeSets;
    std::vector<std::string> log;
};

// Connects a fake for the test's lifetime.
class AudioScope {
  public:
    explicit AudioScope(ASoundSystem* sound) { SetSoundSystem(sound); }
    ~AudioScope() { SetSoundSystem(nullptr); }
};

}  // namespace apptest
