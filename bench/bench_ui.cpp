// Frame cost of a table-like scene offscreen in the software renderer: the background, the
// local hand of 20 cards, three views of played cards and a message box over them; one
// director step (update + render) per iteration. The "median_ms" counter is the median
// of the per-frame times.
//
// The hand view and the played-cards views are the table's own card views; the dialog is
// the OK/Cancel message box over them. The same frame drawn with the render target's fast
// paths off (everything through SDL's own drawing) shows what they save.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/ui/TouchDispatcher.h"
#include "game/UIPoker.h"
#include "dialogs/CMsgBox.h"

namespace {

using namespace engine;

void resetEngine() {
  RenderTarget::setCurrent(nullptr);
  Director::resetForTests();
  ActionManager::resetForTests();
  ui::TouchDispatcher::resetForTests();
  SpriteFrameCache::resetForTests();
  TextureCache::resetForTests();
  FontCache::resetForTests();
}

// The art folder beside this source file's folder.
std::string resourceDir() {
  std::string source = __FILE__;
  return source.substr(0, source.rfind("/bench/") + 1) + "Resources/";
}

double medianMs(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

void tableFrame(benchmark::State& state, bool fastPaths) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  resetEngine();
  FileUtils::getInstance()->setSearchPaths({resourceDir()});
  auto target = RenderTarget::createOffscreen(800, 480);
  if (target) target->setFastPathsEnabled(fastPaths);
  if (!target || !SpriteFrameCache::getInstance()->loadAtlas("game/card.plist")) {
    state.SkipWithError("no offscreen renderer or no card atlas");
    return;
  }

  auto scene = SceneNode::create();
  auto layer = Layer::create();
  scene->addChild(layer);
  layer->addChild(Sprite::createWithFile("game/gamebg.png"), -1);

  auto hand = UIPoker::create("game/card.plist", "game/card.png", "game/card.xml");
  if (!hand) {
    state.SkipWithError("no hand view");
    return;
  }
  layer->addChild(hand, 10);
  hand->setAutoCenter(true);
  for (uint8_t colour = 0; colour < 4 && hand->getCardCount() < 18; ++colour) {
    for (uint8_t rank = 1; rank <= 13 && hand->getCardCount() < 18; rank += 3) {
      hand->AddPoker(static_cast<uint8_t>(colour * 16 + rank), PK_FLAG_NORMAL);
    }
  }
  hand->AddPoker(0x4E, PK_FLAG_NORMAL);  // small joker
  hand->AddPoker(0x4F, PK_FLAG_NORMAL);  // big joker
  const std::vector<tagPoker> picked = {tagPoker::fromByte(0x01), tagPoker::fromByte(0x14)};
  hand->setSelectedCard(picked);

  const std::vector<uint8_t> plays[3] = {
      {0x03, 0x13, 0x23}, {0x05, 0x16, 0x27, 0x38, 0x09}, {0x0B, 0x1B, 0x2B, 0x3B}};
  const uint32_t playFlags[3] = {PK_FLAG_PLAY_CENTRED, PK_FLAG_PLAY_RIGHTWARD,
                                 PK_FLAG_PLAY_LEFTWARD};
  const Vec2 playAt[3] = {{0, 120}, {-250, 230}, {250, 230}};
  for (int seat = 0; seat < 3; ++seat) {
    auto view = UIPoker::create("game/card.plist", "game/card.png", "game/card.xml");
    if (!view) continue;
    view->setScale(0.5f);
    view->setPosition(playAt[seat]);
    layer->addChild(view, 20);
    for (uint8_t card : plays[seat]) view->AddPoker(card, playFlags[seat] | PK_FLAG_NORMAL);
  }

  RenderTarget::setCurrent(target.get());
  Director* director = Director::getInstance();
  director->runWithScene(scene);
  director->step(0);
  if (!CMsgBox::ShowMsg("Tips", "Leave the table?", EN_MSG_BOX_OK_CANCEL)) {
    state.SkipWithError("no message box");
    return;
  }
  director->step(0);
  std::vector<double> frameMs;
  const uint64_t drawsBefore = target->getDrawCount();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    director->step(1.0f / 60.0f);
    frameMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  state.counters["median_ms"] = medianMs(frameMs);
  state.counters["draws/frame"] =
      double(target->getDrawCount() - drawsBefore) / double(std::max<size_t>(frameMs.size(), 1));
  resetEngine();
}

void BM_TableFrameWithHandPlaysAndDialog(benchmark::State& state) { tableFrame(state, true); }
BENCHMARK(BM_TableFrameWithHandPlaysAndDialog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TableFrameThroughSdlOnly(benchmark::State& state) { tableFrame(state, false); }
BENCHMARK(BM_TableFrameThroughSdlOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
