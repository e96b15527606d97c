// Frame cost of the graphics layer offscreen: a table-sized scene of 80 card sprites from
// one atlas picture, a background, 5 labels (one changing every frame like a countdown)
// and a running action per sprite; one director step (update + render) per iteration.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/Texture.h"

namespace {

using namespace engine;

// Sways its node a little around where it started, forever.
class Sway : public Action {
 public:
  void startWithTarget(Node* target) override {
    Action::startWithTarget(target);
    home_ = target->getPosition();
  }
  void step(float dt) override {
    t_ += dt;
    // The offset is computed from home_ and not added to the current position, so rounding never
    // makes the node drift. x stays within 2 units of home_.x, with a period of about 2.1 seconds.
    getTarget()->setPosition(home_.x + 2 * std::sin(t_ * 3), home_.y);
  }
  bool isDone() const override { return false; }

 private:
  Vec2 home_;
  float t_ = 0;
};

// A 512 x 512 atlas picture with 28 card-sized frames of different colours, made in memory.
std::unique_ptr<Texture> makeCardAtlas() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
  for (int i = 0; i < 28; ++i) {
    // Seven columns by four rows, with a 2-pixel gap between frames. Frame 27 sits at column 6,
    // row 3: it starts at (432, 282) and ends at (502, 374), inside the 512-pixel picture.
    SDL_Rect r{(i % 7) * 72, (i / 7) * 94, 70, 92};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Uint8(40 + i * 7), 255, Uint8(255 - i * 8), 255));
  }
  return Texture::fromSurface(s);
}

void BM_FrameOf80SpritesAnd5Labels(benchmark::State& state) {
  // The last argument 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Director::resetForTests();
  ActionManager::resetForTests();
  SpriteFrameCache::resetForTests();
  auto target = RenderTarget::createOffscreen(800, 480);
  if (!target) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  std::unique_ptr<Texture> atlas = makeCardAtlas();
  for (int i = 0; i < 28; ++i) {
    SpriteFrame frame;
    // The frame holds a raw pointer, so atlas has to live until the cache is reset at the end of
    // this function.
    frame.texture = atlas.get();
    // The same grid as in makeCardAtlas; a change to one must be made in both.
    frame.rect = Rect(float((i % 7) * 72), float((i / 7) * 94), 70, 92);
    frame.originalSize = frame.rect.size;
    SpriteFrameCache::getInstance()->addFrame("c" + std::to_string(i) + ".png", frame);
  }

  auto scene = SceneNode::create();
  scene->addChild(ColorLayer::create(Color4B{20, 90, 40, 255}), -1);
  for (int i = 0; i < 80; ++i) {
    auto card = Sprite::createWithFrameName("c" + std::to_string(i % 28) + ".png");
    // Four rows of 20 overlapping cards: x runs from 60 to 725 and y from 80 to 380.
    card->setPosition(60.0f + float(i % 20) * 35.0f, 80.0f + float(i / 20) * 100.0f);
    card->setScale(0.8f);
    if (i % 10 == 0) card->setRotation(15);
    if (i % 7 == 0) card->setColor(Color3B{128, 128, 128});
    // Cards take the orders 0 to 79, between the background at -1 and the labels at 100.
    scene->addChild(card, i);
    card->runAction(std::make_shared<Sway>());
  }
  std::vector<std::shared_ptr<Label>> labels;
  for (int i = 0; i < 5; ++i) {
    auto label = Label::create("玩家" + std::to_string(i) + " 12345", "Arial", 20);
    label->setPosition(100.0f + 150.0f * float(i), 450);
    scene->addChild(label, 100);
    labels.push_back(label);
  }

  RenderTarget::setCurrent(target.get());
  Director* director = Director::getInstance();
  director->runWithScene(scene);
  // One untimed frame, so work done only on the first frame stays out of the measurement.
  director->step(0);
  int frame = 0;
  for (auto _ : state) {
    // The number falls by one every 60 frames: frames 0 to 59 show 30, frames 60 to 119 show 29,
    // and after 1 it starts again at 30. setString itself runs on each frame.
    labels[0]->setString(std::to_string(30 - (frame++ / 60) % 30));  // the countdown
    director->step(1.0f / 60.0f);
  }
  // The added 1 stands for the untimed step(0), which drew to the same target.
  state.counters["draws/frame"] = double(target->getDrawCount()) / double(frame + 1);
  // Cleared before target is destroyed on return, so no dangling current target remains.
  RenderTarget::setCurrent(nullptr);
  Director::resetForTests();
  ActionManager::resetForTests();
  SpriteFrameCache::resetForTests();
}
BENCHMARK(BM_FrameOf80SpritesAnd5Labels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
