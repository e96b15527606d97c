#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "CDesktopInput.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/FadeTransition.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/Window.h"
#include "engine/ui/BackKeyDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UiInput.h"

namespace {

// Receives the key only after setKeypadEnabled(true) and once it is part of the running scene; the
// test does both.
class BackCounter : public engine::Layer {
 public:
  void keyBackClicked() override { ++backs; }
  int backs = 0;
};

// Keeps the ids in order of arrival, so the test can check the sequence and not just how many
// came.
class LifecycleRecorder : public CNotifyMonitor {
 public:
  void Notify(CNotification* n) override { seen.push_back(n->id); }
  std::vector<EN_NOTIFY_ID> seen;
};

// A hook, listener or scene left in one of these singletons would reach the next test. The layer's
// input hook is cleared too, so UiInput::install has to run after this.
void ResetEngine() {
  AppDelegate::resetForTests();
  engine::Director::resetForTests();
  engine::Layer::setInputHook(nullptr);
  engine::ui::TouchDispatcher::resetForTests();
  engine::ui::BackKeyDispatcher::resetForTests();
  CMessageCenter::getInstance()->ResetForTests();
}

// SDL copies the event into its queue, so a local is enough. It returns 1 when queued, 0 when a
// filter dropped it and a negative value on error. A failed assert leaves only this helper, not
// the calling test.
void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PushMouse(Uint32 type, int x, int y) {
  // Zeroed first, so the fields not set below have defined values. Mouse 0 is an ordinary mouse,
  // unlike SDL_TOUCH_MOUSEID, which marks events made from touches.
  SDL_Event e{};
  e.type = type;
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

// Only the key symbol is filled in; the scancode and modifiers stay 0, and no key-up follows.
void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  Push(e);
}

void PushWindow(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  Push(e);
}

class DesktopInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver lets the test run without a sound device. The final 0 keeps a driver that
    // is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ResetEngine();
    engine::FileUtils::getInstance()->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
    CGlobal::ResetForTests();
    engine::ui::UiInput::install();
  }
  void TearDown() override {
    ResetEngine();
    CGlobal::ResetForTests();
    engine::FileUtils::resetForTests();
  }
};

// The window's events through the desktop input reach the scene as a player's: the left
// mouse button is a touch, Escape the back key, minimising and restoring (or losing and
// regaining focus) the application's background and foreground.
TEST_F(DesktopInputTest, WindowEventsBecomeTouchesBackKeyAndLifecycle) {
  std::unique_ptr<engine::Window> window = engine::Window::create({"ddz", 800, 480, true});
  ASSERT_TRUE(window);
  window->attachToDirector();
  CDesktopInput input;
  window->setInputSink(&input);

  int clicks = 0;
  std::shared_ptr<BackCounter> backs;
  std::shared_ptr<engine::ui::Button> button;
  // The factory captures by reference: backs and button stay empty until the scene is built, which
  // the assert on button after the first step confirms.
  AppDelegate::SetStartSceneFactory([&] {
    auto scene = engine::SceneNode::create();
    backs = std::make_shared<BackCounter>();
    backs->setKeypadEnabled(true);
    scene->addChild(backs);
    auto group = engine::ui::TouchGroup::create();
    button = engine::ui::Button::create();
    button->setContentSize(engine::Size{100, 50});
    button->setPosition(300, 100);
    button->addTouchEventListener([&](engine::ui::Widget*, engine::ui::TouchEventType t) {
      // Counting Ended alone makes a press with its release one click instead of two.
      if (t == engine::ui::TouchEventType::Ended) ++clicks;
    });
    group->addWidget(button);
    scene->addChild(group);
    return scene;
  });
  // Registered before the surface exists, so the exact list of four ids expected later also shows
  // that starting up sends neither message.
  LifecycleRecorder lifecycle;
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_APP_BACKGROUND, &lifecycle);
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_APP_FOREGROUND, &lifecycle);
  ASSERT_TRUE(AppDelegate::SurfaceCreated(800, 480));
  engine::Director* director = engine::Director::getInstance();
  director->step(0);  // the scene enters; the window polls first in every frame
  ASSERT_TRUE(button);

  // Window pixels have y down; the design has y up.
  const engine::Rect box = button->getWorldBoundingBox();
  // The window has the design's size, so x carries over and only y is flipped: a middle at design
  // height 100 becomes window row 380.
  const int x = static_cast<int>(box.getMidX());
  const int y = 480 - static_cast<int>(box.getMidY());
  PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
  PushMouse(SDL_MOUSEBUTTONUP, x, y);
  PushMouse(SDL_MOUSEBUTTONDOWN, 5, 5);  // outside the button: no click
  PushMouse(SDL_MOUSEBUTTONUP, 5, 5);
  PushKey(SDLK_ESCAPE);
  // One step handles all five queued events, so two presses, two releases and the key must be told
  // apart within a single frame.
  director->step(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(backs->backs, 1);

  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  director->step(1.0f / 60);
  // In the background the loop slows to four frames a second but does not stop, because the
  // restore event can only be seen by polling.
  EXPECT_FALSE(director->isAnimating());
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  director->step(0.25f);
  EXPECT_TRUE(director->isAnimating());
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
  // Both focus events fall into one frame and must still arrive as a separate background and
  // foreground.
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  director->step(1.0f / 60);
  EXPECT_EQ(lifecycle.seen,
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_APP_BACKGROUND, EN_NOTIFY_APP_FOREGROUND,
                                       EN_NOTIFY_APP_BACKGROUND, EN_NOTIFY_APP_FOREGROUND}));

  // Closing the window ends the frame loop.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  director->step(1.0f / 60);
  EXPECT_TRUE(director->isEnding());

  // The message centre holds a plain pointer to this local, so it has to be removed before the
  // function returns.
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_APP_BACKGROUND, &lifecycle);
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_APP_FOREGROUND, &lifecycle);
  // Done here as well as in TearDown, because the start scene factory refers to locals of this
  // test that are gone by then.
  AppDelegate::resetForTests();
}

std::shared_ptr<engine::ui::Button> AddButton(engine::SceneNode& scene, int* clicks) {
  auto group = engine::ui::TouchGroup::create();
  auto button = engine::ui::Button::create();
  button->setContentSize(engine::Size{100, 50});
  button->setPosition(700, 440);
  button->addTouchEventListener([clicks](engine::ui::Widget*, engine::ui::TouchEventType t) {
    if (t == engine::ui::TouchEventType::Ended) ++*clicks;
  });
  group->addWidget(button);
  scene.addChild(group);
  return button;
}

// A tap on the table's exit fades to the lobby, whose button sits at the same spot. A
// press made while the fade runs, held until the lobby is shown, is no tap on the lobby's
// button: a touch ends in the scene it began in.
TEST_F(DesktopInputTest, ATouchDuringASceneChangeDoesNotFallThroughToTheNextScene) {
  std::unique_ptr<engine::Window> window = engine::Window::create({"ddz", 800, 480, true});
  ASSERT_TRUE(window);
  window->attachToDirector();
  CDesktopInput input;
  window->setInputSink(&input);

  int exits = 0, gifts = 0;
  std::shared_ptr<engine::ui::Button> exit, gift;
  auto lobby = engine::SceneNode::create();
  gift = AddButton(*lobby, &gifts);
  AppDelegate::SetStartSceneFactory([&] {
    auto table = engine::SceneNode::create();
    exit = AddButton(*table, &exits);
    exit->addTouchEventListener([&](engine::ui::Widget*, engine::ui::TouchEventType t) {
      if (t != engine::ui::TouchEventType::Ended) return;
      ++exits;
      engine::Director::getInstance()->replaceScene(engine::FadeTransition::create(0.6f, lobby));
    });
    return table;
  });
  ASSERT_TRUE(AppDelegate::SurfaceCreated(800, 480));
  engine::Director* director = engine::Director::getInstance();
  director->step(0);

  const engine::Rect box = exit->getWorldBoundingBox();
  const int x = static_cast<int>(box.getMidX());
  const int y = 480 - static_cast<int>(box.getMidY());
  PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
  PushMouse(SDL_MOUSEBUTTONUP, x, y);
  director->step(1.0f / 60);
  director->step(1.0f / 60);  // the fade has begun; the lobby is entered under it
  ASSERT_EQ(exits, 1);
  ASSERT_TRUE(gift->isRunning());

  PushMouse(SDL_MOUSEBUTTONDOWN, x, y);  // pressed again while the picture fades
  director->step(0.3f);
  director->step(0.4f);
  director->step(1.0f / 60);  // the lobby is the scene now
  PushMouse(SDL_MOUSEBUTTONUP, x, y);
  director->step(1.0f / 60);
  EXPECT_EQ(gifts, 0);

  PushMouse(SDL_MOUSEBUTTONDOWN, x, y);  // a tap of its own still works
  PushMouse(SDL_MOUSEBUTTONUP, x, y);
  director->step(1.0f / 60);
  EXPECT_EQ(gifts, 1);
  AppDelegate::resetForTests();
}

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// The running scene drawn again and read back before it is shown (a shown window buffer
// has no defined content), as the program's screenshots do.
SDL_Surface* DrawAndRead(engine::Window& window) {
  auto scene = std::dynamic_pointer_cast<engine::SceneNode>(
      engine::Director::getInstance()->getRunningScene());
  if (!scene) return nullptr;
  window.getRenderTarget().beginFrame();
  scene->drawTree(window.getRenderTarget());
  return window.getRenderTarget().readPixels();
}

Pixel PixelAt(SDL_Surface* shot, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

// A real SDL window (SDL's dummy video driver: no display needed) of another shape
// than the design, letterboxed as the desktop program shows it: the picture sits between
// black bars, a click where the button is shown clicks it, a click on a bar reaches
// nothing, and after the window is resized the next frame and the next click follow the
// new shape.
TEST_F(DesktopInputTest, ALetterboxedWindowTakesClicksWhereItsButtonIsShown) {
  // SDL's dummy video driver: real windows and their events, drawn by SDL's own renderer.
  // (Its offscreen driver would load the system's GL libraries, whose process-lifetime
  // allocations the leak checker cannot tell from ours.)
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  std::unique_ptr<engine::Window> window = engine::Window::create({"ddz", 1000, 480, false});
  ASSERT_TRUE(window) << "no SDL window: " << SDL_GetError();
  ASSERT_FALSE(window->isOffscreen());
  window->attachToDirector();
  CDesktopInput input;
  window->setInputSink(&input);

  const engine::Color4B felt{20, 90, 40, 255};
  int clicks = 0;
  std::shared_ptr<engine::ui::Button> button;
  AppDelegate::SetStartSceneFactory([&] {
    auto scene = engine::SceneNode::create();
    scene->addChild(engine::ColorLayer::create(felt));
    button = AddButton(*scene, &clicks);  // near the top right corner
    return scene;
  });
  ASSERT_TRUE(AppDelegate::SurfaceCreated(1000, 480));
  engine::Director* director = engine::Director::getInstance();
  director->setResolutionPolicy(engine::ResolutionPolicy::Letterbox);
  director->step(0);
  ASSERT_TRUE(button);
  EXPECT_FLOAT_EQ(director->getFrameSize().width, 1000);

  auto click = [&](int x, int y) {
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    director->step(1.0f / 60);
  };
  // Bars of 100 pixels left and right: the picture keeps its size between them.
  const engine::Rect box = button->getWorldBoundingBox();
  const int x = static_cast<int>(box.getMidX()), y = 480 - static_cast<int>(box.getMidY());
  ASSERT_GT(box.getMidX() * 1.25f, box.getMaxX()) << "the button is too wide for the test";
  click(static_cast<int>(box.getMidX() * 1.25f), y);  // where a stretched window shows it
  EXPECT_EQ(clicks, 0);
  click(x + 100, y);
  EXPECT_EQ(clicks, 1);
  click(50, y);  // the left bar
  EXPECT_EQ(clicks, 1);
  SDL_Surface* shot = DrawAndRead(*window);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1000);
  EXPECT_EQ(PixelAt(shot, 50, 240), (Pixel{0, 0, 0})) << "left bar";
  EXPECT_EQ(PixelAt(shot, 950, 240), (Pixel{0, 0, 0})) << "right bar";
  EXPECT_EQ(PixelAt(shot, 500, 240), (Pixel{felt.r, felt.g, felt.b}));
  SDL_FreeSurface(shot);

  // 800 x 800: bars of 160 pixels at the top and the bottom.
  SDL_SetWindowSize(window->getSdlWindow(), 800, 800);
  director->step(1.0f / 60);
  EXPECT_FLOAT_EQ(director->getFrameSize().height, 800);
  ASSERT_LT(y, 160) << "the button is too low for the test";
  click(x + 100, y);  // now the top bar: where the button was shown a moment ago
  EXPECT_EQ(clicks, 1);
  click(x, y + 160);
  EXPECT_EQ(clicks, 2);
  shot = DrawAndRead(*window);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->h, 800);
  EXPECT_EQ(PixelAt(shot, 400, 80), (Pixel{0, 0, 0})) << "top bar";
  EXPECT_EQ(PixelAt(shot, 400, 720), (Pixel{0, 0, 0})) << "bottom bar";
  EXPECT_EQ(PixelAt(shot, 400, 400), (Pixel{felt.r, felt.g, felt.b}));
  SDL_FreeSurface(shot);
  window.reset();
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  AppDelegate::resetForTests();
}

}  // namespace
