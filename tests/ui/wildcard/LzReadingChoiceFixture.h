// The reading choice of the wildcard table attached to its own layout ("gamelz.json") on
// the dialog test screen, with wildcard rules whose wildcard is the five (0x05).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WildcardScreenshots.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/ui/LayoutLoader.h"
#include "game/CLzReadingChoice.h"
#include "logic/CGameLogiclz.h"
#include "table/CLzPlayDecider.h"
#include "unit/dialogs/DialogTestFixture.h"

class LzReadingChoiceFixture : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    root = engine::ui::LayoutLoader::loadFile("gamelz.json");
    ASSERT_TRUE(root);
    group = addGroup(*screen, root);
    ASSERT_TRUE(choice.Attach(root.get()));
    rules.SetLaiZiCard(0x05);
  }

  static LzCards Held(const std::vector<BYTE>& cards) {
    return LzCards::of(cards.data(), static_cast<int>(cards.size()));
  }
  // What the decider makes of playing all of `held` on an empty turn.
  LzPlayDecision DecideAll(const LzCards& held) {
    return CLzPlayDecider(rules).Decide(held, held, {}, {});
  }
  // Draws the screen offscreen into the wildcard pictures' folder as `name`.
  void SaveScreenshot(const std::string& name) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto target = engine::RenderTarget::createOffscreen(static_cast<int>(win.width),
                                                        static_cast<int>(win.height));
    if (!target) return;
    engine::RenderTarget::setCurrent(target.get());
    EXPECT_TRUE(driver.saveScreenshot(WildcardScreenshot(name)));
  }

  std::shared_ptr<engine::ui::Widget> root;
  std::shared_ptr<engine::ui::TouchGroup> group;
  CLzReadingChoice choice;
  CGameLogiclz rules;
};
