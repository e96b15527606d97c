// The window glue offscreen: attached to the director it gives the frame size, becomes
// the render target of the running scene, and delivers queued SDL events as design-space
// input once per frame; a quit request ends the loop.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/Window.h"
#include "tests/unit/engine_gfx/GfxTestFixture.h"

namespace engine {
namespace {

// Keeps each touch as a position and an id at the same index of two vectors, and counts back keys.
class TouchLog : public InputSink {
 public:
  void touchBegan(int id, const Vec2& p) override {
    began.push_back(p);
    ids.push_back(id);
  }
  void backKey() override { ++backs; }
  std::vector<Vec2> began;
  std::vector<int> ids;
  int backs = 0;
};

class WindowTest : public GfxTest {};

TEST_F(WindowTest, OffscreenWindowDrivesFramesInputAndScreenshots) {
  Window::Options options;
  options.offscreen = true;
  options.width = 400;  // half the design size: touches and pixels both stretch
  options.height = 240;
  auto window = Window::create(options);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isOffscreen());
  TouchLog input;
  // The sink is a local of this test, so it has to stay alive while the window can still deliver
  // events.
  window->setInputSink(&input);
  window->attachToDirector();
  Director* director = Director::getInstance();
  EXPECT_EQ(director->getFrameSize().width, 400);
  EXPECT_FLOAT_EQ(director->getScaleX(), 0.5f);

  auto scene = SceneNode::create();
  scene->addChild(ColorLayer::create(Color4B{200, 30, 30, 255}));
  director->runWithScene(scene);

  // Mouse events carry window pixels counted from the top left corner.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 60;
  // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
  // value on error.
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  ASSERT_EQ(SDL_PushEvent(&escape), 1);
  // This one step delivers both queued events and draws the scene that the screenshot saves below.
  director->step(1.0f / 60);
  ASSERT_EQ(input.began.size(), 1u);
  EXPECT_EQ(input.ids[0], 0);
  EXPECT_FLOAT_EQ(input.began[0].x, 200);
  // x is 100 / 0.5 = 200. Design space counts y upwards, so y is 480 - 60 / 0.5 = 360.
  EXPECT_FLOAT_EQ(input.began[0].y, 360);
  EXPECT_EQ(input.backs, 1);

  const std::string path = ::testing::TempDir() + "gfx_window_test.png";
  ASSERT_TRUE(window->saveScreenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // RGBA32 puts the bytes in memory as red, green, blue, alpha on either endianness, so first[0]
  // is red and first[1] green whatever format the PNG was loaded in.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 400);
  EXPECT_EQ(shot->h, 240);
  const Uint8* first = static_cast<const Uint8*>(shot->pixels);
  EXPECT_EQ(first[0], 200);
  EXPECT_EQ(first[1], 30);
  SDL_FreeSurface(shot);
  std::remove(path.c_str());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // The quit event waits in the queue like the others, so the loop is not ending until a step has
  // read it.
  director->step(1.0f / 60);
  EXPECT_TRUE(director->isEnding());

  // Destroyed by hand while the director still exists, to see that the window takes itself out as
  // the current render target.
  window.reset();
  EXPECT_EQ(RenderTarget::getCurrent(), nullptr) << "a destroyed window is no longer drawn into";
}

}  // namespace
}  // namespace engine
