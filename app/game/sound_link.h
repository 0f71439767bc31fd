#pragma once
// Connects the toolkit's sound hooks and the shell's audio link to gSound and gMusic. Installed by main
// after the sound system has started; removed before it stops.
void ConnectSoundSystem();
void DisconnectSoundSystem();
