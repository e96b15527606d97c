/*
 * Checks the card view from dealing to touch: where cards are placed, which pictures they get, how
 * wildcards are marked and how taps and sweeps change the selection. Most tests deal a hand with
 * makeHand, act on it through the touch driver, step time so that moves can run, and then read
 * positions and flags from cards(). Flags change at the touch itself, while positions follow only
 * as time is stepped, so position checks come after a step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../engine_ui/UiTestFixture.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/ui/UiTestDriver.h"
#include "game/PokerLayout.h"
#include "game/UIPoker.h"

namespace {

using engine::Vec2;
using engine::ui::UiTestDriver;

class UIPokerTest : public engine::ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The poker fixtures are a second place to look, after the packaged resources.
    engine::FileUtils::getInstance()->setSearchPaths(
        {std::string(DDZ_SOURCE_DIR) + "/Resources/",
         std::string(DDZ_SOURCE_DIR) + "/tests/fixtures/poker/"});
    scene_ = runScene();
  }

  // Deals cards in groups of four colours: card 5 gets colour 1 and value 1. Values must stay
  // below 13, so 52 is the largest usable count, and 0 gives an empty hand to fill by other means.
  // Centring is off while dealing and is turned on once the hand is complete. A failed creation
  // returns null, so callers assert on the result where they need it.
  std::shared_ptr<UIPoker> makeHand(int count, const char* config = "game/card.xml") {
    auto view = UIPoker::create("game/card.plist", "game/card.png", config);
    EXPECT_TRUE(view);
    if (!view) return nullptr;
    view->setAutoCenter(false);
    for (int i = 0; i < count; ++i)
      view->AddPoker(static_cast<uint8_t>(i % 4), static_cast<uint8_t>(i / 4), PK_FLAG_NORMAL);
    view->setAutoCenter(true);
    view->enableTouch(true);
    scene_->addChild(view);
    return view;
  }

  static Vec2 pos(const UIPoker& v, size_t i) { return v.cards()[i].background->getPosition(); }
  // A point on the part of card i that is not covered by card i + 1, low on the card.
  static Vec2 visiblePartOf(const UIPoker& v, size_t i) { return pos(v, i) + Vec2(-30, -50); }
  // Returns indices in ascending order, whatever order the cards were selected in, so results
  // compare directly with a sorted list.
  static std::vector<size_t> selected(const UIPoker& v) {
    std::vector<size_t> out;
    for (size_t i = 0; i < v.cards().size(); ++i)
      if (v.cards()[i].has(PK_FLAG_SELECTED)) out.push_back(i);
    return out;
  }

  std::shared_ptr<engine::SceneNode> scene_;
  UiTestDriver driver_;
};

TEST_F(UIPokerTest, CentredAndRowLayoutsPlaceCardsAtTheHandPositions) {
  struct Case {
    int count;
    int interval;
    float x0, x1;
  };
  // At the usual interval of 45, 17 cards would span 104 + 45 * 16 = 824 points, more than the 800
  // of the window. At 43 they span 792. Ten cards keep 45, and a single card stands at the middle,
  // 400.
  for (const Case& c : {Case{17, 43, 51, 94}, Case{20, 36, 53, 89}, Case{10, 45, 192, 237},
                        Case{1, 45, 400, 0}}) {
    SCOPED_TRACE(c.count);
    auto view = makeHand(c.count);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->getCardCount(), static_cast<size_t>(c.count));
    EXPECT_EQ(view->interval(), c.interval);
    EXPECT_EQ(pos(*view, 0), Vec2(c.x0, 110));
    if (c.count > 1) {
      EXPECT_EQ(pos(*view, 1), Vec2(c.x1, 110));
    }
    const engine::Rect box = view->rect();
    EXPECT_FLOAT_EQ(box.size.width, 104.0f + c.interval * (c.count - 1));
    // The index equal to the count is one past the last card and gives an empty rectangle.
    EXPECT_EQ(view->rect(c.count), engine::Rect());
    view->removeFromParent();
  }
  // The computed start is 192.5, yet the first of ten cards stands at 192: the half point is
  // dropped on placing.
  EXPECT_EQ(PokerLayout::standardRow(10, true, 45).startX, 192.5f);

  // Rows of 20: the 21st card opens a second row 45 points lower at the left start.
  auto rows = makeHand(0);
  rows->setWidthNum(20);
  rows->setAutoCenter(false);
  for (int i = 0; i < 21; ++i) rows->AddPoker(static_cast<uint8_t>(i % 4), static_cast<uint8_t>(i % 13), 1);
  // Fixed rows keep the interval of 45 even when they run past the window; card 19 lands at x =
  // 905.
  EXPECT_EQ(pos(*rows, 19), Vec2(50 + 45 * 19, 110));
  EXPECT_EQ(pos(*rows, 20), Vec2(50, 65));
  rows->setSelectedCard(std::vector<tagPoker>{{0, 0}});
  // Selecting by call lifts the card by 10 here, with no time stepped, unlike the timed lift of 20
  // after a tap.
  EXPECT_EQ(pos(*rows, 0), Vec2(50, 120));
}

TEST_F(UIPokerTest, RejectsWhatIsNotACardAndBuildsFacesByKind) {
  auto view = makeHand(0);
  // The two-number form counts values from 0, so 13 is too high for an ordinary colour. The byte
  // form counts from 1, so 0x00 names no card.
  view->AddPoker(4, 12, 1);
  view->AddPoker(5, 0, 1);
  view->AddPoker(0, 13, 1);
  view->AddPoker(static_cast<uint8_t>(0x00), 1u);
  EXPECT_EQ(view->getCardCount(), 0u);

  view->AddPoker(static_cast<uint8_t>(0x4E), PK_FLAG_NORMAL);  // small joker
  view->AddPoker(static_cast<uint8_t>(0x31), PK_FLAG_NORMAL | PK_FLAG_LANDLORD);  // ace, black
  ASSERT_EQ(view->getCardCount(), 2u);
  const tagMyNode& joker = view->cards()[0];
  EXPECT_EQ(joker.poker().toByte(), 0x4E);
  EXPECT_TRUE(joker.rank && joker.smallSuit);
  // A joker has the corner pictures but no large suit.
  EXPECT_FALSE(joker.bigSuit);
  const tagMyNode& ace = view->cards()[1];
  auto* frames = engine::SpriteFrameCache::getInstance();
  EXPECT_EQ(ace.rank->getFrame().rect, frames->findFrame("b1.png")->rect);
  // The suit frame is numbered by colour: 0x31 is colour 3 and so uses c3.png.
  EXPECT_EQ(ace.bigSuit->getFrame().rect, frames->findFrame("c3.png")->rect);
  EXPECT_FALSE(ace.laiziMark->isVisible());
  EXPECT_EQ(view->getCardByValue(0x31).background, ace.background);
  // A card that is not in the view comes back as a record with colour 15, so callers can tell it
  // from a real one.
  EXPECT_EQ(view->getCardByValue(0x21).color, 15);
  // The landlord flag is the card's only visible z-2 child.
  int flags = 0;
  for (const auto& c : ace.background->getChildren())
    if (c->getLocalZOrder() == 2 && c->isVisible()) ++flags;
  EXPECT_EQ(flags, 1);
}

TEST_F(UIPokerTest, WildcardRankAndSubstituteListsMarkCards) {
  auto view = makeHand(0);
  view->AddLaiZi(static_cast<uint8_t>(0x07));  // rank 7 is wild, whatever the colour
  // Colour 2 still matches the wildcard given as colour 0, because only the rank is compared.
  view->AddPoker(static_cast<uint8_t>(0x27), 1u);
  view->AddPoker(static_cast<uint8_t>(0x18), 1u);
  const tagMyNode& wild = view->cards()[0];
  EXPECT_TRUE(wild.has(PK_FLAG_LAIZI));
  EXPECT_TRUE(wild.laiziMark->isVisible());
  // A wildcard loses its small suit, and its rank comes from a separate picture instead of the
  // shared atlas.
  EXPECT_FALSE(wild.smallSuit);
  EXPECT_EQ(wild.rank->getTexture(), engine::TextureCache::getInstance()->getTexture("game/card/h7.png"));
  int visibleMarks = 0;
  for (const auto& c : wild.background->getChildren())
    if (c->getLocalZOrder() == 1 && c->isVisible()) ++visibleMarks;
  EXPECT_EQ(visibleMarks, 2);
  EXPECT_FALSE(view->cards()[1].has(PK_FLAG_LAIZI));

  // A second wildcard rank re-marks the shown cards; removing both clears the marks.
  view->AddLaiZi(static_cast<uint8_t>(0x38));
  // This card was dealt before its rank became wild, so the mark can only come from re-marking the
  // cards already shown.
  EXPECT_TRUE(view->cards()[1].has(PK_FLAG_LAIZI));
  EXPECT_TRUE(view->cards()[1].laiziMark->isVisible());
  view->ClearLaiZi();
  EXPECT_FALSE(view->cards()[0].has(PK_FLAG_LAIZI));
  EXPECT_FALSE(view->cards()[0].laiziMark->isVisible());

  // Played cards: one five was a wildcard standing in; the natural five of colour 1 is real.
  auto played = makeHand(0);
  played->AddTmpLzList(0x05);
  played->AddTmpEquelList(0x15);
  played->AddPoker(static_cast<uint8_t>(0x15), PK_FLAG_NORMAL | PK_FLAG_PLAY_CENTRED);
  played->AddPoker(static_cast<uint8_t>(0x35), PK_FLAG_NORMAL | PK_FLAG_PLAY_CENTRED);
  played->AddPoker(static_cast<uint8_t>(0x25), PK_FLAG_NORMAL | PK_FLAG_PLAY_CENTRED);
  ASSERT_EQ(played->getCardCount(), 3u);
  EXPECT_FALSE(played->cards()[0].has(PK_FLAG_LAIZI));
  // 0x15 is listed as natural and is skipped, so 0x35 takes the one substitute entry. That uses
  // the entry up, and 0x25 stays an ordinary five.
  EXPECT_TRUE(played->cards()[1].has(PK_FLAG_LAIZI));
  EXPECT_FALSE(played->cards()[1].smallSuit);
  EXPECT_FALSE(played->cards()[2].has(PK_FLAG_LAIZI));
}

TEST_F(UIPokerTest, PlayedCardsSlideIntoTheirLayoutInTheViewsOwnSpace) {
  struct Case {
    uint32_t flag;
    std::vector<float> xs;
    Vec2 start;
  };
  // Three cards at steps of 45 run right from 0, run left from 0, or spread around 0 from -45 to
  // 45. Only the centred ones start lower, at y = -100.
  for (const Case& c : {Case{PK_FLAG_PLAY_RIGHTWARD, {0, 45, 90}, {0, 0}},
                        Case{PK_FLAG_PLAY_LEFTWARD, {0, -45, -90}, {0, 0}},
                        Case{PK_FLAG_PLAY_CENTRED, {-45, 0, 45}, {0, -100}}}) {
    SCOPED_TRACE(c.flag);
    auto view = makeHand(0);
    view->enableTouch(false);
    view->setScale(0.5f);
    view->setPosition(300, 200);  // the cards' targets do not depend on where the view sits
    for (uint8_t b : {0x03, 0x14, 0x25}) view->AddPoker(b, PK_FLAG_NORMAL | c.flag);
    // No time has passed yet, so the cards still lie together at the start point.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pos(*view, i), c.start);
    driver_.step(0.3f);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pos(*view, i), Vec2(c.xs[i], 0)) << i;
    if (c.flag == PK_FLAG_PLAY_LEFTWARD) {
      // Laid out leftward, the first card is the rightmost and must be drawn above the later ones.
      EXPECT_GT(view->cards()[0].background->getLocalZOrder(),
                view->cards()[2].background->getLocalZOrder());
    }
    view->removeFromParent();
  }
}

TEST_F(UIPokerTest, TapAndSweepToggleTheTopmostCardsAndTheListenerSeesOnlyGrowth) {
  auto view = makeHand(10);
  int calls = 0;
  view->addTouchEventListener([&](UIPoker* v, engine::ui::TouchEventType t) {
    EXPECT_EQ(v, view.get());
    EXPECT_EQ(t, engine::ui::TouchEventType::Ended);
    ++calls;
  });

  // The point lies in the boxes of cards 2 and 3; card 3 is on top and alone toggles.
  driver_.tapAt(visiblePartOf(*view, 3));
  // A card is 104 wide and its neighbour is 45 away. The point is 30 left of card 3's centre and
  // so 15 right of card 2's, inside both boxes.
  EXPECT_EQ(selected(*view), std::vector<size_t>{3});
  EXPECT_EQ(calls, 1);
  driver_.step(0.2f);  // the raise of action type 1
  // The raise of 20 takes the card from y = 110 to 130.
  EXPECT_EQ(pos(*view, 3), Vec2(pos(*view, 2).x + 45, 130));
  driver_.tapAt(visiblePartOf(*view, 3));
  driver_.step(0.2f);
  EXPECT_TRUE(selected(*view).empty());
  EXPECT_EQ(calls, 1);  // the count went down

  // Sweep right starting on card 5 where it overlaps card 4's right edge: 4 stays down.
  driver_.sweep({visiblePartOf(*view, 5), visiblePartOf(*view, 7)});
  driver_.step(0.2f);
  // The sweep begins at a point that also lies in card 4's box, but only the topmost card there
  // counts.
  EXPECT_EQ(selected(*view), (std::vector<size_t>{5, 6, 7}));
  EXPECT_EQ(calls, 2);
  for (const auto& c : view->cards()) EXPECT_FALSE(c.has(PK_FLAG_SWEPT));

  // Right to left over 6..2: every swept card toggles, 5..7 go down and 2..4 go up.
  driver_.sweep({visiblePartOf(*view, 7) + Vec2(0, 5), visiblePartOf(*view, 2)});
  driver_.step(0.2f);
  EXPECT_EQ(selected(*view), (std::vector<size_t>{2, 3, 4}));
  EXPECT_EQ(calls, 2);  // three up, three down: no growth

  // While the finger is down the swept cards are grey.
  driver_.touchDown(visiblePartOf(*view, 6));
  driver_.touchMove(visiblePartOf(*view, 8));
  // Card 7 lies between the two touch points and is swept although no move stops on it.
  EXPECT_TRUE(view->cards()[7].has(PK_FLAG_SWEPT));
  EXPECT_EQ(view->cards()[7].rank->getColor(), (engine::Color3B{128, 128, 128}));
  EXPECT_FALSE(view->cards()[5].has(PK_FLAG_SWEPT));
  driver_.touchUp(visiblePartOf(*view, 8));
  EXPECT_EQ(view->cards()[7].rank->getColor(), engine::Color3B::white());
  // Cards 6 to 8 toggle on release and join 2 to 4, so the count grows from 3 to 6 and the
  // listener runs again.
  EXPECT_EQ(selected(*view), (std::vector<size_t>{2, 3, 4, 6, 7, 8}));
  EXPECT_EQ(calls, 3);

  // Touch off: nothing is claimed or toggled.
  view->enableTouch(false);
  driver_.tapAt(visiblePartOf(*view, 0));
  EXPECT_EQ(view->getSelectedCardCnt(), 6);
}

TEST_F(UIPokerTest, DoubleTapBesideTheCardsClearsOnlyInsideTheWindow) {
  struct Case {
    uint32_t gapMs;
    bool clears;
  };
  // The gaps pin down the window: 30 ms is too short, 51 to 299 ms clear the selection, and 300 ms
  // is already too long.
  for (const Case& c : {Case{30, false}, Case{51, true}, Case{200, true}, Case{299, true},
                        Case{300, false}}) {
    SCOPED_TRACE(c.gapMs);
    auto view = makeHand(5);
    uint32_t now = 1000;
    // The clock reads the local variable by reference, so changing it sets the gap between taps
    // exactly, without waiting.
    view->setClock([&] { return now; });
    view->setSelectedCard(std::vector<tagPoker>{{0, 0}, {1, 0}});
    driver_.tapAt(Vec2(400, 400));
    now += c.gapMs;
    driver_.tapAt(Vec2(400, 400));
    EXPECT_EQ(view->getSelectedCardCnt(), c.clears ? 0 : 2);
    view->removeFromParent();
  }
}

TEST_F(UIPokerTest, SequencedMovesStartOneByOneFromTheSweepsEnd) {
  auto view = makeHand(8, "card_seq.xml");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->actionType(), 2);
  // Right to left over cards 6..2: the rightmost card moves first.
  driver_.sweep({visiblePartOf(*view, 6), visiblePartOf(*view, 2)});
  EXPECT_EQ(selected(*view), (std::vector<size_t>{2, 3, 4, 5, 6}));
  // The five cards are selected at once, but each move waits in a queue until time is stepped.
  EXPECT_EQ(view->pendingMoveCount(), 5u);
  auto moving = [&] {
    std::vector<size_t> out;
    for (size_t i = 0; i < view->getCardCount(); ++i)
      if (view->cards()[i].background->getNumberOfRunningActions()) out.push_back(i);
    return out;
  };
  EXPECT_TRUE(moving().empty());
  driver_.step(1.0f / 60);
  // The first frame starts a single move, that of card 6, where the sweep began.
  EXPECT_EQ(moving(), std::vector<size_t>{6});
  driver_.step(0.05f);
  // Another 0.05 s lets card 5 start while card 6 is still moving, so the moves overlap.
  EXPECT_EQ(moving(), (std::vector<size_t>{5, 6}));
  driver_.step(1.0f);
  EXPECT_EQ(view->pendingMoveCount(), 0u);
  for (size_t i = 2; i <= 6; ++i) EXPECT_FLOAT_EQ(pos(*view, i).y, 130.0f) << i;

  // Cards removed while their moves wait leave nothing behind to run.
  driver_.sweep({visiblePartOf(*view, 1), visiblePartOf(*view, 3)});
  EXPECT_GT(view->pendingMoveCount(), 0u);
  // The second sweep raised card 1 and lowered 2 and 3, leaving 1, 4, 5 and 6 selected. Deleting
  // those four while moves are waiting must drop the moves too, and 4 of the 8 cards remain.
  view->deleteSelectedPoker();
  EXPECT_EQ(view->pendingMoveCount(), 0u);
  driver_.step(0.5f);
  EXPECT_EQ(view->getCardCount(), 4u);
}

TEST_F(UIPokerTest, CreationNeedsNamesAndEverySetting) {
  EXPECT_FALSE(UIPoker::create("game/card.plist", "", "game/card.xml"));
  EXPECT_FALSE(UIPoker::create("game/card.plist", "game/card.png", ""));
  // A config that lacks a setting makes creation fail and return null, just as a missing file
  // does.
  EXPECT_FALSE(UIPoker::create("game/card.plist", "game/card.png", "card_no_seqspeed.xml"));
  EXPECT_FALSE(UIPoker::create("game/card.plist", "game/card.png", "no_such.xml"));
  auto bottom = UIPoker::create("game/card.plist", "game/card.png", "game/card_bottom.xml");
  ASSERT_TRUE(bottom);
  EXPECT_FALSE(bottom->m_autoTouch);
  // An interval of 110 is wider than the 104 of a card, so these cards do not overlap.
  EXPECT_EQ(bottom->interval(), 110);
  auto hand = UIPoker::create("game/card.plist", "game/card.png", "game/card.xml");
  ASSERT_TRUE(hand);
  EXPECT_TRUE(hand->m_autoTouch);
  EXPECT_FLOAT_EQ(hand->speed(), 0.1f);
  EXPECT_FLOAT_EQ(hand->sequenceDelay(), 0.03f);
  EXPECT_EQ(hand->raise(), 20);
}

TEST_F(UIPokerTest, ScreenshotOfTwentyCardsWithSomeSelected) {
  auto target = engine::RenderTarget::createOffscreen(800, 480);
  ASSERT_TRUE(target);
  engine::RenderTarget::setCurrent(target.get());
  auto bg = engine::ColorLayer::create(engine::Color4B{20, 90, 50, 255});
  scene_->addChild(bg, -1);
  auto view = UIPoker::create("game/card.plist", "game/card.png", "game/card.xml");
  ASSERT_TRUE(view);
  view->AddLaiZi(static_cast<uint8_t>(0x09));
  view->setAutoCenter(false);
  const uint8_t hand[] = {0x4F, 0x4E, 0x02, 0x12, 0x01, 0x31, 0x0D, 0x2D, 0x1C, 0x0B,
                          0x3A, 0x19, 0x08, 0x28, 0x07, 0x36, 0x05, 0x24, 0x13, 0x03};
  for (uint8_t b : hand) view->AddPoker(b, PK_FLAG_NORMAL | (b == 0x03 ? PK_FLAG_LANDLORD : 0u));
  view->setAutoCenter(true);
  view->enableTouch(true);
  scene_->addChild(view);
  // The sweep selects cards 4 to 7 and the tap adds card 12, which makes the 5 checked below.
  driver_.sweep({visiblePartOf(*view, 4), visiblePartOf(*view, 7)});
  driver_.tapAt(visiblePartOf(*view, 12));
  driver_.step(0.3f);
  ASSERT_EQ(view->getSelectedCardCnt(), 5);
  EXPECT_TRUE(driver_.saveScreenshot("uipoker_hand20.png"));
}

}  // namespace
