// Every sound that the effect and music tables name exists under Resources/ and decodes
// through the mixer, with lengths that fit its use; the downloadable voice packs carry
// sounds of their own.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/gfx/audio/MixerAudioEngine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const std::string kResources = std::string(DDZ_SOURCE_DIR) + "/Resources/";

// The file names of the table's <sound key="..." value="..."/> elements, in order.
std::vector<std::string> TableFiles(const std::string& table) {
  std::ifstream in(kResources + "config/" + table);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> out;
  const std::string element = "<sound key=\"";
  const std::string value = "value=\"";
  for (size_t at = text.find(element); at != std::string::npos; at = text.find(element, at + 1)) {
    const size_t start = text.find(value, at);
    const size_t end = start == std::string::npos ? start : text.find('"', start + value.size());
    if (end == std::string::npos) break;
    out.push_back(text.substr(start + value.size(), end - start - value.size()));
  }
  return out;
}

class GeneratedSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    FileUtils::resetForTests();
    FileUtils::getInstance()->setSearchPaths({kResources});
  }
  void TearDown() override { FileUtils::resetForTests(); }
};

TEST_F(GeneratedSoundsTest, EveryNamedSoundDecodesWithAFittingLength) {
  MixerAudioEngine audio;  // opens the (dummy) device the decoders convert for
  ASSERT_TRUE(audio.hasDevice());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
  const double bytesPerSecond = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8);

  const std::vector<std::string> effects = TableFiles("effect.xml");
  ASSERT_GT(effects.size(), 100u);
  for (const std::string& path : effects) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(fs::is_regular_file(kResources + path));
    Mix_Chunk* chunk = Mix_LoadWAV((kResources + path).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const double seconds = chunk->alen / bytesPerSecond;
    EXPECT_GT(seconds, 0.03);
    // Quick phrases are whole sentences; every other effect is short.
    EXPECT_LT(seconds, path.find("/chat_") != std::string::npos ? 4.0 : 2.5);
    Mix_FreeChunk(chunk);
  }

  const std::vector<std::string> music = TableFiles("music.xml");
  ASSERT_EQ(music.size(), 4u);
  for (const std::string& path : music) {
    SCOPED_TRACE(path);
    Mix_Music* loop = Mix_LoadMUS((kResources + path).c_str());
    ASSERT_NE(loop, nullptr) << Mix_GetError();
    EXPECT_GE(Mix_MusicDuration(loop), 10.0);
    EXPECT_LE(Mix_MusicDuration(loop), 20.0);
    Mix_FreeMusic(loop);
  }
  // Played through the engine by their table names, as the game does.
  EXPECT_NE(audio.playEffect(effects.front()), 0u);
  audio.playBackgroundMusic(music.front(), true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic(true);
}

TEST_F(GeneratedSoundsTest, TheSoundFolderStaysSmall) {
  uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kResources + "sound")) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  EXPECT_LT(total, uintmax_t{6} << 20);
}

}  // namespace
}  // namespace engine
