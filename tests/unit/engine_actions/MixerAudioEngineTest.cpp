/*
 * Drives the audio engine with small WAV files written to a temporary folder, so no real sound
 * hardware or shipped sound is needed. Each test picks the SDL driver through an environment
 * variable before it constructs the engine: a name that does not exist gives the silent mode, and
 * "dummy" gives a device nobody hears. Results are checked through the engine's own answers and
 * log lines and, with a device, also through SDL_mixer's global playing state.
 */
#include "engine/gfx/audio/MixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "tests/unit/engine/TempDir.h"

namespace engine {
namespace {

// A mono 16-bit PCM WAV file of `samples` samples of a square wave.
std::string squareWav(uint32_t samples) {
  // WAV numbers are little-endian; shifting the bytes out one by one gives that order on any host.
  auto put32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [](std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  };
  const uint32_t rate = 22050;
  const uint32_t dataBytes = samples * 2;
  std::string wav = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. One second of 22050 samples has 44100 data bytes, so 44136 is
  // written.
  put32(wav, 36 + dataBytes);
  wav += "WAVEfmt ";
  put32(wav, 16);
  put16(wav, 1);  // PCM
  put16(wav, 1);  // mono
  put32(wav, rate);
  // Bytes per second, for one channel of two bytes a sample. The next two fields, 2 bytes per
  // sample frame and 16 bits per sample, have to agree with it.
  put32(wav, rate * 2);
  put16(wav, 2);
  put16(wav, 16);
  wav += "data";
  put32(wav, dataBytes);
  // The level flips every 50 samples, so a full wave takes 100 and sounds at 220.5 Hz. Read as
  // signed 16-bit values, the two levels are +8192 and -8192.
  for (uint32_t i = 0; i < samples; ++i) put16(wav, (i / 50) % 2 ? 0x2000 : 0xE000);
  return wav;
}

class MixerAudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::resetForTests();
    // Two seconds of music and one of effect are long enough to be still playing when the checks
    // look. The broken file starts like a WAV but has no valid content, so it is found but cannot
    // be decoded.
    TempDir::writeFile(dir_.path() + "sound/bg.wav", squareWav(22050 * 2));
    TempDir::writeFile(dir_.path() + "sound/click.wav", squareWav(22050));
    TempDir::writeFile(dir_.path() + "sound/broken.wav", "RIFF not really a sound");
    FileUtils::getInstance()->setSearchPaths({dir_.path()});
  }
  void TearDown() override {
    // The variable belongs to the whole process, so the invalid driver name set by one test must
    // not reach the next.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    FileUtils::resetForTests();
  }

  TempDir dir_;
};

TEST_F(MixerAudioEngineTest, SilentWithoutDeviceSaysSoOnceAndKeepsMusicState) {
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // Capturing starts before the engine is constructed, so a line logged by its constructor is
  // counted too.
  LogCapture capture;
  MixerAudioEngine audio;
  EXPECT_FALSE(audio.hasDevice());

  audio.playBackgroundMusic("sound/bg.wav", true);
  // Without a device the engine still keeps track of whether music would be playing, so callers
  // get the same answers as with one. Effects have no such state and return 0.
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic(true);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.playEffect("sound/click.wav"), 0u);
  EXPECT_EQ(audio.playEffect("sound/click.wav"), 0u);
  audio.stopAllEffects();

  // Counting the lines, rather than searching for one, is what proves that later calls do not
  // repeat the message.
  int deviceLines = 0;
  for (const std::string& line : capture.lines()) {
    if (line.find("no audio device") != std::string::npos) ++deviceLines;
  }
  EXPECT_EQ(deviceLines, 1);
}

TEST_F(MixerAudioEngineTest, PlaysPausesAndStopsMusicWithTheDummyDevice) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerAudioEngine audio;
  ASSERT_TRUE(audio.hasDevice());

  audio.playBackgroundMusic("sound/bg.wav", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Mix_PlayingMusic() ignores pausing, so only the engine's own answer can show the paused state.
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic(false);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();  // stopped music does not come back
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());

  // Playing again after a stop, and replacing the track, both play.
  audio.playBackgroundMusic("sound/bg.wav", false);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  // The new track is started without stopping the old one first, so the engine has to replace it
  // itself.
  audio.playBackgroundMusic("sound/click.wav", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic(true);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(MixerAudioEngineTest, EffectsOverlapFromOneCachedChunkAndStopTogether) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Four channels make the limit easy to reach.
  MixerAudioEngine audio(4);
  ASSERT_TRUE(audio.hasDevice());

  unsigned first = audio.playEffect("sound/click.wav");
  unsigned second = audio.playEffect("sound/click.wav");
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  // An effect's number is nonzero on success, and two plays of the same file get different ones.
  EXPECT_NE(first, second);
  EXPECT_EQ(Mix_Playing(-1), 2);
  // Both plays share one decoded chunk, because the cache goes by file and not by play.
  EXPECT_EQ(audio.cachedEffectCount(), 1u);

  // More effects than channels: the extra ones are dropped, not queued or crashed on.
  for (int i = 0; i < 4; ++i) audio.playEffect("sound/click.wav");
  // Two running effects and four more requests make six for four channels, so two are dropped.
  EXPECT_EQ(Mix_Playing(-1), 4);

  audio.stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioEngineTest, MissingAndBrokenFilesAreLoggedAndPlayNothing) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerAudioEngine audio;
  ASSERT_TRUE(audio.hasDevice());
  LogCapture capture;

  EXPECT_EQ(audio.playEffect("sound/none.wav"), 0u);
  EXPECT_TRUE(capture.contains("sound/none.wav"));
  EXPECT_EQ(audio.playEffect("sound/broken.wav"), 0u);
  EXPECT_TRUE(capture.contains("cannot load effect \"sound/broken.wav\""));
  // A failed load must leave nothing in the cache.
  EXPECT_EQ(audio.cachedEffectCount(), 0u);

  audio.playBackgroundMusic("sound/broken.wav", true);
  EXPECT_TRUE(capture.contains("cannot load music \"sound/broken.wav\""));
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.playBackgroundMusic("sound/none.wav", true);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  // Since neither track could be loaded, resuming must find nothing to start.
  audio.resumeBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace engine
