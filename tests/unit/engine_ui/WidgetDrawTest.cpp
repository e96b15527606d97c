/*
 * Checks what widgets really draw by rendering the scene into an offscreen target and reading
 * single pixels back. The fixture makes the target current and starts a scene; each test then
 * builds widgets, changes one property at a time and samples points chosen to fall on either side
 * of an edge. Sampling renders again on each call, so a state change shows up in the next check
 * without any step in between.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "UiTestFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiTestDriver.h"

namespace engine::ui {
namespace {

using Rgb = std::array<int, 3>;

class WidgetDrawTest : public UiTest {
 protected:
  void SetUp() override {
    // The base set-up clears the current render target, so it has to run before the new one is
    // made current.
    UiTest::SetUp();
    target = RenderTarget::createOffscreen(800, 480);
    ASSERT_TRUE(target);
    RenderTarget::setCurrent(target.get());
    scene = runScene();
  }
  void TearDown() override {
    RenderTarget::setCurrent(nullptr);
    UiTest::TearDown();
  }
  // The colour at a design point (y up) after drawing the scene.
  Rgb pixelAt(float x, float y) {
    scene->render();
    SDL_Surface* s = target->readPixels();
    const Vec2 p = target->designToPixel(Vec2(x, y));
    // Rows lie pitch bytes apart, which may be more than 800 * 4, and a pixel takes four bytes
    // with red first.
    const auto* px = static_cast<const uint8_t*>(s->pixels) + int(p.y) * s->pitch + int(p.x) * 4;
    Rgb rgb{px[0], px[1], px[2]};
    SDL_FreeSurface(s);
    return rgb;
  }
  std::unique_ptr<RenderTarget> target;
  std::shared_ptr<SceneNode> scene;
};

TEST_F(WidgetDrawTest, ButtonShowsThePictureOfItsState) {
  auto root = LayoutLoader::loadString(R"({"root": {"type": "Button", "name": "b",
      "position": [100, 100], "size": [80, 40], "normal": {"file": "red.png"},
      "pressed": {"file": "blue.png"}, "disabled": {"file": "green.png"}}})",
                                       "button.json");
  ASSERT_TRUE(root);
  addGroup(*scene, root);
  EXPECT_EQ(pixelAt(100, 100), (Rgb{255, 0, 0}));
  UiTestDriver driver;
  driver.touchDown(Vec2(100, 100));
  EXPECT_EQ(pixelAt(100, 100), (Rgb{0, 0, 255}));
  driver.touchUp(Vec2(100, 100));
  root->setBright(false);
  EXPECT_EQ(pixelAt(100, 100), (Rgb{0, 255, 0}));  // its own picture, not dimmed
  auto plain = std::static_pointer_cast<Button>(root);
  // Without a disabled picture the button falls back to the normal red one at half strength, so
  // 255 becomes 128.
  plain->loadTextureDisabled("", ImageSourceKind::None);
  EXPECT_EQ(pixelAt(100, 100), (Rgb{128, 0, 0}));  // no picture for it: dimmed
  root->setEnabled(false);
  EXPECT_EQ(pixelAt(100, 100), (Rgb{0, 0, 0}));  // disabled: not drawn
}

TEST_F(WidgetDrawTest, ImagesStretchFlipAndFillByPercent) {
  auto image = ImageView::create();
  ASSERT_TRUE(image->loadTexture("halves.png"));
  EXPECT_EQ(image->getContentSize().width, 8);  // its own size until one is set
  image->setContentSize(Size{200, 100});
  image->setPosition(200, 300);
  scene->addChild(image);
  // The image is centred on x = 200 and 200 wide, so it spans 100 to 300; 150 and 250 sit in the
  // middle of its red and blue halves.
  EXPECT_EQ(pixelAt(150, 300), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixelAt(250, 300), (Rgb{0, 0, 255}));
  image->setFlippedX(true);
  EXPECT_EQ(pixelAt(150, 300), (Rgb{0, 0, 255}));
  EXPECT_EQ(pixelAt(250, 300), (Rgb{255, 0, 0}));
  EXPECT_FALSE(image->loadTexture("absent.png"));
  EXPECT_EQ(image->getImage().getName(), "halves.png");  // the old picture stays

  auto bar = LoadingBar::create();
  ASSERT_TRUE(bar->loadTexture("red.png"));
  bar->setContentSize(Size{200, 20});
  bar->setPosition(500, 100);
  bar->setPercent(50);
  scene->addChild(bar);
  // The bar spans x = 400 to 600. At 50 percent the default direction fills 400 to 500, and
  // Direction::Right fills 500 to 600 instead.
  EXPECT_EQ(pixelAt(450, 100), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixelAt(550, 100), (Rgb{0, 0, 0}));
  bar->setDirection(LoadingBar::Direction::Right);
  EXPECT_EQ(pixelAt(450, 100), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixelAt(550, 100), (Rgb{255, 0, 0}));
}

TEST_F(WidgetDrawTest, AClippingPanelCutsItsChildren) {
  auto panel = Panel::create();
  panel->setContentSize(Size{100, 100});
  panel->setPosition(100, 100);
  panel->setClippingEnabled(true);
  auto child = Panel::create();
  child->setContentSize(Size{300, 50});
  child->setBackgroundColor(Color4B{0, 255, 0, 255});
  panel->addChild(child);
  scene->addChild(panel);
  // The panel covers x = 100 to 200 while its child runs from 100 to 400. The point at 150 is
  // inside both, and the one at 300 is in the child alone, so only clipping can hide it.
  EXPECT_EQ(pixelAt(150, 120), (Rgb{0, 255, 0}));
  EXPECT_EQ(pixelAt(300, 120), (Rgb{0, 0, 0}));
  panel->setClippingEnabled(false);
  EXPECT_EQ(pixelAt(300, 120), (Rgb{0, 255, 0}));
}

}  // namespace
}  // namespace engine::ui
