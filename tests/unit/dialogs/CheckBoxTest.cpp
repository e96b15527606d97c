#include "dialogs/CheckBox.h"

#include "DialogTestFixture.h"

namespace {

using CheckBoxTest = DialogTest;

std::shared_ptr<CheckBox> makeBox() {
  return CheckBox::createWithImages("common/btn/btn_ok_n.png", "common/btn/btn_ok_p.png");
}

TEST_F(CheckBoxTest, TouchInsideTogglesAndIsSwallowed) {
  auto box = makeBox();
  box->setPosition(200, 200);
  screen->addChild(box);
  ASSERT_GT(box->getContentSize().width, 0);
  driver.tap(*box);
  EXPECT_TRUE(box->isSelected());
  driver.tap(*box);
  EXPECT_FALSE(box->isSelected());
  // Beside it: nothing.
  driver.tapAt(engine::Vec2(10, 10));
  EXPECT_FALSE(box->isSelected());
}

TEST_F(CheckBoxTest, PointIsTestedInTheItemsOwnSpaceAndNeedsEveryAncestorShown) {
  // A parent scaled by 2: the box covers twice its size on screen.
  auto holder = engine::Node::create();
  holder->setScale(2);
  screen->addChild(holder);
  auto box = makeBox();
  box->setAnchorPoint(engine::Vec2(0, 0));
  box->setPosition(50, 50);  // on screen from (100, 100) to 100 + 2 x size
  holder->addChild(box);
  const engine::Size size = box->getContentSize();
  engine::ui::Touch touch;
  struct Case {
    engine::Vec2 at;
    bool inside;
  };
  const Case cases[] = {
      {{100 + size.width * 1.5f, 100 + size.height * 1.5f}, true},  // outside the unscaled box
      {{100 + size.width * 2.0f + 2, 110}, false},
      {{98, 110}, false},
  };
  for (const Case& c : cases) {
    touch.location = c.at;
    EXPECT_EQ(box->onTouchBegan(touch), c.inside) << c.at.x << "," << c.at.y;
  }

  // A hidden grandparent makes it untouchable even when asked directly.
  touch.location = cases[0].at;
  const bool before = box->isSelected();
  screen->setVisible(false);
  EXPECT_FALSE(box->onTouchBegan(touch));
  EXPECT_EQ(box->isSelected(), before);
  screen->setVisible(true);
  box->setVisible(false);
  EXPECT_FALSE(box->onTouchBegan(touch));
}

}  // namespace
