// The process-wide sound switches: sound effects and background music, and the vibration
// switch. All are on at start; the settings dialog changes them and restores the user's
// stored choice of the first two (vibration is not stored). PlaySEffect and PlayMusic
// obey the sound switches, Vibrator (base/DeviceBridge.h) the vibration switch.
//
// Threads: main thread only.
#pragma once

extern bool g_EffectState;  // sound effects on
extern bool g_EnableMusic;  // background music on
extern bool g_Vibrator;     // the device may vibrate

// Every switch back on; test fixtures call it between cases.
void ResetSoundSwitchesForTests();
