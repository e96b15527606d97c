// Set-up shared by the dialog tests: the UI fixture's fresh engine state, the packaged
// Resources/ as the search path (layouts, atlases, language texts) and a running scene
// whose first child is a plain layer, as on every screen of the client.
#pragma once

#include <memory>

#include "../engine_ui/UiTestFixture.h"
#include "base/CGlobal.h"
#include "base/SoundSwitches.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/ui/UiTestDriver.h"

class DialogTest : public engine::ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::FileUtils::getInstance()->setSearchPaths({std::string(DDZ_SOURCE_DIR) +
                                                      "/Resources/"});
    engine::ArmatureDataManager::resetForTests();
    CGlobal::ResetForTests();
    ResetSoundSwitchesForTests();
    g_EffectState = false;  // no audio device in tests
    scene = runScene();
    screen = engine::Layer::create();
    scene->addChild(screen);
  }
  void TearDown() override {
    screen.reset();
    scene.reset();
    engine::ArmatureDataManager::resetForTests();
    UiTest::TearDown();
  }

  std::shared_ptr<engine::SceneNode> scene;
  std::shared_ptr<engine::Layer> screen;
  engine::ui::UiTestDriver driver;
};
