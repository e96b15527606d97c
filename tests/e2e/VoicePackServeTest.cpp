// ddz-server serves the two voice packs it ships, and the client downloads and unpacks
// them over the same path the start scene uses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "E2eFixture.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "web/CVoicePackDownload.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class VoicePackServeTest : public E2eFixture {
 protected:
  void SetUp() override {
    E2eFixture::SetUp();
    engine::Director::resetForTests();
    CVoicePackDownload::ResetForTests();
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(folder_.path() + "/writable/"));
  }
  void TearDown() override {
    CVoicePackDownload::ResetForTests();
    engine::Director::resetForTests();
    E2eFixture::TearDown();
  }
};

TEST_F(VoicePackServeTest, BothPacksDownloadUnpackAndSoundUnlikeTheBuiltInVoice) {
  CVoicePackDownload* packs = CVoicePackDownload::getInstance();
  // The address as the main configuration builds it: the voice folder and "<n>.zip".
  const std::string base = "http://127.0.0.1:" + std::to_string(server_.WebPort()) + "/voice/";
  for (int pack = 1; pack <= 2; ++pack) {
    SCOPED_TRACE(pack);
    bool called = false, ok = false;
    std::string error;
    ASSERT_TRUE(packs->Start(pack, base + std::to_string(pack) + ".zip",
                             [&](bool success, const std::string& text) {
                               called = true;
                               ok = success;
                               error = text;
                             }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!called && std::chrono::steady_clock::now() < deadline) {
      engine::Director::getInstance()->step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(called);
    ASSERT_TRUE(ok) << error;
    EXPECT_TRUE(packs->IsInstalled(pack));
    EXPECT_FLOAT_EQ(packs->Progress(), 100.0f);

    // Spoken lines of both voices, each different from the packaged file of that name.
    for (const char* line :
         {"sound/voice/man/call.ogg", "sound/voice/woman/pass_1.ogg", "sound/voice/man/bomb.ogg"}) {
      const std::string unpacked = ReadAll(packs->PackFolder(pack) + line);
      EXPECT_EQ(unpacked.compare(0, 4, "OggS"), 0) << line;
      EXPECT_NE(unpacked, ReadAll(std::string(DDZ_SOURCE_DIR) + "/Resources/" + line)) << line;
    }
    // A pack holds nothing but sounds.
    for (const auto& entry : fs::recursive_directory_iterator(packs->PackFolder(pack))) {
      if (entry.is_regular_file()) {
        EXPECT_EQ(entry.path().extension(), ".ogg") << entry.path();
      }
    }
  }
}

}  // namespace
}  // namespace e2e
