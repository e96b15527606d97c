/*
 * Holds the switches' start values and maps music states to language keys and back through one
 * table, so a new track needs a single row there.
 */
#include "base/SoundSwitches.h"

bool g_EffectState = true;
bool g_EnableMusic = true;
bool g_Vibrator = true;
int g_MusicState = kMusicNone;

namespace {

struct MusicOfState {
  int state;
  const char* key;
};
constexpr MusicOfState kMusic[] = {{kMusicBG, "MUSICFILE_MUSICBG"},
                                   {kMusicGame, "MUSICFILE_GAMEBG"},
                                   {kMusicBomb, "MUSICFILE_BOMBEDBG"},
                                   {kMusicMatch, "MUSICFILE_MATCHBG"}};

}  // namespace

const char* MusicKeyOfState(int state) {
  for (const MusicOfState& m : kMusic) {
    if (m.state == state) return m.key;
  }
  // kMusicNone has no row, so it ends here like an unknown state; callers must expect null.
  return nullptr;
}

int MusicStateOfKey(const std::string& key) {
  for (const MusicOfState& m : kMusic) {
    if (key == m.key) return m.state;
  }
  return kMusicNone;
}

void ResetSoundSwitchesForTests() {
  g_EffectState = true;
  g_EnableMusic = true;
  g_Vibrator = true;
  g_MusicState = kMusicNone;
}
