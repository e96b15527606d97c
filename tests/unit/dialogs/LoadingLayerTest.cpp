#include "dialogs/LoadingLayer.h"

#include "DialogTestFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/TouchLayer.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"

namespace {

class CountingLayer : public engine::ui::TouchLayer {
 public:
  CountingLayer() {
    setTouchPriority(0);
    setTouchEnabled(true);
  }
  bool onTouchBegan(const engine::ui::Touch&) override { return ++began > 0; }
  int began = 0;
};

using LoadingLayerTest = DialogTest;

TEST_F(LoadingLayerTest, ModeDecidesThePanelAndTheOverlayBlocksTouchesUntilRemoved) {
  auto below = std::make_shared<CountingLayer>();
  screen->addChild(below);
  struct Case {
    int mode;
    bool panel;
  };
  for (const Case& c : {Case{LoadingLayer::kModeFullPanel, true}, Case{2, false}, Case{0, false}}) {
    auto loading = AppendLoadingLayer(nullptr, c.mode);
    ASSERT_TRUE(loading);
    EXPECT_EQ(scene->getChildByTag(dialog::kTagLoadingLayer), loading);
    EXPECT_EQ(loading->getLocalZOrder(), dialog::kZDialog);
    EXPECT_EQ(loading->getModel(), c.mode);
    EXPECT_EQ(engine::ui::findWidget(loading.get(), "panel_loading") != nullptr, c.panel)
        << "mode " << c.mode;
    ASSERT_TRUE(loading->getAnimationNode());
    EXPECT_EQ(loading->getAnimationNode()->getPosition(), engine::Vec2(400, 240));

    driver.tapAt(engine::Vec2(50, 50));
    EXPECT_EQ(below->began, 0) << "mode " << c.mode;
    // Attaching again keeps the one overlay, so one removal clears the screen.
    EXPECT_EQ(AppendLoadingLayer(scene.get(), 1), loading);
    RemoveLoadingLayer();
    EXPECT_FALSE(scene->getChildByTag(dialog::kTagLoadingLayer));
    driver.tapAt(engine::Vec2(50, 50));
    EXPECT_EQ(below->began, 1);
    below->began = 0;
  }
  // Removing when nothing is shown is harmless, with or without a parent.
  RemoveLoadingLayer();
  RemoveLoadingLayer(screen.get());
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// The turning picture stands in for the animations the client does not ship; an overlay
// does not log their absence each time it opens.
TEST_F(LoadingLayerTest, AttachesToTheGivenParentAndKeepsTheSpinnerTurning) {
  engine::LogCapture log;
  auto loading = AppendLoadingLayer(screen.get(), 2);
  ASSERT_TRUE(loading);
  EXPECT_EQ(screen->getChildByTag(dialog::kTagLoadingLayer), loading);
  const float before = loading->getAnimationNode()->getRotation();
  driver.step(0.25f);
  EXPECT_NE(loading->getAnimationNode()->getRotation(), before);
  RemoveLoadingLayer();  // the running scene holds none: the screen's stays
  EXPECT_TRUE(screen->getChildByTag(dialog::kTagLoadingLayer));
  RemoveLoadingLayer(screen.get());
  EXPECT_FALSE(screen->getChildByTag(dialog::kTagLoadingLayer));
  AppendLoadingLayer(screen.get(), LoadingLayer::kModeFullPanel);
  driver.step(0);
  EXPECT_FALSE(log.contains(".plist")) << log.lines().front();
  EXPECT_FALSE(log.contains(".ExportJson")) << log.lines().front();
}

}  // namespace
