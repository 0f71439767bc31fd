// Button pictures clp/but0.clp ... but32.clp.
#pragma once

#include "model.h"

namespace assetgen {

// Sizes the dialogs are laid out with.
constexpr int kDialogButtonWidth = 90;
constexpr int kDialogButtonHeight = 32;
constexpr int kScrollWidth = 16;
constexpr int kScrollArrowHeight = 16;
constexpr int kScrollTrackHeight = 380;
constexpr int kCheckBoxSize = 22;
constexpr int kNameFieldWidth = 250;
constexpr int kNameFieldHeight = 40;

void AddButtonClips(GameData& data);

}  // namespace assetgen
