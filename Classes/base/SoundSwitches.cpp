/*
 * Defines the switches; the reset repeats their starting values, so change both together.
 */
#include "base/SoundSwitches.h"

bool g_EffectState = true;
bool g_EnableMusic = true;
bool g_Vibrator = true;

void ResetSoundSwitchesForTests() {
  g_EffectState = true;
  g_EnableMusic = true;
  g_Vibrator = true;
}
