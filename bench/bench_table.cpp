// Frame cost of the classic table at its busiest: the deal running (cards added to the hand
// every 0.1 s, card backs flying), the three played-cards views full and the countdown
// shown, offscreen in the software renderer. The table runs in its offline guide mode so
// no server is needed; each time the deal is complete a new one is started. One director
// step (update + render) per iteration; "median_ms" is the median of the frame times.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/SoundSwitches.h"
#include "database/CGameConfigFlags.h"
#include "database/CLandlordGame.h"
#include "database/DDZ_Server.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchDispatcher.h"
#include "game/GameScene.h"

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
  ArmatureDataManager::resetForTests();
  CMessageCenter::getInstance()->ResetForTests();
}

std::string resourceDir() {
  std::string source = __FILE__;
  return source.substr(0, source.rfind("/bench/") + 1) + "Resources/";
}

double medianMs(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

GameScene* tableOf(SceneNode& scene) {
  for (const auto& child : scene.getChildren()) {
    if (auto* table = dynamic_cast<GameScene*>(child.get())) return table;
  }
  return nullptr;
}

void fillPlayedViews(GameScene& table) {
  const std::vector<uint8_t> plays[3] = {
      {0x03, 0x13, 0x23, 0x04, 0x14},
      {0x05, 0x16, 0x27, 0x38, 0x09, 0x0A, 0x1B, 0x2C},
      {0x0B, 0x1B, 0x2B, 0x3B, 0x06, 0x07}};
  const uint32_t layout[3] = {PK_FLAG_PLAY_CENTRED, PK_FLAG_PLAY_LEFTWARD, PK_FLAG_PLAY_RIGHTWARD};
  for (int seat = 0; seat < 3; ++seat) {
    UIPoker* view = table.playedView(seat);
    if (view == nullptr) continue;
    view->clear();
    for (uint8_t card : plays[seat]) view->AddPoker(card, layout[seat] | PK_FLAG_NORMAL);
  }
}

void BM_TableFrameWhileDealing(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  resetEngine();
  FileUtils::getInstance()->setSearchPaths({resourceDir()});
  CGlobal::ResetForTests();
  ResetSoundSwitchesForTests();
  g_EffectState = false;
  g_EnableMusic = false;
  CLandlordGame::ResetForTests();
  CGameConfigFlags::getInstance()->ResetForTests();
  CGameConfigFlags::getInstance()->setGuideMode(true);
  auto target = RenderTarget::createOffscreen(800, 480);
  if (!target) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  RenderTarget::setCurrent(target.get());
  auto scene = GameScene::scene();
  Director* director = Director::getInstance();
  director->runWithScene(scene);
  director->step(0);
  GameScene* table = tableOf(*scene);
  if (table == nullptr || table->handView() == nullptr) {
    state.SkipWithError("no table");
    return;
  }
  DDZ_Server deal;
  deal.init();
  deal.GameBegin();
  fillPlayedViews(*table);
  auto* clock = table->widget("imgtimer_0");
  auto* seconds = dynamic_cast<ui::Text*>(table->widget("timenum_0"));
  int frame = 0;
  std::vector<double> frameMs;
  for (auto _ : state) {
    if (table->handView()->getCardCount() >= 17) {
      deal.GameBegin();  // a new deal clears the played views: fill them again
      fillPlayedViews(*table);
    }
    if (clock != nullptr) clock->setVisible(true);
    if (seconds != nullptr) seconds->setText(std::to_string(15 - (frame++ / 60) % 15));
    const auto start = std::chrono::steady_clock::now();
    director->step(1.0f / 60.0f);
    frameMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = medianMs(frameMs);
  CGameConfigFlags::getInstance()->ResetForTests();
  resetEngine();
}
BENCHMARK(BM_TableFrameWhileDealing)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
