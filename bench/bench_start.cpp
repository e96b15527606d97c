// Time from launch to the start scene on screen, in process: the configuration files read,
// the client wired (StartClientRuntime), an offscreen renderer made, the application
// launched with the real start scene, and its first frame drawn (layout, art, logo, the
// loading overlay of the version check). Every iteration starts from empty engine caches,
// so pictures and fonts are loaded again each time; only the operating system's file
// cache stays warm. The "median_ms" counter is the median over the iterations.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/net/CNetProxy.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/KeyValueStore.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/ui/BackKeyDispatcher.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/UiInput.h"
#include "lobby/CStartScene.h"
#include "lobby/ClientRuntime.h"
#include "web/CHTTPRequest.h"

namespace {

using namespace engine;

std::string resourceDir() {
  std::string source = __FILE__;
  return source.substr(0, source.rfind("/bench/") + 1) + "Resources/";
}

void resetClient() {
  StopClientRuntimeForTests();
  HttpClient::getInstance()->cancelAll();
  RenderTarget::setCurrent(nullptr);
  AppDelegate::resetForTests();
  Director::resetForTests();
  ActionManager::resetForTests();
  Layer::setInputHook(nullptr);
  ui::TouchDispatcher::resetForTests();
  ui::BackKeyDispatcher::resetForTests();
  ArmatureDataManager::resetForTests();
  SpriteFrameCache::resetForTests();
  TextureCache::resetForTests();
  FontCache::resetForTests();
  CMessageCenter::getInstance()->ResetForTests();
  CNetProxy::ResetForTests();
}

double medianMs(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

void BM_LaunchToStartSceneShown(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string pattern =
      (std::filesystem::temp_directory_path() / "ddz-bench-start-XXXXXX").string();
  char* folder = mkdtemp(pattern.data());
  if (folder == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    resetClient();
    KeyValueStore::resetForTests();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();

    FileUtils::getInstance()->setSearchPaths({resourceDir()});
    CGlobal::ResetForTests();  // the seven configuration files
    // Nobody answers the version check here; it goes out like at a real start.
    CGlobal::getInstance()->SetMainConfig("webservice_port", "1");
    CHTTPRequest::getInstance()->ResetForTests();
    ui::UiInput::install();
    StartClientRuntime();
    auto target = RenderTarget::createOffscreen(800, 480);
    RenderTarget::setCurrent(target.get());
    AppDelegate::SetStartSceneFactory([] { return CStartScene::scene(); });
    AppDelegate::SurfaceCreated(800, 480);
    Director::getInstance()->step(0);  // the start scene enters and its first frame is drawn

    samples.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (!SceneNode::getRunning() || target->getDrawCount() == 0) {
      state.SkipWithError("the start scene was not drawn");
      break;
    }
    state.PauseTiming();
    RenderTarget::setCurrent(nullptr);
    target.reset();
    state.ResumeTiming();
  }
  state.counters["median_ms"] = medianMs(samples);
  resetClient();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LaunchToStartSceneShown)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
