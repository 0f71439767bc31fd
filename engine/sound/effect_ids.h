#pragma once
// The sound effects by id: the start-up loads "wav/i<id>.wav" under each id up to kSoundRefused.
enum SoundEffect : int { kSoundClick, kSoundGameOver, kSoundMovePlayer0, kSoundMovePlayer1, kSoundRefused };
