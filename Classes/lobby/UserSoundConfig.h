// The player's stored sound choices, applied to the process-wide sound switches once per
// run of the application (the settings dialog writes them).
//
// Threads: main thread only.
#pragma once

// Stored keys: "1" switches on, any other non-empty value off, a missing key keeps the
// current switch.
constexpr const char* kKeyUserConfigMusic = "USER_CONFIG_MUSIC";
constexpr const char* kKeyUserConfigEffect = "USER_CONFIG_EFFECT";

// Reads both keys into g_EnableMusic and g_EffectState the first time it is called;
// later calls do nothing.
void LoadUserSoundConfig();

// Lets the next LoadUserSoundConfig() read the keys again; test fixtures call it.
void ResetUserSoundConfigForTests();
