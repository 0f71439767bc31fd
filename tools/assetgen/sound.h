// The five sound effects, synthesised, as canonical 44-byte-header PCM WAV files.
#pragma once

#include <cstdint>
#include <vector>

#include "model.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

// 16-bit mono PCM in the canonical form the mixer's own WAV writer makes.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate);

// 0 click, 1 game over, 2 move of player 0, 3 move of player 1, 4 refused move.
std::vector<int16_t> SynthesiseEffect(int id);

void AddSoundFiles(GameData& data);

}  // namespace assetgen
