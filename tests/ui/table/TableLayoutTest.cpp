// Where things stand on the classic table, measured on the real scene: the opponents'
// counts on their badges, the tips and toasts clear of the own clock and buttons, the own
// bid tip beside (not between) the grab buttons, the end of a hand with both revealed
// hands, the result plates and the ready offer that waits until the result is cleared,
// empty seats without name plates, and the announcement strip that is up only while a
// text runs on it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ScriptedTable.h"
#include "database/CGameConfigFlags.h"
#include "database/CSystemMsgManager.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "dialogs/DialogTags.h"

namespace table_test {
namespace {

using Cards = std::vector<uint8_t>;
using engine::Rect;

// The design-space box of every card in a view; empty without cards.
Rect CardsBox(const UIPoker* view) {
  Rect box;
  bool first = true;
  for (const tagMyNode& card : view->cards()) {
    const Rect r = card.background->getWorldBoundingBox();
    box = first ? r : box.unionWithRect(r);
    first = false;
  }
  return box;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ") - (" +
         std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
}

bool OnScreen(const Rect& r) {
  return r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= 800 && r.getMaxY() <= 480;
}

engine::Node* FindNamed(engine::Node* node, const std::string& name) {
  if (node == nullptr) return nullptr;
  if (node->getName() == name) return node;
  for (const auto& child : node->getChildren()) {
    if (engine::Node* found = FindNamed(child.get(), name)) return found;
  }
  return nullptr;
}

CMD_GF_Message Announcement(const std::string& text) {
  CMD_GF_Message m{};
  std::memcpy(m.szContent, text.data(), std::min(text.size(), sizeof(m.szContent) - 1));
  m.wLength = static_cast<uint16_t>(text.size());
  return m;
}

class TableLayout : public ScriptedTable {
 protected:
  Rect Box(const std::string& name) const {
    engine::ui::Widget* w = Table()->widget(name);
    return w ? w->getWorldBoundingBox() : Rect();
  }
  // `name` is shown and meets none of `others` that are shown.
  void ExpectClear(const std::string& name, const std::vector<std::string>& others) const {
    ASSERT_TRUE(Shown(name)) << name;
    for (const std::string& other : others) {
      if (!Shown(other)) continue;
      EXPECT_FALSE(Box(name).intersectsRect(Box(other)))
          << name << " " << Describe(Box(name)) << " covers " << other << " "
          << Describe(Box(other));
    }
  }
  // The top bar's pieces stand apart: the gold's button, the wildcard card's place, the
  // clock, the wheel, the bottom cards, trustee and exit.
  void ExpectTopBarApart() {
    StepGameTime(5.1f);  // "btnexit" comes 5 s after entering
    ASSERT_TRUE(Shown("lab_time") && Shown("btn_turntable"));
    ExpectClear("lab_time", {"btn_getchips", "btn_turntable", "lzCard", "img_bottomslot"});
    ExpectClear("btn_turntable",
                {"btn_getchips", "lzCard", "img_bottomslot", "btntrust", "btnexit"});
    if (Shown("lzCard")) ExpectClear("lzCard", {"btn_getchips"});
  }
  std::string FaceOf(int seat) const {
    engine::ui::Widget* head = Table()->widget("imgheadbg" + std::to_string(seat));
    auto face = head ? engine::ui::findWidgetAs<engine::ui::ImageView>(head, "imghead") : nullptr;
    return face ? face->getImage().getName() : std::string();
  }
};

class WildcardTableLayout : public TableLayout {
 protected:
  std::shared_ptr<engine::SceneNode> NewTableScene() const override { return LazaScene::scene(); }
};

TEST_F(TableLayout, TheTopBarsPiecesStandApart) {
  Resume(STATUS_PLAYING, 1);
  ExpectTopBarApart();
}

TEST_F(WildcardTableLayout, TheTopBarsPiecesStandApart) {
  Table()->widget("lzCard")->setVisible(true);  // where the reveal leaves the wildcard card
  ExpectTopBarApart();
  Screenshot("table_top_bar_wildcard.png");
}

TEST_F(TableLayout, TheOpponentsCountsStandOnAPlainBadgeLargeEnoughToRead) {
  SetHand(1, {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D,
              0x21, 0x22, 0x23, 0x24, 0x25});
  SetHand(2, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,
              0x26, 0x27, 0x28, 0x29});
  Resume(STATUS_PLAYING, 1);
  EXPECT_EQ(TextOf("leftnum1"), "18");
  EXPECT_EQ(TextOf("leftnum2"), "17");
  for (int seat : {1, 2}) {
    SCOPED_TRACE(seat);
    const std::string s = std::to_string(seat);
    auto* count = dynamic_cast<engine::ui::Text*>(Table()->widget("leftnum" + s));
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(Shown("leftbadge" + s)) << "the count has its own badge";
    EXPECT_EQ(count->getParent(), Table()->widget("leftbadge" + s));
    const Rect badge = Box("leftbadge" + s);
    EXPECT_GE(badge.size.width, 40);
    EXPECT_GE(badge.size.height, 28);
    EXPECT_GE(count->getFontSize(), 24);
    const Rect digits = count->getWorldBoundingBox();
    EXPECT_TRUE(badge.containsPoint(digits.origin) &&
                badge.containsPoint({digits.getMaxX(), digits.getMaxY()}))
        << "two digits fit on the badge: " << Describe(digits) << " in " << Describe(badge);
    EXPECT_TRUE(OnScreen(badge));
  }
  Screenshot("table_counters.png");
}

TEST_F(TableLayout, TipsAndToastsDuringTheOwnTurnCoverNeitherTheClockNorTheButtons) {
  StepGameTime(5.1f);  // "btnexit" comes 5 s after entering
  const std::vector<std::string> turnControls = {"imgtimer_0", "btn_pass", "btn_play",
                                                 "btn_help"};
  Resume(STATUS_PLAYING, 1);
  ArrivePlay(1, 0, {0x4F});  // nothing in the own hand beats the big joker
  ASSERT_TRUE(Shown("btn_play") && Shown("imgtimer_0"));
  ExpectClear("imgnobig", turnControls);

  ArrivePass(2, 0, true);  // the own lead: two cards of no type are refused
  Table()->handView()->unSelectAllCard();
  Table()->handView()->setSelectedCard(Cards{0x0D, 0x03}.data(), 2);
  driver.tap("btn_play");
  ExpectClear("imgnoreasonable", turnControls);
  Screenshot("table_tip_own_turn.png");

  ASSERT_TRUE(Shown("btnexit"));
  driver.tap("btnexit");
  ASSERT_FALSE(ToastText().empty()) << "leaving during a hand is refused with a toast";
  engine::Node* strip = FindNamed(Dialog(dialog::kTagMessageLayer), "PanelExit1");
  ASSERT_NE(strip, nullptr);
  const Rect toast = strip->getWorldBoundingBox();
  for (const std::string& control : turnControls) {
    EXPECT_FALSE(toast.intersectsRect(Box(control)))
        << "the toast " << Describe(toast) << " covers " << control << " " << Describe(Box(control));
  }
  EXPECT_TRUE(OnScreen(toast));
  Screenshot("table_toast_own_turn.png");
}

TEST_F(TableLayout, TheOwnBidTipStandsClearOfTheGrabButtonsAndTheClock) {
  Model().m_bCallState[0] = 1;  // the own player called
  Model().m_bCallState[1] = 3;  // the next one grabbed
  Resume(STATUS_DOUBLE_SCORE, 0);
  ASSERT_TRUE(Shown("btn_grab_0") && Shown("btn_grab_1"));
  ExpectClear("imgcall0", {"btn_grab_0", "btn_grab_1", "imgtimer_0"});
  ExpectClear("imgcall1", {"btn_grab_0", "btn_grab_1", "imgtimer_0"});
  Screenshot("table_grab_buttons.png");
}

TEST_F(TableLayout, TheEndOfAHandKeepsEveryPieceApartAndReadyIsOfferedOnceTheTableIsClear) {
  CLandlordGame* game = CLandlordGame::Game();
  for (uint16_t chair = 0; chair < 3; ++chair) {
    game->GamePlayerInfo(kTable, chair)->wFaceID = static_cast<uint16_t>(3 + chair * 4);
  }
  const Cards ownLast = {0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x01};
  SetHand(0, ownLast);
  SetHand(1, {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D,
              0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27});
  SetHand(2, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,
              0x28, 0x29, 0x2A, 0x2B});
  Resume(STATUS_PLAYING, 0, 1);
  Model().m_bShowCards = 1;  // the landlord played with the open hand
  Model().m_wMultiple = 6;
  ArrivePlay(0, 1, ownLast);  // the own player goes out

  CMD_S_GameEnd end{};
  end.bCardCount[1] = 20;
  end.bCardCount[2] = 17;
  end.lGameScore[0] = 30;
  end.lGameScore[1] = -60;
  end.lGameScore[2] = 30;
  Model().m_GameEnd = end;
  game->m_bGameStatus = STATUS_FREE;
  CGameConfigFlags::getInstance()->setShowScore(true);
  CSystemMsgManager::getInstance()->PushMsg(Announcement("祝您好运连连"));  // runs meanwhile
  Post(EN_NOTIFY_GAME_END);
  // The server seats the player again at once; the ready offer follows from that.
  tagUserData* me = game->MeGameInfo();
  me->cbUserStatus = US_SIT;
  Post(EN_NOTIFY_USER_SIT, 0, me);

  float elapsed = 0;
  for (; elapsed < 5 && !Shown("panel_endscore0"); elapsed += 0.1f) StepGameTime(0.1f);
  ASSERT_TRUE(Shown("panel_endscore0")) << "the result plates show";
  StepGameTime(0.3f);
  elapsed += 0.3f;

  const Rect left = CardsBox(Table()->playedView(2));
  const Rect right = CardsBox(Table()->playedView(1));
  const Rect own = CardsBox(Table()->playedView(0));
  ASSERT_EQ(Table()->playedView(1)->getCardCount(), 20u);
  ASSERT_EQ(Table()->playedView(2)->getCardCount(), 17u);
  ASSERT_EQ(Table()->playedView(0)->getCardCount(), ownLast.size());
  struct Piece {
    std::string name;
    Rect box;
  };
  std::vector<Piece> pieces = {{"left hand", left}, {"right hand", right}, {"own last play", own}};
  for (int seat = 0; seat < 3; ++seat) {
    const std::string plate = "panel_endscore" + std::to_string(seat);
    ASSERT_TRUE(Shown(plate));
    pieces.push_back({plate, Box(plate)});
  }
  ASSERT_TRUE(Shown("panel_hourse"));
  pieces.push_back({"announcement strip", Box("panel_hourse")});
  for (size_t a = 0; a < pieces.size(); ++a) {
    EXPECT_TRUE(OnScreen(pieces[a].box)) << pieces[a].name << " " << Describe(pieces[a].box);
    for (size_t b = a + 1; b < pieces.size(); ++b) {
      EXPECT_FALSE(pieces[a].box.intersectsRect(pieces[b].box))
          << pieces[a].name << " " << Describe(pieces[a].box) << " meets " << pieces[b].name
          << " " << Describe(pieces[b].box);
    }
  }
  EXPECT_FALSE(Shown("imgcardbg1") || Shown("imgcardbg2"))
      << "the open hand's panel does not lie on the revealed cards";
  for (int seat = 0; seat < 3; ++seat) {  // the own chair is 0: seat and chair agree
    EXPECT_EQ(FaceOf(seat), "common/userface/" + std::to_string(3 + seat * 4) + ".png")
        << "seat " << seat << " keeps its own face after the hand";
  }
  Screenshot("table_end_revealed.png");

  // Up to the clean-up 6 s after the end the player reads the result: no ready countdown.
  StepGameTime(5.6f - elapsed);
  EXPECT_FALSE(Shown("btnready"));
  EXPECT_FALSE(Table()->isCountdownRunning());
  StepGameTime(0.6f);
  ASSERT_TRUE(Shown("btnready")) << "ready is offered once the table is cleared";
  EXPECT_TRUE(Table()->isCountdownRunning());
  EXPECT_EQ(TextOf("timenum_0"), "10");
  for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(Table()->playedView(seat)->getCardCount(), 0u);
  EXPECT_EQ(TextOf("imgnum_portion"), "1") << "the finished hand's multiple is gone";
  ExpectClear("imgtimer_0", {"btnready"});
  Screenshot("table_ready_offer.png");

  StepGameTime(9.5f);
  EXPECT_FALSE(Sent(8, 4));
  StepGameTime(0.7f);
  EXPECT_TRUE(Sent(8, 4)) << "a player who never readies still leaves after the countdown";
}

TEST_F(TableLayout, AnEmptySeatShowsNoNamePlateAndTheOthersAreWholeOnScreen) {
  Resume(STATUS_PLAYING, 1);
  tagUserData* gone = CLandlordGame::Game()->GamePlayerInfo(kTable, 2);
  ASSERT_NE(gone, nullptr);
  gone->wTableID = 0xFFFF;
  gone->wChairID = 0xFFFF;
  gone->cbUserStatus = US_FREE;
  Post(EN_NOTIFY_USER_STANDUP, 0, gone);
  EXPECT_FALSE(Shown("imgheadbg2"));
  EXPECT_FALSE(Shown("nameplate2")) << "no bare plate on an empty seat";
  for (int seat : {0, 1}) {
    const std::string plate = "nameplate" + std::to_string(seat);
    ASSERT_TRUE(Shown(plate));
    EXPECT_TRUE(OnScreen(Box(plate))) << plate << " " << Describe(Box(plate));
  }
}

TEST_F(TableLayout, TheAnnouncementStripIsUpOnlyWhileATextRunsOnIt) {
  CGameConfigFlags::getInstance()->setShowScore(true);
  CSystemMsgManager* queue = CSystemMsgManager::getInstance();
  queue->PushMsg(Announcement(""));
  EXPECT_FALSE(Shown("panel_hourse")) << "an empty text shows no strip";
  EXPECT_EQ(queue->GetMsgQueueSize(), 0u);

  queue->PushMsg(Announcement("欢迎"));
  ASSERT_TRUE(Shown("panel_hourse"));
  constexpr float kFrame = 1.0f / 60;
  int frames = 0;
  while (TextOf("labhourse") == "欢迎" && frames < 60 * 30) {
    StepGameTime(kFrame);
    ++frames;
  }
  ASSERT_EQ(TextOf("labhourse"), "") << "the text has run through";
  StepGameTime(kFrame);
  EXPECT_FALSE(Shown("panel_hourse")) << "the strip leaves with its text";
}

// Against the real server: the users of the room that sit at no table are no error of
// this table's seats.
class ClassicTableLog : public TableTest {};

TEST_F(ClassicTableLog, UsersWithoutATableAreNoSeatErrors) {
  engine::LogCapture log;
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  StepGameTime(1.0f);
  EXPECT_FALSE(log.contains("showUserAvatarByStation"));
}

}  // namespace
}  // namespace table_test
