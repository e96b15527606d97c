/*
 * Copies two stored choices into the global music and effect switches; g_loaded lets this happen
 * once, until it is reset.
 */
#include "lobby/UserSoundConfig.h"

#include <string>

#include "base/SoundSwitches.h"
#include "base/Utils.h"

namespace {

bool g_loaded = false;

void Apply(const char* key, bool& sw) {
  const std::string value = loadDataByKey(key);
  if (!value.empty()) sw = value == "1";
}

}  // namespace

void LoadUserSoundConfig() {
  if (g_loaded) return;
  g_loaded = true;
  Apply(kKeyUserConfigMusic, g_EnableMusic);
  Apply(kKeyUserConfigEffect, g_EffectState);
}

void ResetUserSoundConfigForTests() { g_loaded = false; }
