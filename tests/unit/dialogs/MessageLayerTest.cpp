#include "dialogs/MessageLayer.h"

#include "DialogTestFixture.h"
#include "engine/ui/TouchLayer.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"

namespace {

// Counts the touches that reach the screen under the toast.
class CountingLayer : public engine::ui::TouchLayer {
 public:
  CountingLayer() {
    setTouchPriority(0);
    setTouchEnabled(true);
  }
  bool onTouchBegan(const engine::ui::Touch&) override {
    ++began;
    return true;
  }
  int began = 0;
};

std::shared_ptr<MessageLayer> toastOn(engine::Node& scene) {
  return std::dynamic_pointer_cast<MessageLayer>(scene.getChildByTag(dialog::kTagMessageLayer));
}

using MessageLayerTest = DialogTest;

TEST_F(MessageLayerTest, ShowsOneToastAtATimeAndFadesItAwayAfterThreeSeconds) {
  MessageBox("first", nullptr, false);
  MessageBox("second", nullptr, false);
  auto toast = toastOn(*scene);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->getLocalZOrder(), dialog::kZDialog);
  EXPECT_EQ(toast->getMessage(), "first");
  auto label = engine::ui::findWidgetAs<engine::ui::Text>(toast.get(), "labtxt");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getText(), "first");
  EXPECT_TRUE(engine::ui::findWidget(toast.get(), "PanelExit1")->isVisible());

  // Without tap-to-close a tap changes nothing.
  driver.tapAt(engine::Vec2(400, 240));
  driver.step(2.5f);  // 2 s shown, then half way through the fade
  ASSERT_EQ(toastOn(*scene), toast);
  EXPECT_LT(label->getOpacity(), 255);
  EXPECT_GT(label->getOpacity(), 0);
  driver.step(0.6f);
  EXPECT_FALSE(toastOn(*scene));
  EXPECT_FALSE(toast->getParent());

  // Gone, so the next text shows.
  MessageBox("third");
  ASSERT_TRUE(toastOn(*scene));
  EXPECT_EQ(toastOn(*scene)->getMessage(), "third");
}

TEST_F(MessageLayerTest, TapClosesItAndTouchesStillReachTheScreenBelow) {
  auto below = std::make_shared<CountingLayer>();
  screen->addChild(below);
  MessageBox("tap me");
  ASSERT_TRUE(toastOn(*scene));
  driver.tapAt(engine::Vec2(100, 100));
  EXPECT_FALSE(toastOn(*scene));
  EXPECT_EQ(below->began, 1);  // the toast sees the touch but does not swallow it
}

TEST_F(MessageLayerTest, BackKeyRemovesToastAndCompanionButTheFadeOnlyTheToast) {
  auto companion = engine::Node::create();
  scene->addChild(companion);
  MessageBox("with companion", companion, false);
  driver.pressBack();
  EXPECT_FALSE(toastOn(*scene));
  EXPECT_FALSE(companion->getParent());

  // A toast closed early leaves nothing behind that could close the next one.
  MessageBox("later toast", nullptr, false);
  auto later = toastOn(*scene);
  ASSERT_TRUE(later);
  driver.step(1.0f);
  EXPECT_EQ(toastOn(*scene), later);

  scene->addChild(companion);
  later->removeFromParent();
  MessageBox("fades", companion, false);
  driver.step(3.1f);
  EXPECT_FALSE(toastOn(*scene));
  EXPECT_TRUE(companion->getParent());

  // Back not allowed: the key leaves the toast up.
  MessageBox("stays");
  toastOn(*scene)->setAllowBack(false);
  driver.pressBack();
  EXPECT_TRUE(toastOn(*scene));
}

TEST_F(MessageLayerTest, CallbackMessageConvertsGbkAndDefaultsTheTitle) {
  auto layer = MessageLayer::create();
  ASSERT_TRUE(layer);
  layer->setMessageUTF8("");
  layer->setMessageWithCallBack("\xC4\xE3\xBA\xC3", "", 7);  // "你好" in GBK
  EXPECT_EQ(layer->getMessage(), "你好");
  EXPECT_EQ(layer->getTitle(), CGlobal::getInstance()->GetText("ML_SystemTips"));
  EXPECT_FALSE(layer->getTitle().empty());
  EXPECT_EQ(layer->getCallbackId(), 7);
  // A layer that is not the tagged toast never fades by itself.
  auto own = MessageLayer::scene();
  ASSERT_EQ(own->getChildrenCount(), 1u);
  scene->addChild(layer, 0, 5);
  driver.step(3.5f);
  EXPECT_TRUE(layer->getParent());
}

}  // namespace
