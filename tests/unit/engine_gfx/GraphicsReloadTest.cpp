// The graphics reload after a lost graphics context: every cached picture and atlas is
// read again from its file into the objects the nodes hold, and labels render again with
// the reopened fonts. A file that cannot be read keeps what was there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/gfx/GraphicsReload.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/Sprite.h"
#include "tests/unit/engine_gfx/GfxTestFixture.h"

namespace engine {
namespace {

// Checks the reload by comparing object addresses and contents before and after one
// ReloadAllGraphics call. The first test works on its own copies in the temp folder, because it
// has to rewrite one file and delete another between loading and reloading. The second draws a
// label on a running scene into an offscreen target, since the font is opened again only when the
// next frame is drawn. The exact counts rely on the base fixture emptying the caches before each
// test.
class GraphicsReloadTest : public GfxTest {
 protected:
  // EXPECT rather than ASSERT, as gtest's fatal checks need a function returning void; on failure
  // the test goes on with whatever bytes were read.
  std::string fixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(FileUtils::getInstance()->getContents(name, bytes)) << name;
    return bytes;
  }
  // An atlas over `picture` with one frame "card" at {{x,0},{16,16}}.
  static std::string atlas(const std::string& picture, int x) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>frames</key><dict><key>card</key><dict><key>frame</key><string>{{" +
           std::to_string(x) +
           ",0},{16,16}}</string></dict></dict><key>metadata</key><dict>"
           "<key>textureFileName</key><string>" +
           picture + "</string></dict></dict></plist>";
  }
};

TEST_F(GraphicsReloadTest, PicturesAndAtlasesAreReadAgainIntoTheObjectsNodesHold) {
  const std::string dir = ::testing::TempDir();
  const std::string picture = dir + "reload_cards.png", sheet = dir + "reload_cards.plist";
  const std::string lost = dir + "reload_lost.png";
  ASSERT_TRUE(FileUtils::writeFileAtomically(picture, fixture("atlas.png")));
  // The atlas names its picture without a folder, so it is found next to the sheet and shares the
  // texture fetched below by full path.
  ASSERT_TRUE(FileUtils::writeFileAtomically(sheet, atlas("reload_cards.png", 0)));
  ASSERT_TRUE(FileUtils::writeFileAtomically(lost, fixture("white.png")));

  TextureCache* textures = TextureCache::getInstance();
  ASSERT_TRUE(SpriteFrameCache::getInstance()->loadAtlas(sheet));
  auto sprite = Sprite::createWithFrameName("card");
  ASSERT_NE(sprite, nullptr);
  Texture* cards = textures->getTexture(picture);
  Texture* gone = textures->getTexture(lost);
  ASSERT_NE(cards, nullptr);
  ASSERT_NE(gone, nullptr);
  const SpriteFrame* frame = SpriteFrameCache::getInstance()->findFrame("card");
  // Kept only to compare addresses; the old surface must not be read after the reload.
  SDL_Surface* oldPixels = cards->getSurface();
  SDL_Surface* keptPixels = gone->getSurface();

  // The atlas moved its frame; the second picture is gone from the disk.
  ASSERT_TRUE(FileUtils::writeFileAtomically(sheet, atlas("reload_cards.png", 16)));
  // Deleted only after its texture is cached, so the reload meets a known picture whose file is
  // gone.
  std::remove(lost.c_str());
  const GraphicsReloadReport report = ReloadAllGraphics();

  EXPECT_EQ(report.textures, 1) << "the lost picture is not counted";
  EXPECT_EQ(report.atlases, 1);
  EXPECT_EQ(textures->getTexture(picture), cards) << "the same texture object";
  EXPECT_NE(cards->getSurface(), oldPixels) << "with pixels read anew";
  EXPECT_EQ(gone->getSurface(), keptPixels) << "a picture that cannot be read keeps its pixels";
  EXPECT_EQ(SpriteFrameCache::getInstance()->findFrame("card"), frame) << "the same frame object";
  EXPECT_EQ(frame->rect.origin.x, 16) << "with the atlas's new rectangle";
  EXPECT_EQ(frame->texture, cards);
  std::remove(picture.c_str());
  std::remove(sheet.c_str());
}

TEST_F(GraphicsReloadTest, LabelsRenderAgainWithTheReopenedFonts) {
  auto label = Label::create("斗地主", "Arial", 24);
  if (!label->getTexture()) GTEST_SKIP() << "no CJK font on this machine";
  const Size size = label->getContentSize();
  auto scene = SceneNode::create();
  scene->addChild(label);
  auto target = RenderTarget::createOffscreen(200, 100);
  ASSERT_NE(target, nullptr);
  // Set before the first step so that the frame has somewhere to draw.
  RenderTarget::setCurrent(target.get());
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->step(0);

  EXPECT_EQ(ReloadAllGraphics().fonts, 1);
  EXPECT_EQ(FontCache::getInstance()->size(), 0u) << "every font closed";
  Director::getInstance()->step(0);
  EXPECT_EQ(FontCache::getInstance()->size(), 1u) << "the label opened its font again to render";
  ASSERT_NE(label->getTexture(), nullptr);
  EXPECT_EQ(label->getContentSize().width, size.width);
  EXPECT_EQ(label->getContentSize().height, size.height);
  // The target is a local that dies before TearDown runs, so the current pointer is cleared here.
  RenderTarget::setCurrent(nullptr);
}

}  // namespace
}  // namespace engine
