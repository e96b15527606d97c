// Property-list atlases: frames parsed with their rectangles and turn flag, loading twice
// harmless, bad files reported with nothing of them kept, and sprites that keep their
// picture when a new one cannot be had.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "tests/unit/engine_gfx/GfxTestFixture.h"

namespace engine {
namespace {

class AtlasTest : public GfxTest {
 protected:
  SpriteFrameCache& frames() { return *SpriteFrameCache::getInstance(); }
};

TEST_F(AtlasTest, FramesComeWithRectanglesTurnAndSizes) {
  ASSERT_TRUE(frames().loadAtlas("atlas.plist"));
  const SpriteFrame* red = frames().findFrame("red.png");
  const SpriteFrame* blue = frames().findFrame("blue.png");
  const SpriteFrame* turned = frames().findFrame("turned.png");
  ASSERT_TRUE(red && blue && turned);
  EXPECT_EQ(red->rect, Rect(0, 0, 16, 16));
  EXPECT_EQ(blue->rect, Rect(16, 0, 16, 16));
  EXPECT_FALSE(blue->rotated);
  EXPECT_TRUE(turned->rotated);
  EXPECT_EQ(turned->originalSize.width, 16);
  EXPECT_EQ(turned->originalSize.height, 8);
  EXPECT_EQ(red->texture, TextureCache::getInstance()->getTexture("atlas.png"))
      << "the picture named in the metadata, next to the atlas";

  // Loading again (every hand view does) adds nothing and keeps the frames where they are.
  const size_t textures = TextureCache::getInstance()->size();
  EXPECT_TRUE(frames().loadAtlas("atlas.plist"));
  EXPECT_EQ(frames().findFrame("red.png"), red);
  EXPECT_EQ(TextureCache::getInstance()->size(), textures);

  auto sprite = Sprite::createWithFrameName("turned.png");
  EXPECT_EQ(sprite->getContentSize().width, 16);
  EXPECT_EQ(sprite->getContentSize().height, 8);
}

TEST_F(AtlasTest, BadAtlasesAreReportedAndKeepNothing) {
  ASSERT_TRUE(frames().loadAtlas("atlas.plist"));
  const size_t before = frames().size();
  struct Case {
    std::string file;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"no_such.plist", "cannot be read"},
      {"bad_xml.plist", "is not XML"},
      {"no_frames.plist", "no frames dictionary"},
      {"bad_rect.plist", "no valid rectangle"},
      {"outside.plist", "outside its picture"},
      {"missing_picture.plist", "picture \"missing.png\" missing"},
  };
  for (const auto& c : cases) {
    LogCapture logs;
    EXPECT_FALSE(frames().loadAtlas(c.file)) << c.file;
    EXPECT_TRUE(logs.contains(c.logged)) << c.file;
    EXPECT_FALSE(frames().isAtlasLoaded(c.file)) << c.file;
  }
  EXPECT_EQ(frames().size(), before) << "frames of earlier atlases stay; none of the bad ones";
  EXPECT_EQ(frames().findFrame("good_in_bad.png"), nullptr);
  EXPECT_NE(frames().findFrame("red.png"), nullptr);
}

// The parser steps over a UTF-8 sequence as a whole: one cut by the end of the file must
// not take it past the end of the bytes read, and the file is refused as not well-formed.
// (The over-read itself lands where only the XML fuzz target reliably sees it.)
TEST_F(AtlasTest, AnAtlasEndingInACutUtf8SequenceIsRefusedWithoutReadingPastIt) {
  const std::string folder = ::testing::TempDir() + "ddz_atlas_cut_" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  FileUtils::getInstance()->setSearchPaths({folder + "/", fixtureDir()});
  const char* cut[] = {
      "<plist><dict><key>frames</key><dict><key>a.png</key><\xE6",
      "<plist version='\xF0",
      "<plist><dict><key>frames</key><dict><key>\xE6\xBA",
  };
  for (const char* content : cut) {
    SCOPED_TRACE(content);
    std::ofstream(folder + "/cut.plist", std::ios::binary | std::ios::trunc) << content;
    LogCapture logs;
    EXPECT_FALSE(frames().loadAtlas("cut.plist", "atlas.png"));
    EXPECT_TRUE(logs.contains("is not XML"));
  }
  std::filesystem::remove_all(folder);
}

TEST_F(AtlasTest, SpritesKeepTheirPictureWhenANewOneFails) {
  ASSERT_TRUE(frames().loadAtlas("atlas.plist"));
  auto sprite = Sprite::createWithFrameName("blue.png");
  ASSERT_TRUE(sprite->hasPicture());
  LogCapture logs;
  EXPECT_FALSE(sprite->setFrameName("nope.png"));
  EXPECT_FALSE(sprite->setFile("nope.png"));
  EXPECT_FALSE(sprite->setFile("atlas.png", Rect(20, 20, 20, 20)));  // beyond the picture
  EXPECT_EQ(sprite->getFrame().rect, Rect(16, 0, 16, 16));
  EXPECT_EQ(sprite->getContentSize().width, 16);
  EXPECT_TRUE(logs.contains("nope.png"));

  // A sprite made from a missing file is empty, not null.
  auto empty = Sprite::createWithFile("nope.png");
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->hasPicture());
  EXPECT_EQ(empty->getContentSize().width, 0);

  // A part of a picture (the radio button's halves).
  auto half = Sprite::createWithFile("atlas.png", Rect(16, 0, 16, 32));
  EXPECT_EQ(half->getContentSize().width, 16);
  EXPECT_EQ(half->getContentSize().height, 32);
}

TEST_F(AtlasTest, APictureSavedAgainIsNotServedStale) {
  const std::string dir = ::testing::TempDir();
  const std::string file = dir + "gfx_resaved.png";
  std::string white, digits;
  ASSERT_TRUE(FileUtils::getInstance()->getContents("white.png", white));
  ASSERT_TRUE(FileUtils::getInstance()->getContents("digits.png", digits));
  ASSERT_TRUE(FileUtils::writeFileAtomically(file, white));
  Texture* first = TextureCache::getInstance()->getTexture(file);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getPixelsWide(), 8);
  ASSERT_TRUE(FileUtils::writeFileAtomically(file, digits));  // a second download, other size
  Texture* second = TextureCache::getInstance()->getTexture(file);
  EXPECT_EQ(second, first) << "same texture, so sprites showing it follow";
  EXPECT_EQ(second->getPixelsWide(), 30);
  std::remove(file.c_str());
}

}  // namespace
}  // namespace engine
