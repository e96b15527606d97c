/*
 * Exercises UiTestDriver itself: finding widgets by name, sweeping one touch over several nodes,
 * advancing time and saving a picture. The first test sends touches to a button from seats.json
 * and to a layer that logs where they land. The second draws into an offscreen target, steps a
 * timer, then reads back both the pixels and the saved file. Both rely on UiTest to reset the
 * engine's shared state around them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "UiTestFixture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TouchLayer.h"
#include "engine/ui/UiTestDriver.h"

namespace engine::ui {
namespace {

// Records the path of the touches it claims, like the hand view sweeping across cards.
class PathLayer : public TouchLayer {
 public:
  bool onTouchBegan(const Touch& t) override {
    path.push_back(t.location);
    return true;
  }
  void onTouchMoved(const Touch& t) override { path.push_back(t.location); }
  void onTouchEnded(const Touch& t) override {
    path.push_back(t.location);
    ended = true;
  }
  std::vector<Vec2> path;
  bool ended = false;
};

using UiTestDriverTest = UiTest;

TEST_F(UiTestDriverTest, TapFindsByNameAndSweepPassesThroughEveryNode) {
  auto scene = runScene();
  auto root = LayoutLoader::loadFile("seats.json");
  ASSERT_TRUE(root);
  addGroup(*scene, root);
  UiTestDriver driver;
  int taps = 0;
  driver.find("btn_play")->addTouchEventListener([&](Widget*, TouchEventType t) {
    if (t == TouchEventType::Ended) ++taps;
  });
  EXPECT_TRUE(driver.tap("btn_play"));
  EXPECT_FALSE(driver.tap("no_such_button"));
  EXPECT_EQ(taps, 1);

  auto layer = std::make_shared<PathLayer>();
  layer->setTouchPriority(-1);
  layer->setTouchEnabled(true);
  scene->addChild(layer);
  auto a = Node::create(), b = Node::create(), c = Node::create();
  for (auto& [n, x] : {std::pair{a, 100.0f}, {b, 200.0f}, {c, 300.0f}}) {
    n->setContentSize(Size{20, 40});
    n->setPosition(x, 50);
    scene->addChild(n);
  }
  // One press, two moves towards each of the two later nodes and one release give 1 + 2 * 2 + 1 =
  // 6 points. Nodes are placed by their lower left corner, so the first centre is (100 + 10, 50 +
  // 20) = (110, 70). Index 2 is the second move, which must land exactly on the second node.
  driver.sweepAcross({a.get(), b.get(), c.get()}, 2);
  ASSERT_EQ(layer->path.size(), 1u + 2 * 2 + 1);
  EXPECT_EQ(layer->path.front(), Vec2(110, 70));
  EXPECT_EQ(layer->path[2], Vec2(210, 70));
  EXPECT_EQ(layer->path.back(), Vec2(310, 70));
  EXPECT_TRUE(layer->ended);
}

TEST_F(UiTestDriverTest, StepsTimeAndSavesWhatTheSceneDraws) {
  auto target = RenderTarget::createOffscreen(800, 480);
  ASSERT_TRUE(target);
  RenderTarget::setCurrent(target.get());
  auto scene = runScene();
  auto panel = Panel::create();
  panel->setContentSize(Size{400, 480});
  panel->setBackgroundColor(Color4B{200, 0, 0, 255});
  scene->addChild(panel);
  int ticks = 0;
  panel->schedule("tick", [&](float) { ++ticks; }, 0.5f);

  UiTestDriver driver;
  // Two seconds at one tick per 0.5 s make 4 ticks, so a long step must not be folded into a
  // single tick.
  driver.step(2.0f);
  EXPECT_EQ(ticks, 4);

  const std::string path = ::testing::TempDir() + "ui_driver_shot.png";
  ASSERT_TRUE(driver.saveScreenshot(path));
  SDL_Surface* pixels = target->readPixels();
  ASSERT_NE(pixels, nullptr);
  auto at = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(100, 240), (std::vector<int>{200, 0, 0}));  // the panel, left half
  EXPECT_EQ(at(700, 240), (std::vector<int>{0, 0, 0}));    // the cleared right half
  SDL_FreeSurface(pixels);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[4] = {};
  EXPECT_EQ(std::fread(sig, 1, 4, f), 4u);
  std::fclose(f);
  // A PNG file starts with a non-text byte, so its letters begin at index 1.
  EXPECT_EQ(sig[1], 'P');
  EXPECT_EQ(sig[2], 'N');
  std::remove(path.c_str());
  // The target is a local that dies with this body, before TearDown runs, so it is detached first;
  // otherwise the current pointer would dangle.
  RenderTarget::setCurrent(nullptr);
}

}  // namespace
}  // namespace engine::ui
