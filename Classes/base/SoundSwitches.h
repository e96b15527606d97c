// The process-wide sound switches: sound effects and background music, and the vibration
// switch. All are on at start; the settings dialog changes them and restores the user's
// stored choice of the first two (vibration is not stored). PlaySEffect and PlayMusic
// obey the sound switches, Vibrator (base/DeviceBridge.h) the vibration switch.
//
// The music state is the background music the current scene wants. Scenes record it
// whether or not music is on, so that switching music on in the settings starts the
// right track.
//
// Threads: main thread only.
#pragma once

#include <string>

extern bool g_EffectState;  // sound effects on
extern bool g_EnableMusic;  // background music on
extern bool g_Vibrator;     // the device may vibrate

constexpr int kMusicNone = 0;   // no scene has asked for music yet
constexpr int kMusicBG = 1;     // lobby and start ("MUSICFILE_MUSICBG")
constexpr int kMusicGame = 2;   // table ("MUSICFILE_GAMEBG")
constexpr int kMusicBomb = 3;   // table after a bomb ("MUSICFILE_BOMBEDBG")
constexpr int kMusicMatch = 4;  // match table ("MUSICFILE_MATCHBG")
extern int g_MusicState;

// The music key of a state; null for kMusicNone and unknown states.
const char* MusicKeyOfState(int state);
// The state of a music key; kMusicNone for a key no state plays.
int MusicStateOfKey(const std::string& key);

// Every switch back on and no music state; test fixtures call it between cases.
void ResetSoundSwitchesForTests();
