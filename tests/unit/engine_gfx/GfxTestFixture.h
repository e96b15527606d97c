// Shared set-up of the graphics tests: a fresh director, action manager and caches, and
// the fixture folder as the only search path. Nothing here opens a window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"

namespace engine {

class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    resetAll();
    FileUtils::getInstance()->setSearchPaths({fixtureDir()});
  }
  void TearDown() override { resetAll(); }

  static std::string fixtureDir() { return std::string(DDZ_SOURCE_DIR) + "/tests/fixtures/gfx/"; }

 private:
  static void resetAll() {
    RenderTarget::setCurrent(nullptr);
    Director::resetForTests();  // drops the scene first: nodes go before the caches
    ActionManager::resetForTests();
    Layer::setInputHook(nullptr);
    SpriteFrameCache::resetForTests();
    TextureCache::resetForTests();
    FontCache::resetForTests();
    FileUtils::resetForTests();
  }
};

}  // namespace engine
