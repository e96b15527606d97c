// Shared set-up of the UI tests: fresh director, caches and dispatchers, the UI fixture
// folder as the only search path, and the layer hook installed. Nothing opens a window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/ui/BackKeyDispatcher.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UiInput.h"

namespace engine::ui {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    resetAll();
    FileUtils::getInstance()->setSearchPaths({fixtureDir()});
    UiInput::install();
  }
  void TearDown() override { resetAll(); }

  static std::string fixtureDir() { return std::string(DDZ_SOURCE_DIR) + "/tests/fixtures/ui/"; }

  // A running scene; the director enters it on the first step.
  std::shared_ptr<SceneNode> runScene() {
    auto scene = SceneNode::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->step(0);
    return scene;
  }

  // A touch group holding the layout, added to `parent` at z.
  static std::shared_ptr<TouchGroup> addGroup(Node& parent, const std::shared_ptr<Widget>& root,
                                              int z = 0) {
    auto group = TouchGroup::create();
    group->addWidget(root);
    parent.addChild(group, z);
    return group;
  }

 private:
  static void resetAll() {
    if (TextField* field = TextField::focused()) field->didNotSelectSelf();
    RenderTarget::setCurrent(nullptr);
    Director::resetForTests();
    ActionManager::resetForTests();
    Layer::setInputHook(nullptr);
    TouchDispatcher::resetForTests();
    BackKeyDispatcher::resetForTests();
    SpriteFrameCache::resetForTests();
    TextureCache::resetForTests();
    FontCache::resetForTests();
    FileUtils::resetForTests();
  }
};

}  // namespace engine::ui
