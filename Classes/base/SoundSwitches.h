// The two process-wide sound switches: sound effects and background music. Both are on
// at start; the settings dialog changes them and restores the user's stored choice.
// PlaySEffect and PlayMusic obey them.
//
// Threads: main thread only.
#pragma once

extern bool g_EffectState;  // sound effects on
extern bool g_EnableMusic;  // background music on

// Both switches back on; test fixtures call it between cases.
void ResetSoundSwitchesForTests();
