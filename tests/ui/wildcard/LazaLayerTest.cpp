// The wildcard reveal stepped frame by frame: the reel stops on the real rank, the last
// card flies into the top bar, and the end of the hand hides it.
#include <gtest/gtest.h>

#include <string>

#include "WildcardScreenshots.h"
#include "base/CMessageCenter.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/WidgetLookup.h"
#include "game/LazaLayer.h"
#include "unit/dialogs/DialogTestFixture.h"

namespace {

using engine::ui::findWidget;
using engine::ui::findWidgetAs;
using engine::ui::ImageView;

// Each test creates the layer directly from a wildcard byte and a seed, then moves time by hand
// through `driver`, so the checks fall at known moments of the animation. Layers are observed
// through their named widgets. The message center is a singleton shared by the tests, so it is
// reset on both sides of each one.
class LazaLayerTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    CMessageCenter::getInstance()->ResetForTests();
  }
  void TearDown() override {
    CMessageCenter::getInstance()->ResetForTests();
    DialogTest::TearDown();
  }

  // The bracketed markers cannot equal an image path, so a single comparison checks that the
  // widget exists, is visible and carries the right picture.
  static std::string FaceOf(const engine::Node* scope, const std::string& name) {
    auto image = findWidgetAs<ImageView>(scope, name);
    if (!image) return "<missing>";
    if (!image->isVisible()) return "<hidden>";
    return image->getImage().getName();
  }
};

TEST_F(LazaLayerTest, TheSixthReelImageIsAlwaysTheRealRank) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // Seed 1 gives rank 2, seed 12 gives 13 and seed 13 wraps to 1, so 40 seeds cover each of the
    // 13 ranks at least three times.
    const uint8_t wildcard = static_cast<uint8_t>(seed % 13 + 1);
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto layer = LazaLayer::create(wildcard, seed);
    ASSERT_TRUE(layer);
    const auto& ranks = layer->reelRanks();
    EXPECT_EQ(ranks[5], wildcard);
    for (int i = 0; i < LazaLayer::kReelImages; ++i) {
      EXPECT_GE(ranks[i], 1);
      EXPECT_LE(ranks[i], 13);
      // Widget names count from one, so ranks[5] is lzValue6. The search starts at panel_lz
      // because lastCard holds an lzValue1 of its own.
      EXPECT_EQ(FaceOf(findWidget(layer->root().get(), "panel_lz").get(),
                       "lzValue" + std::to_string(i + 1)),
                "game/card/h" + std::to_string(ranks[i]) + ".png");
    }
  }
  // The colour nibble of the wildcard card does not change the rank.
  auto coloured = LazaLayer::create(0x27, 3);
  ASSERT_TRUE(coloured);
  // 0x27 is colour 2 in the high nibble and rank 7 in the low one.
  EXPECT_EQ(coloured->reelRanks()[5], 7);
}

TEST_F(LazaLayerTest, ReelSpinsUpThenTheLastCardShrinksIntoTheTopBarUntilTheHandEnds) {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  auto target = engine::RenderTarget::createOffscreen(static_cast<int>(win.width),
                                                      static_cast<int>(win.height));
  ASSERT_TRUE(target);
  engine::RenderTarget::setCurrent(target.get());
  screen->addChild(engine::ColorLayer::create(engine::Color4B{18, 92, 52, 255}), -1);

  auto layer = LazaLayer::create(0x09, 11);
  ASSERT_TRUE(layer);
  screen->addChild(layer);
  const engine::Node* root = layer->root().get();
  auto window = findWidget(root, "panel_lz");
  auto reel = findWidget(root, "panel_none");
  auto last = findWidget(root, "lastCard");
  auto frame = findWidget(root, "lazak");
  ASSERT_TRUE(window && reel && last && frame);
  // Travel is measured from this height, so the checks don't depend on where the layout places the
  // reel.
  const float startY = reel->getPosition().y;
  EXPECT_FALSE(last->isVisible());

  // Frame by frame the reel only rises, fast at first (exponential ease-out).
  float previous = startY;
  int frames = 0;
  for (; frames < 90; ++frames) {  // 1.5 s
    driver.step(1.0f / 60);
    const float y = reel->getPosition().y;
    EXPECT_GE(y, previous);
    previous = y;
  }
  // Halfway through the 3 s a steady reel would have covered only half the distance; more than 90%
  // proves the ease-out, and the upper bound that it is still moving.
  EXPECT_GT(previous - startY, 0.9f * LazaLayer::kReelDistance);
  EXPECT_LT(previous - startY, LazaLayer::kReelDistance);
  EXPECT_FALSE(last->isVisible());
  driver.step(0.5f);
  EXPECT_TRUE(driver.saveScreenshot(WildcardScreenshot("wildcard_reveal.png")));

  // 1.5 + 0.5 + 1.05 = 3.05 s since the layer was added.
  driver.step(1.05f);  // past 3 s: the reel has stopped on the sixth face
  EXPECT_FLOAT_EQ(reel->getPosition().y - startY, LazaLayer::kReelDistance);
  EXPECT_TRUE(last->isVisible());
  EXPECT_FALSE(frame->isVisible());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(FaceOf(last.get(), "lzValue1"), "game/card/h9.png");

  // At 3.30 s the flight into the top bar is over.
  driver.step(0.25f);
  EXPECT_FLOAT_EQ(last->getScale(), LazaLayer::kShrunkScale);
  EXPECT_FLOAT_EQ(last->getPosition().x, LazaLayer::kShrunkX);
  EXPECT_FLOAT_EQ(last->getPosition().y, LazaLayer::kShrunkY);
  driver.step(5.0f);
  EXPECT_TRUE(last->isVisible());  // it stays for the whole hand

  // The card goes on this notification, not on a timer, and already before SendNotify returns: no
  // step follows.
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LZ_GAME_END_UI, nullptr, false, 0));
  EXPECT_FALSE(last->isVisible());
}

TEST_F(LazaLayerTest, AWildcardByteWithoutAFaceShowsNoFaceInsteadOfAWrongOne) {
  // Their low nibbles are 0, 14 and 15, all outside the ranks 1 to 13.
  for (uint8_t bad : {uint8_t{0x00}, uint8_t{0x0E}, uint8_t{0x4F}}) {
    SCOPED_TRACE(static_cast<int>(bad));
    auto layer = LazaLayer::create(bad, 5);
    ASSERT_TRUE(layer);
    screen->addChild(layer);
    EXPECT_EQ(FaceOf(findWidget(layer->root().get(), "panel_lz").get(), "lzValue6"), "<hidden>");
    // One long step covers both the spin and the flight.
    driver.step(3.3f);
    const auto last = findWidget(layer->root().get(), "lastCard");
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(FaceOf(last.get(), "lzValue1"), "<hidden>");
    layer->removeFromParent();
  }
}

}  // namespace
