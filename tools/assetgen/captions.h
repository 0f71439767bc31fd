// Captions and indicators (clp/bg0..5.clp), the turn marker and the digit clips.
#pragma once

#include "model.h"

namespace assetgen {

constexpr int kScoreDigitWidth = 38;  // clp/num.clp, six places with spacing 10 in the game-over dialog
constexpr int kScoreDigitHeight = 52;
constexpr int kBoardDigitWidth = 28;  // clp/set02/002.clp, places overlap by 12
constexpr int kBoardDigitHeight = 36;
constexpr int kRollFrames = 9;

void AddCaptionClips(GameData& data);

}  // namespace assetgen
