/*
 * Loads JSON layouts and checks the widget tree that comes out, lookups by name within it, and
 * what is reported when a layout is bad. The tests on good input share seats.json and compare
 * exact names, tags, positions and counts, so an edit to that layout can break them. Failing input
 * goes through loadString, which returns nothing, fills the caller's error text and writes a log
 * line. A LogCapture has to exist before the load whose messages it should see.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"

namespace engine::ui {
namespace {

using LayoutLoaderTest = UiTest;

TEST_F(LayoutLoaderTest, BuildsTheTreeWithItsProperties) {
  // Opened before the load because the message about the missing picture is written while the tree
  // is built.
  LogCapture log;
  auto root = LayoutLoader::loadFile("seats.json");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getName(), "panel_game");
  EXPECT_EQ(root->getContentSize().width, 800);
  EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));  // panels default to the bottom left

  auto play = findWidgetAs<Button>(root.get(), "btn_play");
  ASSERT_TRUE(play);
  EXPECT_EQ(play->getTag(), 7);
  EXPECT_EQ(play->getPosition(), Vec2(400, 100));
  EXPECT_EQ(play->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(play->getTitleText(), "出牌");
  EXPECT_TRUE(play->isPressedActionEnabled());
  EXPECT_TRUE(play->isTouchEnabled());
  // Here the button's state comes from the layout too: btn_pass is built as not bright.
  EXPECT_FALSE(findWidgetAs<Button>(root.get(), "btn_pass")->isBright());

  auto name = findWidgetAs<Text>(root.get(), "labusrname1");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->getTextColor(), (Color3B{247, 188, 32}));
  EXPECT_TRUE(findWidgetAs<CheckBox>(root.get(), "chk_music")->isSelected());
  EXPECT_FALSE(findWidget(root.get(), "imgTrustee")->isVisible());
  EXPECT_TRUE(findWidget(root.get(), "imgheadbg1")->isTouchEnabled());
  // The two seat backgrounds differ in this flag, so a loader that gave every widget the same
  // value would fail one of the two lines.
  EXPECT_FALSE(findWidget(root.get(), "imgheadbg2")->isTouchEnabled());

  // A missing picture is reported and the widget is still built; the percent is clamped.
  auto bar = findWidgetAs<LoadingBar>(root.get(), "ProgressBar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->getPercent(), 100);
  EXPECT_TRUE(log.contains("missing_bar.png"));

  auto list = findWidgetAs<ListView>(root.get(), "sv_chat2");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->getItemCount(), 1u);
  auto pages = findWidgetAs<PageView>(root.get(), "normal_rooms");
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->getPageCount(), 2u);
  // Pages count from 0, so the layout opens on the second of its two pages.
  EXPECT_EQ(pages->getCurPageIndex(), 1u);
}

TEST_F(LayoutLoaderTest, LookupsAreScopedToASubtreeAndTheFirstMatchWins) {
  auto root = LayoutLoader::loadFile("seats.json");
  ASSERT_TRUE(root);
  auto seat1 = findWidget(root.get(), "imgheadbg1");
  auto seat2 = findWidget(root.get(), "imgheadbg2");
  // Both are dereferenced or used as a scope below, so the test stops here if either is missing.
  ASSERT_TRUE(seat1 && seat2);
  EXPECT_EQ(findWidget(seat1.get(), "imghead")->getTag(), 11);
  // Both seats contain a widget named "imghead"; the tags 11 and 22 tell which one a lookup
  // returned. Screens can therefore reuse names per seat as long as they search from the seat.
  EXPECT_EQ(findWidget(seat2.get(), "imghead")->getTag(), 22);
  EXPECT_EQ(findWidget(root.get(), "imghead")->getTag(), 11);  // drawing order, depth first
  EXPECT_EQ(findWidget(seat1.get(), "imgheadbg1"), seat1);      // the scope itself counts

  // Inside list items and pages too, and a name that is not there gives null.
  auto page1 = findWidget(root.get(), "page1");
  ASSERT_TRUE(page1);
  EXPECT_EQ(findWidget(page1.get(), "btn_room0")->getParent(), page1.get());
  EXPECT_TRUE(findWidget(root.get(), "chatText"));
  // The name does exist elsewhere under the root, so null here shows that the search does not
  // leave the subtree.
  EXPECT_FALSE(findWidget(seat2.get(), "imgTrustee"));
  // A null scope is allowed and finds nothing.
  EXPECT_FALSE(findWidget(nullptr, "imghead"));
  EXPECT_FALSE(findWidgetAs<Button>(root.get(), "imghead"));  // found, but not a button
}

TEST_F(LayoutLoaderTest, BadLayoutsAreReportedWithTheirPlaceAndGiveNothing) {
  struct Case {
    const char* json;
    const char* expected;  // part of the message
  };
  // Each row breaks one rule, and the expected text is a fragment, so the rest of a message may
  // change freely. Errors in nested widgets name their place: the misspelt type in the first child
  // gives root/children[0], counted from 0, followed by the widget's name. Range errors share the
  // wording of type errors: 300 is an integer, yet opacity reports "must be an integer". The
  // colour row goes just one past 255.
  const Case cases[] = {
      {"{\"root\": {\"type\": \"Panel\",", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {"{\"version\": 2, \"root\": {\"type\": \"Panel\"}}", "\"version\" must be 1"},
      {"{\"atlases\": \"img.plist\", \"root\": {\"type\": \"Panel\"}}", "\"atlases\""},
      {"{\"version\": 1}", "no \"root\""},
      {"{\"root\": {\"name\": \"x\"}}", "no \"type\""},
      {"{\"root\": {\"type\": \"Panel\", \"children\": [{\"type\": \"Buton\", \"name\": \"b\"}]}}",
       "root/children[0] (\"b\"): unknown widget type \"Buton\""},
      {"{\"root\": {\"type\": \"Panel\", \"position\": [1]}}", "\"position\" must be an array of 2"},
      {"{\"root\": {\"type\": \"Panel\", \"size\": [10, -1]}}", "\"size\" must not be negative"},
      {"{\"root\": {\"type\": \"Panel\", \"tag\": \"7\"}}", "\"tag\" must be an integer"},
      {"{\"root\": {\"type\": \"Panel\", \"opacity\": 300}}", "\"opacity\" must be an integer"},
      {"{\"root\": {\"type\": \"Panel\", \"color\": [255, 0, 256]}}", "\"color\""},
      {"{\"root\": {\"type\": \"ImageView\", \"image\": \"a.png\"}}", "\"image\" must be an image"},
      {"{\"root\": {\"type\": \"Label\", \"hAlign\": \"middle\"}}", "\"hAlign\" must be one of"},
      {"{\"root\": {\"type\": \"LoadingBar\"}}", "needs \"image\""},
      {"{\"root\": {\"type\": \"Panel\", \"children\": {}}}", "\"children\" must be an array"},
  };
  for (const Case& c : cases) {
    // Prints the layout text with a failure, since all rows share the same checks.
    SCOPED_TRACE(c.json);
    // A new capture in each pass keeps the line count below to this one layout.
    LogCapture log;
    std::string error;
    EXPECT_FALSE(LayoutLoader::loadString(c.json, "bad.json", &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Exactly one line: an error deep in the tree must not be logged again on the way up. It is an
    // ASSERT because the next check reads lines()[0].
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("layout \"bad.json\" not loaded"), std::string::npos);
  }
}

TEST_F(LayoutLoaderTest, MissingFileAndUnknownMembersAreLogged) {
  LogCapture log;
  EXPECT_FALSE(LayoutLoader::loadFile("no_such_layout.json"));
  EXPECT_TRUE(log.contains("no_such_layout.json"));

  // Forgets the missing file's message, so the next check sees just what loading typo.json logs.
  log.clear();
  // The error argument is optional; without it, problems can still be seen in the log.
  auto root = LayoutLoader::loadString(
      "{\"root\": {\"type\": \"Panel\", \"name\": \"p\", \"colour\": [1, 2, 3]}}", "typo.json");
  EXPECT_TRUE(root);  // an unknown member does not stop the file
  EXPECT_TRUE(log.contains("unknown member \"colour\""));
}

}  // namespace
}  // namespace engine::ui
