#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/WidgetLookup.h"

namespace engine::ui {
namespace {

class ScrollContainersTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scene = runScene();
    root = LayoutLoader::loadFile("seats.json");
    ASSERT_TRUE(root);
    addGroup(*scene, root);
  }
  std::shared_ptr<SceneNode> scene;
  std::shared_ptr<Widget> root;
  UiTestDriver driver;
};

TEST_F(ScrollContainersTest, ListItemsAreClonedFromTheModelAndStackedFromTheTop) {
  auto list = findWidgetAs<ListView>(root.get(), "sv_chat2");
  ASSERT_TRUE(list);
  // The layout's first item serves as the model, as the screens do.
  list->setItemModel(std::static_pointer_cast<Widget>(list->getItem(0)->clone()));
  list->removeAllItems();
  for (int i = 0; i < 3; ++i) {
    list->pushBackDefaultItem();
    list->getItem(static_cast<size_t>(i))->setTag(i);
  }
  list->insertDefaultItem(0);
  list->getItem(0)->setTag(99);
  ASSERT_EQ(list->getItemCount(), 4u);
  EXPECT_EQ(list->getItem(0)->getTag(), 99);
  EXPECT_EQ(list->getItem(1)->getTag(), 0);
  EXPECT_EQ(list->getItem(4), nullptr);

  // Each clone has its own child label, found by a lookup scoped to the item.
  auto label0 = findWidgetAs<Text>(list->getItem(0), "chatText");
  auto label1 = findWidgetAs<Text>(list->getItem(1), "chatText");
  ASSERT_TRUE(label0 && label1);
  EXPECT_NE(label0, label1);
  EXPECT_EQ(label1->getText(), "快点吧");

  // 4 items of 40 with 10 between: 190 high, the first at the top of the inner box.
  EXPECT_EQ(list->getInnerContainerSize().height, 190);
  EXPECT_EQ(list->getItem(0)->getPositionY(), 150);
  EXPECT_EQ(list->getItem(3)->getPositionY(), 0);
  // The content starts scrolled to the top: the first item shows at the view's top.
  EXPECT_EQ(list->getInnerContainer()->getPositionY(), 100 - 190);
}

TEST_F(ScrollContainersTest, ADragOverAnItemScrollsTheListAndCancelsTheItem) {
  auto list = findWidgetAs<ListView>(root.get(), "sv_chat2");
  list->setItemModel(std::static_pointer_cast<Widget>(list->getItem(0)->clone()));
  for (int i = 0; i < 3; ++i) list->pushBackDefaultItem();
  Widget* first = list->getItem(0);
  std::vector<TouchEventType> events;
  first->addTouchEventListener([&](Widget*, TouchEventType t) { events.push_back(t); });

  // A tap on the first item (the list is at (100, 120), 200 x 100; the top row).
  const float innerY = list->getInnerContainer()->getPositionY();
  driver.tapAt(Vec2(150, 200));
  EXPECT_EQ(events.back(), TouchEventType::Ended);

  events.clear();
  driver.sweep({Vec2(150, 200), Vec2(150, 240)}, 4);  // 40 up in moves of 10
  // The first move is within the drag threshold; the second makes it a drag.
  EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                 TouchEventType::Canceled}));
  EXPECT_GT(list->getInnerContainer()->getPositionY(), innerY);
  // Never past the end of the content.
  driver.sweep({Vec2(150, 130), Vec2(150, 215), Vec2(150, 300)}, 4);
  EXPECT_EQ(list->getInnerContainer()->getPositionY(), 0);
  // Outside the list's clipped box the hidden rows take no touch.
  events.clear();
  driver.tapAt(Vec2(150, 260));
  EXPECT_TRUE(events.empty());
}

TEST_F(ScrollContainersTest, APageViewTurnsOnALongSwipeAndCopiesPages) {
  auto pages = findWidgetAs<PageView>(root.get(), "normal_rooms");
  ASSERT_TRUE(pages);
  std::vector<size_t> turned;
  pages->addEventListener([&](PageView*, size_t page) { turned.push_back(page); });
  pages->scrollToPage(0);

  // The page view is at (500, 120), 200 x 100. A short swipe springs back.
  driver.sweep({Vec2(650, 170), Vec2(620, 170)}, 3);
  EXPECT_EQ(pages->getCurPageIndex(), 0u);
  // A swipe that starts on a button turns the page and cancels the button.
  auto button = findWidgetAs<Button>(pages->getPage(0), "btn_room0");
  std::vector<TouchEventType> events;
  button->addTouchEventListener([&](Widget*, TouchEventType t) { events.push_back(t); });
  driver.sweep({Vec2(600, 170), Vec2(520, 170)}, 4);
  EXPECT_EQ(pages->getCurPageIndex(), 1u);
  EXPECT_EQ(turned, (std::vector<size_t>{1}));
  EXPECT_EQ(events.back(), TouchEventType::Canceled);
  driver.sweep({Vec2(600, 170), Vec2(520, 170)}, 4);  // no page after the last
  EXPECT_EQ(pages->getCurPageIndex(), 1u);
  auto twin = std::static_pointer_cast<PageView>(pages->clone());
  EXPECT_EQ(twin->getPageCount(), 2u);
  EXPECT_EQ(twin->getCurPageIndex(), 1u);

  // The lobby's way to add rooms: drop all but the first page and add copies of it.
  while (pages->getPageCount() > 1) pages->removePageAtIndex(1);
  auto copy = pages->getPage(0)->clone();
  pages->addPage(copy);
  pages->addPage(pages->getPage(0)->clone());
  EXPECT_EQ(pages->getPageCount(), 3u);
  EXPECT_EQ(pages->getCurPageIndex(), 0u);
  EXPECT_EQ(copy->getPositionX(), 200);
  EXPECT_TRUE(findWidget(copy.get(), "btn_room0"));
}

}  // namespace
}  // namespace engine::ui
