// Frame cost of the table scenes offscreen in the software renderer, one director step
// (update + draw) of a 60 Hz frame per iteration; "median_ms" is the median of the frame
// times. The goal is the frame interval of the client, 1/60 s: a frame drawn in more than
// 16.7 ms drops frames.
//
// BM_WildcardTableFrameAtHandEnd: the busiest frame a hand has. The wildcard table just
// after the own player went out with a plane: the plane animation with its banner and the
// win animation running together, the cards both opponents still held revealed, the own
// last play with the wildcard's face, the top bar with the wildcard card (see
// wildcard_hand_end.h). Only the frames while both animations and the banner run are
// timed; when they are over the hand end is played again on a fresh table (not timed).
// The frame is checked once before timing and saved as
// <build folder>/bench-screenshots/wildcard_table_hand_end.png.
//
// BM_GuideTableFrameMidHandWhileDealing: the classic table in its offline guide mode,
// mid-hand: the deal running (cards added to the hand every 0.1 s, card backs flying), the
// three played-cards views full and the countdown shown; each time the deal is complete a
// new one is started. It has no skeletal animation and no result.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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
#include "wildcard_hand_end.h"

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

void BM_GuideTableFrameMidHandWhileDealing(benchmark::State& state) {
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
BENCHMARK(BM_GuideTableFrameMidHandWhileDealing)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WildcardTableFrameAtHandEnd(benchmark::State& state) {
  bench::WildcardHandEnd table;
  std::string error;
  if (!table.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Checked once, half a second into the animations, and saved for a person to look at.
  table.Replay();
  for (int i = 0; i < 30; ++i) bench::WildcardHandEnd::Frame();
  const std::string missing = table.Missing();
  if (!missing.empty() || !table.Busy()) {
    const std::string message = "the frame is not the busiest end of a hand: " +
                                (missing.empty() ? std::string("the banner is gone") : missing);
    state.SkipWithError(message.c_str());
    table.Stop();
    return;
  }
  const std::string folder = std::string(DDZ_BUILD_DIR) + "/bench-screenshots/";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  if (!table.SavePng(folder + "wildcard_table_hand_end.png")) {
    state.SkipWithError("the frame could not be saved");
    table.Stop();
    return;
  }
  table.Replay();
  std::vector<double> frameMs;
  int replays = 1;
  for (auto _ : state) {
    if (!table.Busy()) {
      state.PauseTiming();
      table.Replay();
      ++replays;
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    bench::WildcardHandEnd::Frame();
    frameMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = medianMs(frameMs);
  state.counters["frames/hand_end"] = double(frameMs.size()) / double(replays);
  table.Stop();
}
BENCHMARK(BM_WildcardTableFrameAtHandEnd)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
