/*
 * Checks that the default audio engine keeps track of whether music plays without making a sound,
 * and that another engine can be installed in its place and taken out again.
 */
#include <gtest/gtest.h>

#include "engine/core/Audio.h"

namespace engine {
namespace {

TEST(AudioTest, SilentEngineTracksMusicStateAndInstallsBack) {
  AudioEngine* audio = AudioEngine::getInstance();
  ASSERT_NE(audio, nullptr);
  audio->playBackgroundMusic("sound/bg.ogg", true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic(false);
  audio->resumeBackgroundMusic();  // stopped music does not resume
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  // The silent engine starts no sound and answers with id 0.
  EXPECT_EQ(audio->playEffect("sound/click.ogg"), 0u);

  auto custom = std::make_unique<SilentAudioEngine>();
  AudioEngine* customPtr = custom.get();
  // setInstance() hands the replaced engine back to the caller. It is kept here and reinstalled at
  // the end, so later tests find the engine they started with.
  std::unique_ptr<AudioEngine> previous = AudioEngine::setInstance(std::move(custom));
  EXPECT_EQ(previous.get(), audio);
  EXPECT_EQ(AudioEngine::getInstance(), customPtr);
  // Null restores a silent engine rather than leaving none.
  AudioEngine::setInstance(nullptr);
  ASSERT_NE(AudioEngine::getInstance(), nullptr);
  EXPECT_NE(AudioEngine::getInstance(), customPtr);
  AudioEngine::setInstance(std::move(previous));
}

}  // namespace
}  // namespace engine
