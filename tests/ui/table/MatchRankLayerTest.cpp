// The match rank layer over a match room's table, fed with real main-43 bodies through
// the room message handler: the sign-up states, the match-begins banner, the stage bar,
// the ranking, the result with its prizes, and leaving the room refused while the match
// runs. The scripted table stands in for the room; what the layer sends is caught.
#include <cstring>
#include <string>

#include "ScriptedTable.h"
#include "base/CGlobal.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/MatchData.h"
#include "engine/core/Director.h"
#include "engine/ui/DigitText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "match/MatchRankLayer.h"
#include "observer/CMsgNetInRoom.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/RoomRecvMessages.h"

namespace table_test {
namespace {

// One number links three records in SetUp: the room's wServerID, the current server id and the
// match's lServerID.
constexpr uint16_t kMatchRoom = 77;
constexpr uint32_t kMatchId = 5;

// Takes its argument by value because the conversion works in place. Name fields in the records
// are filled with GBK bytes, while the tests compare label texts with UTF-8 literals.
std::string Gbk(std::string utf8) {
  UTF8ToGBK(utf8);
  return utf8;
}

// Fixture for a table whose room has a match record. It builds on the scripted table, replaces
// that scene with one created after the match data is stored, and keeps hold of the rank layer
// found on it.
class MatchRankTable : public ScriptedTable {
 protected:
  void SetUp() override {
    ScriptedTable::SetUp();
    if (HasFatalFailure()) return;
    CMsgNetInRoom::StartReceive();  // the room handler applies the bodies posted here
    CLandlordGame* game = CLandlordGame::Game();
    tagGameServer room{};
    room.wSortID = 1000;
    room.wKindID = CLandlordGame::kKindClassic;
    room.wServerID = kMatchRoom;
    room.dwCellScore = 50;
    game->AppendGameServer(room);
    // The room, its match and the own nickname are all in place before the scene is replaced
    // below, because the base SetUp has already run a table that knew none of them.
    game->m_wCurServerID = kMatchRoom;
    CMD_GP_MatchRoomInfo match{};
    match.dwMatchID = kMatchId;
    match.lServerID = kMatchRoom;
    match.wMatchType = 1;
    match.wNeedPlayers = 6;
    const std::string name = Gbk("快速赛");
    // Copied without a terminator; the zero-initialised record supplies it.
    std::memcpy(match.szMatchName, name.data(), name.size());
    // Two rewards: the first entry's 5000 must appear in the sign-up text, the 300 of the second
    // must not.
    std::strcpy(match.szRewardTable, "1,1,5000;2,6,300");
    game->StoreMatchRoom(match);
    const std::string nick = Gbk("我自己");
    // The terminator is copied too, since this buffer outlives the test and may still hold a
    // longer name.
    std::memcpy(CGamePlayer::getInstance()->m_szNickName, nick.c_str(), nick.size() + 1);
    engine::Director::getInstance()->replaceScene(GameScene::scene());
    StepGameTime(0.2f);
    ASSERT_NE(Table(), nullptr);
    // The layer is looked up by type among the table's direct children, so the test needs no tag
    // or name for it.
    for (const auto& child : Table()->getChildren()) {
      if (auto layer = std::dynamic_pointer_cast<MatchRankLayer>(child)) layer_ = layer;
    }
    ASSERT_NE(layer_, nullptr) << "a match room's table carries the rank layer";
    // Drops whatever the new scene sent while starting, so that Sent() in a test answers only for
    // the test's own steps.
    sent_.clear();
  }

  // Wraps a body in the receive message for main 43 and the given sub id, then posts it as if it
  // had come from the network. The sub id is a template argument because it is part of the
  // message's type. The message lives on the stack, so it must be used up before Post returns; the
  // tests rely on that too, checking widgets right after the call without stepping time.
  template <unsigned short kSub, typename T>
  void Room(const T& body) {
    net_recv::CSingleTypeNetRecvMessage<T, 43, kSub> msg;
    msg.body = body;
    Post(EN_NOTIFY_IN_NET_MSG, 0, &msg);
  }
  // The tests send 0 for a match open to sign up, 1 for signed up, and 3 or 7 for one that is
  // running.
  void Status(uint8_t status) {
    CMD_GP_MatchStatus s{};
    s.cbMatchStatus = status;
    Room<100>(s);
  }
  engine::ui::Widget* W(const char* name) const { return layer_->widget(name).get(); }
  bool Visible(const char* name) const { return W(name) != nullptr && W(name)->isVisible(); }
  std::string Label(const engine::ui::Widget* scope, const char* name) const {
    if (auto t = engine::ui::findWidgetAs<engine::ui::Text>(scope, name)) return t->getText();
    auto digits = engine::ui::findWidgetAs<engine::ui::DigitText>(scope, name);
    return digits ? digits->getString() : "<none>";
  }
  std::string Label(const char* name) const { return Label(layer_->root(), name); }
  void Tap(const char* name) {
    engine::ui::Widget* w = W(name);
    ASSERT_NE(w, nullptr) << name;
    driver.tap(*w);
    // One short step lets the tap take effect before the caller checks the result.
    StepGameTime(0.05f);
  }

  void TearDown() override {
    // Releases the layer before the base class tears the table down, so the fixture does not keep
    // it alive past its scene.
    layer_.reset();
    CMsgNetInRoom::ResetForTests();
    ScriptedTable::TearDown();
  }

  std::shared_ptr<MatchRankLayer> layer_;
};

// Walks one match from the open sign-up through the signed-up state to its start. The sign-up
// panel and its two buttons follow the status alone, while the count line comes from a message of
// its own.
TEST_F(MatchRankTable, SignUpStatesTheBannerAndTheRefusedExit) {
  EXPECT_EQ(Label("matchNameTitle"), "快速赛");
  EXPECT_EQ(Label("singUpLable1"), "冠军奖励：5000金币") << "only the rank-1 reward";
  Status(0);
  EXPECT_TRUE(Visible("singUpPanel"));
  EXPECT_TRUE(Visible("btnSingIn"));
  EXPECT_FALSE(Visible("btnSingOut"));
  EXPECT_FALSE(Visible("rankBtn"));
  Screenshot("match_rank_signup.png");
  Tap("btnSingIn");
  ASSERT_TRUE(Sent(43, 1)) << "sign up at the room server";

  CMD_GP_MatchSignUpResult answer{1, 1, static_cast<int32_t>(kMatchId)};
  Room<101>(answer);
  // The button changes from signing in to signing out are checked only after this status, which
  // follows the answer.
  Status(1);
  EXPECT_TRUE(Visible("btnSingOut"));
  EXPECT_FALSE(Visible("btnSingIn"));
  // The signed-up players come first, then the number needed: 4 and 6 read as 4/6.
  CMD_GP_MatchSignUpCount counts{4, 6};
  Room<113>(counts);
  EXPECT_EQ(Label("singUpLable2"), "已报名4/6人");

  // The start of the match swaps the sign-up panel for the banner and brings up the rank button,
  // which status 0 kept hidden.
  Status(7);
  EXPECT_FALSE(Visible("singUpPanel"));
  EXPECT_TRUE(Visible("panel_startMatch"));
  EXPECT_TRUE(Visible("rankBtn"));
  // The rank button and the own rank under it keep clear of the table's right-hand side.
  for (const char* name : {"rankBtn", "myrank"}) {
    const engine::Rect box = W(name)->getWorldBoundingBox();
    for (const char* table : {"btn_cardrec", "btngoldbox", "btncanceltrust", "btnchat", "imgheadbg1", "cut1", "cardbk1"}) {
      engine::ui::Widget* other = Table()->widget(table);
      ASSERT_NE(other, nullptr) << table;
      EXPECT_FALSE(box.intersectsRect(other->getWorldBoundingBox())) << name << " covers " << table;
    }
  }
  Screenshot("match_rank_begins.png");
  // The banner goes by itself; 1.6 seconds of game time are enough for it.
  StepGameTime(1.6f);
  EXPECT_FALSE(Visible("panel_startMatch"));

  // The table's exit asks the layer without a button: a running match stays.
  Post(EN_NOTIFY_MATCH_MENU, static_cast<unsigned>(-1));
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("Match_CanNotExit"));
  // The refusal is only a toast: message 8/4 must not go out.
  EXPECT_FALSE(Sent(8, 4));
  DropToast();
}

// Follows a running match: the stage bar, the own rank, the ranking list, and the two panels shown
// between tables.
TEST_F(MatchRankTable, StagesRankingAndWaitingPanels) {
  tagMatchProcessArr table{};
  table.dwCount = 5;
  // Each stage starts with the players the one before let through: 60 go in and 30 stay, then 30
  // to 15, 15 to 9, 9 to 6 and 6 to 3.
  const uint16_t promoted[] = {30, 15, 9, 6, 3};
  for (uint16_t i = 0; i < 5; ++i) {
    table.stages[i].wStage = i;
    table.stages[i].wStartPlayers = i == 0 ? 60 : promoted[i - 1];
    table.stages[i].wPromoted = promoted[i];
    const std::string name = Gbk("预赛");
    std::memcpy(table.stages[i].szStageName, name.data(), name.size());
  }
  // The stage table has a message type of its own, so it is posted directly instead of through
  // Room().
  net_recv::CMatchProcessArr stages;
  stages.body = table;
  Post(EN_NOTIFY_IN_NET_MSG, 0, &stages);
  tagCurProcess current{};
  current.lScoreLine = -1;
  // Stages count from 0, so 2 is the third of the five: its promoted[2] is the 9 in the tip, and
  // two stages lie behind it.
  current.wStage = 2;
  current.wTipsCount = 3;
  Room<116>(current);

  engine::ui::Widget* bar = W("ProgressBarbg");
  ASSERT_NE(bar, nullptr);
  int marks = 0;
  // Looks at eight tags although four marks are expected, so a surplus mark would be counted as
  // well.
  for (int tag = MatchRankLayer::kFirstStageMarkTag; tag < MatchRankLayer::kFirstStageMarkTag + 8; ++tag) {
    auto* mark = dynamic_cast<engine::ui::Widget*>(bar->getChildByTag(tag).get());
    if (mark == nullptr) continue;
    ++marks;
    const int j = tag - MatchRankLayer::kFirstStageMarkTag;
    // Marks 0 and 1 belong to stages already passed and are yellow; 2 and 3 are not.
    EXPECT_EQ(engine::ui::findWidget(mark, "iconyellow")->isVisible(), j < 2) << j;
    // Each mark shows how many players its stage promotes, so mark 0 reads 30 and mark 3 reads 6.
    EXPECT_EQ(Label(mark, "UserCounts"), std::to_string(promoted[j]) + "人") << j;
  }
  EXPECT_EQ(marks, 4) << "five stages draw four copies of the begin marker";
  auto progress = engine::ui::findWidgetAs<engine::ui::LoadingBar>(layer_->root(), "ProgressBar");
  ASSERT_NE(progress, nullptr);
  // Two of five stages are done: 2 / 5 = 40 percent.
  EXPECT_FLOAT_EQ(progress->getPercent(), 40.0f);
  EXPECT_EQ(Label("label_matchtips"), "预赛 第3轮，共3局，前9名晋级");

  // The total comes first and the own rank second, but the label shows them the other way round,
  // as 3/21.
  CMD_GP_MatchRankRet rank{21, 3};
  Room<108>(rank);
  EXPECT_EQ(Label("myrank"), "3/21");

  // The ranking on request, once the match runs: the own row first, marked.
  Status(3);
  Tap("rankBtn");
  // The tap asks the server for the list; the rows come from the answer posted below.
  EXPECT_TRUE(Sent(43, 10));
  CMD_GP_MatchRankListRetArr list{};
  list.wCount = 25;  // more than the record holds: cut to 20
  const char* nicks[] = {"甲", "乙", "我自己", "丁"};
  for (uint16_t i = 0; i < 20; ++i) {
    list.entries[i].wRank = static_cast<uint16_t>(i + 1);
    list.entries[i].lScore = 1000 - i * 10;
    // The own nickname from SetUp sits at index 2, with rank 3. Only rank, score and nickname are
    // filled in, so the nickname is what marks the own row.
    const std::string nick = Gbk(i < 4 ? nicks[i] : "路人" + std::to_string(i));
    std::memcpy(list.entries[i].szNickName, nick.data(), nick.size());
  }
  Room<110>(list);
  auto rows = engine::ui::findWidgetAs<engine::ui::ListView>(layer_->root(), "matchranklist");
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->getItemCount(), 20u);
  // The own entry moves from third place to the top of the list but keeps its rank, which is why
  // this row has a medal.
  EXPECT_EQ(Label(rows->getItem(0), "userNick"), "我自己");
  EXPECT_TRUE(engine::ui::findWidget(rows->getItem(0), "itemmask")->isVisible());
  EXPECT_FALSE(engine::ui::findWidget(rows->getItem(1), "itemmask")->isVisible());
  EXPECT_TRUE(engine::ui::findWidget(rows->getItem(0), "rankicon")->isVisible()) << "rank 3 has a medal";
  EXPECT_FALSE(engine::ui::findWidget(rows->getItem(0), "rankNum")->isVisible());
  EXPECT_TRUE(Visible("matchRankLayout"));
  Screenshot("match_rank_ranking.png");
  driver.tapAt(engine::Vec2(30, 30));  // beside the list, on the overlay
  StepGameTime(0.05f);
  EXPECT_FALSE(Visible("matchRankLayout"));

  // Promoted, then waiting for a table: each panel shows 6 s later.
  Post(EN_NOTIFY_MATCH_WAIT, 1);
  tagRemainTableCount tables{2};
  Room<120>(tables);
  // Stops half a second short of the delay; the next step takes the total to 6.5 seconds, past it.
  StepGameTime(5.5f);
  EXPECT_FALSE(Visible("LevelUpPanel"));
  StepGameTime(1.0f);
  EXPECT_TRUE(Visible("LevelUpPanel"));
  EXPECT_TRUE(Visible("ProgressBarbg"));
  EXPECT_EQ(Label("leftTables"), "2");
  Screenshot("match_rank_promoted.png");
  // The value 0 takes the panel down at once, without a delay.
  Post(EN_NOTIFY_MATCH_WAIT, 0);
  EXPECT_FALSE(Visible("LevelUpPanel"));
  Post(EN_NOTIFY_MATCH_USER, 1);
  StepGameTime(6.5f);
  EXPECT_TRUE(Visible("waitAllotPanel"));
  Screenshot("match_rank_waiting.png");
}

// Rank 2 must end on the losing panel and rank 1 on the winning one. Both results are played on
// the same layer, with a new sign-up in between, so leftovers of the first would show in the
// second.
TEST_F(MatchRankTable, TheResultShowsThePrizesAfterSixSeconds) {
  // Puts the match in a running state first, so that the 0 checked below can be credited to the
  // prize message.
  Status(3);
  CMD_GR_MatchSendPrize prize{};
  prize.wRank = 2;
  prize.wItemCount = 1;
  // The kind selects the picture: 1 gives match/icon1.png, and the 6 used further down gives
  // match/icon6.png.
  prize.items[0].lKind = 1;
  prize.items[0].lValue = 800;
  Room<104>(prize);
  EXPECT_EQ(MatchData::Instance()->MatchStatus(), 0) << "the prize ends the match";
  engine::ui::Widget* lose = W("ResultPanelLose");
  ASSERT_NE(lose, nullptr);
  EXPECT_FALSE(lose->isVisible());
  StepGameTime(6.2f);
  EXPECT_TRUE(lose->isVisible());
  EXPECT_FALSE(Visible("ResultPanelWin"));
  EXPECT_EQ(Label(lose, "currentmatchrank"), "2");
  EXPECT_EQ(Label(lose, "lab_nickName"), "我自己");
  EXPECT_EQ(Label(lose, "currentmatchtitle"), "您在【快速赛】中获得");
  auto item = engine::ui::findWidgetAs<engine::ui::ImageView>(lose, "PrizeItem0");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible());
  EXPECT_FLOAT_EQ(item->getPositionX(), 151.0f);
  EXPECT_EQ(item->getImage().getName(), "match/icon1.png");
  EXPECT_EQ(Label(item.get(), "prizeCount"), "800");
  // Label() accepts either kind of text, so the check above would pass with a plain one; this one
  // pins the type.
  EXPECT_NE(engine::ui::findWidgetAs<engine::ui::DigitText>(item.get(), "prizeCount"), nullptr) << "a digit label";
  EXPECT_FALSE(engine::ui::findWidget(lose, "PrizeItem1")->isVisible());
  Screenshot("match_rank_result_lose.png");

  // A waiting notice after the result changes nothing.
  Post(EN_NOTIFY_MATCH_USER, 1);
  // Longer than the six seconds after which the same notice shows its panel in a running match, so
  // a panel merely delayed would be seen.
  StepGameTime(6.5f);
  EXPECT_FALSE(Visible("waitAllotPanel"));

  // Play again: the panels go, the sign-up goes out again.
  Tap("btnReTray");
  EXPECT_FALSE(lose->isVisible());
  EXPECT_TRUE(Visible("singUpPanel"));
  // No earlier step of this test signs up, so this message can only come from the button.
  EXPECT_TRUE(Sent(43, 1));

  prize.wRank = 1;
  prize.wItemCount = 500;  // a count beyond the notice's eight items is cut to them
  // Item 0 still holds the 800 of the first result; only the second slot is new.
  prize.items[1].lKind = 6;
  prize.items[1].lValue = 20;
  Room<104>(prize);
  StepGameTime(6.2f);
  EXPECT_TRUE(Visible("ResultPanelWin"));
  EXPECT_FALSE(lose->isVisible());
  auto second = engine::ui::findWidgetAs<engine::ui::ImageView>(W("ResultPanelWin"), "PrizeItem1");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->getImage().getName(), "match/icon6.png");
  Screenshot("match_rank_result_win.png");
}

// Fills the table with a hand in progress, then lets a sign-up answer arrive, which must wipe the
// cards, the card backs and the scores.
TEST_F(MatchRankTable, ARestartClearsTheTableAndTheHeadsNoLongerOpenDetails) {
  EXPECT_FALSE(Shown("panel_comeintips")) << "the rank layer tells the state in a match room";
  SetHand(0, {0x11, 0x12, 0x13, 0x14, 0x15});
  SetHand(1, {0x21, 0x22, 0x23});
  SetHand(2, {0x31, 0x32, 0x33});
  const uint8_t bottom[3] = {0x4E, 0x4F, 0x01};
  std::memcpy(Model().m_bBottomCards, bottom, sizeof bottom);
  Resume(STATUS_PLAYING, 1);
  SetTurn(1, {0x21});
  Post(EN_NOTIFY_OUT_CARD);
  StepGameTime(0.1f);
  // These checks make sure there is something to clear; without them the empty views below would
  // prove nothing.
  ASSERT_FALSE(Table()->handView()->cards().empty());
  ASSERT_FALSE(Table()->bottomView()->cards().empty());
  ASSERT_TRUE(Shown("cardbk1"));
  ASSERT_TRUE(Table()->widget("imgheadbg1")->isTouchEnabled());

  CMD_GP_MatchSignUpResult answer{1, 1, static_cast<int32_t>(kMatchId)};
  // No status follows: the sign-up answer alone clears the table.
  Room<101>(answer);
  StepGameTime(0.05f);
  EXPECT_TRUE(Table()->handView()->cards().empty());
  EXPECT_TRUE(Table()->bottomView()->cards().empty());
  for (int seat = 0; seat < 3; ++seat) {
    EXPECT_TRUE(Table()->playedView(seat)->cards().empty()) << seat;
    // Head 1 could be tapped a moment ago; now none of the three can.
    EXPECT_FALSE(Table()->widget("imgheadbg" + std::to_string(seat))->isTouchEnabled()) << seat;
  }
  EXPECT_FALSE(Shown("cardbk1"));
  EXPECT_FALSE(Shown("cardbk2"));
  // The label falls to 0 although the room record still carries a base score of 50.
  EXPECT_EQ(TextOf("lab_matchscore"), "0");
  EXPECT_EQ(TextOf("mymatchscore"), "0");
}

// Sends the match of SetUp again with type 3 instead of 1, which brings up the start clock.
TEST_F(MatchRankTable, AScheduledMatchsClockCountsDownFromTwentyAndHides) {
  CMD_GP_MatchRoomInfo match{};
  match.dwMatchID = kMatchId;
  match.lServerID = kMatchRoom;
  match.wMatchType = 3;
  net_recv::CGpMatchRoomInfo record;
  record.body = match;
  Post(EN_NOTIFY_IN_NET_MSG, 0, &record);
  ASSERT_TRUE(Visible("MatchClockbg"));
  auto clock = engine::ui::findWidgetAs<engine::ui::DigitText>(layer_->root(), "LeftTime");
  ASSERT_NE(clock, nullptr) << "the start clock is a digit label";
  EXPECT_EQ(clock->getString(), "20");
  Screenshot("match_rank_clock.png");
  StepGameTime(1.0f);
  EXPECT_EQ(clock->getString(), "19");
  // Nineteen more seconds take the clock from 19 to 0.
  for (int tick = 1; tick < 20; ++tick) StepGameTime(1.0f);
  EXPECT_EQ(clock->getString(), "0");
  EXPECT_TRUE(Visible("MatchClockbg"));
  // The 0 stays for a full second, so the clock hides on the twenty-first step, not the twentieth.
  StepGameTime(1.0f);
  EXPECT_FALSE(Visible("MatchClockbg"));
}

// 70001 does not fit into 16 bits: cut down it would come back as 70001 - 65536 = 4465.
TEST_F(MatchRankTable, AMatchIdBeyondSixteenBitsIsSentBackWhole) {
  // Removes the match stored by SetUp, so the one posted below is the only one for this room.
  CLandlordGame::Game()->m_mapMatchRoom.clear();
  CMD_GP_MatchRoomInfo match{};
  match.dwMatchID = 70001;
  match.lServerID = kMatchRoom;
  match.wMatchType = 1;
  net_recv::CGpMatchRoomInfo record;
  record.body = match;
  Post(EN_NOTIFY_IN_NET_MSG, 0, &record);
  Status(0);
  sent_.clear();
  Tap("btnSingIn");
  // Stays 0 when no sign-up goes out, so a missing message fails the test as well.
  int32_t sentId = 0;
  for (const auto& msg : sent_) {
    if (auto* join = dynamic_cast<net_send::CSingleTypeNetOutMessage<CMD_GP_MatchJoin, 43, 1>*>(msg.get())) {
      sentId = join->body.lMatchID;
    }
  }
  EXPECT_EQ(sentId, 70001);
}

}  // namespace
}  // namespace table_test
