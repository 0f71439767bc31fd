/*
 * Defines the two shared flags, both starting at 0: music off and no new game due.
 */
#include "app/app_globals.h"

uint8_t gMusicEnabled = 0;
uint8_t gNewGameNeeded = 0;
