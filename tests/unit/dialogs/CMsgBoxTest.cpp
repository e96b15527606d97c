#include "dialogs/CMsgBox.h"

#include <vector>

#include "DialogTestFixture.h"
#include "engine/core/Log.h"
#include "dialogs/DialogTags.h"
#include "dialogs/ModalLayer.h"

namespace {

using CMsgBoxTest = DialogTest;

std::vector<MenuItem*> buttonsOf(const CMsgBox& box) {
  std::vector<MenuItem*> items;
  for (const auto& child : box.getMenu()->getChildren()) {
    if (auto* item = dynamic_cast<MenuItem*>(child.get())) items.push_back(item);
  }
  return items;
}

TEST_F(CMsgBoxTest, OkBoxSitsOnTheFirstLayerAndReportsOk) {
  int calls = 0;
  int seen = -2;
  auto box = CMsgBox::ShowMsg("Title", "Body text", EN_MSG_BOX_OK, [&](CMsgBox& b) {
    ++calls;
    seen = b.getResult();
  });
  ASSERT_TRUE(box);
  EXPECT_EQ(screen->getChildByTag(dialog::kTagMsgBox), box);
  EXPECT_EQ(box->getLocalZOrder(), dialog::kZMsgBox);
  EXPECT_EQ(box->getResult(), CMsgBox::kResultNone);
  EXPECT_EQ(box->getContentLabel()->getString(), "Body text");
  auto buttons = buttonsOf(*box);
  ASSERT_EQ(buttons.size(), 1u);

  // A second box on the same layer is refused; the first stays.
  engine::LogCapture log;
  EXPECT_FALSE(CMsgBox::ShowMsg("Again", "x", EN_MSG_BOX_OK));
  EXPECT_TRUE(log.contains("there is a msg box with tag:9999 already"));
  EXPECT_EQ(screen->getChildByTag(dialog::kTagMsgBox), box);

  // A tap beside the button is swallowed by the box and does not close it.
  driver.tapAt(engine::Vec2(20, 20));
  EXPECT_EQ(calls, 0);
  driver.tap(*buttons[0]);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(box->getResult(), 0);
  EXPECT_FALSE(screen->getChildByTag(dialog::kTagMsgBox));
}

TEST_F(CMsgBoxTest, OkCancelBoxGivesTheResultOfTheButtonPressed) {
  struct Case {
    size_t button;
    int result;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
    int seen = -2;
    auto box = CMsgBox::ShowMsg("T", "Sure?", EN_MSG_BOX_OK_CANCEL,
                                [&](CMsgBox& b) { seen = b.getResult(); });
    ASSERT_TRUE(box);
    auto buttons = buttonsOf(*box);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_LT(buttons[0]->getPositionX(), buttons[1]->getPositionX());  // OK left of Cancel
    driver.tap(*buttons[c.button]);
    EXPECT_EQ(seen, c.result) << "button " << c.button;
    EXPECT_EQ(box->getResult(), c.result);
    EXPECT_FALSE(screen->getChildByTag(dialog::kTagMsgBox));
  }
}

TEST_F(CMsgBoxTest, RefusesScenesWithoutALayerToHoldIt) {
  engine::LogCapture log;
  screen->removeFromParent();
  EXPECT_FALSE(CMsgBox::ShowMsg("T", "x", EN_MSG_BOX_OK));
  EXPECT_TRUE(log.contains("ShowMsg can't find layer to add"));
  scene->addChild(engine::Node::create());
  EXPECT_FALSE(CMsgBox::ShowMsg("T", "x", EN_MSG_BOX_OK));
  EXPECT_TRUE(log.contains("ShowMsg not find layer!!"));
}

// Dialogs stack by their priorities: the box (-129) takes a touch before a modal
// dialog (-128) under it, and the modal dialog takes what the box lets through once
// the box is gone.
class CountingModal : public ModalLayer {
 public:
  bool onTouchBegan(const engine::ui::Touch& touch) override {
    ++began;
    return ModalLayer::onTouchBegan(touch);
  }
  int began = 0;
};

TEST_F(CMsgBoxTest, TakesTheTouchBeforeAModalDialogUnderIt) {
  auto modal = std::make_shared<CountingModal>();
  modal->init(engine::Color4B{0, 0, 0, 165});
  screen->addChild(modal, dialog::kZDialog, dialog::kTagSettingLayer);
  int pressed = 0;
  auto box = CMsgBox::ShowMsg("T", "x", EN_MSG_BOX_OK, [&](CMsgBox&) { ++pressed; });
  ASSERT_TRUE(box);
  driver.tap(*buttonsOf(*box)[0]);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(modal->began, 0);
  driver.tapAt(engine::Vec2(20, 20));
  EXPECT_EQ(modal->began, 1);
  // Hidden, the modal dialog no longer takes touches.
  modal->setVisible(false);
  driver.tapAt(engine::Vec2(20, 20));
  EXPECT_EQ(modal->began, 1);
}

}  // namespace
