// The lobby's match pages after a real device logon: match records, times and sign-ups
// fed as main-43 bodies through the login message handler (the server's own list is
// dropped first), the three tabs and their rows, the information layer with its fee
// options, sign-up (43/1 with the chosen fee) and sign-out (43/3), the match-come rules
// and the scheduled entry into the room of the first signed-up scheduled match. Entering
// a room goes through the real gateway; the rooms the matches name are ordinary rooms of
// the server's list.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "base/net/CNetProxy.h"
#include "database/CLandlordGame.h"
#include "database/MatchData.h"
#include "dialogs/CMsgBox.h"
#include "dialogs/DialogTags.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "match/MatchInfoLayer.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/RoomRecvMessages.h"
#include "protocol/records/MatchRecords.h"

namespace {

using lobbytest::LobbyTest;
using net_recv::CSingleTypeNetRecvMessage;

// Ids made up for these tests. The records, times and answers fed to the client refer to a match
// by them, and a row's join button carries its match's id as its tag.
constexpr uint32_t kQuick = 11;      // type 1, room 101
constexpr uint32_t kPhysical = 12;   // type 2
constexpr uint32_t kScheduled = 13;  // type 3, room 102
constexpr uint32_t kEvening = 14;    // type 3, room 101

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

// The parameter is a copy, so the in-place conversion leaves the caller's string as it was.
std::string Gbk(std::string utf8) {
  UTF8ToGBK(utf8);
  return utf8;
}

// Fills a fixed text field of a record with GBK bytes. At most N - 1 bytes are copied into the
// zeroed field, so a terminator always remains. The cut counts bytes, not characters: a field of 8
// takes 7 bytes, which is three two-byte characters and half of a fourth.
template <size_t N>
void Put(char (&field)[N], const std::string& utf8) {
  const std::string gbk = Gbk(utf8);
  std::memset(field, 0, N);
  std::memcpy(field, gbk.data(), std::min(gbk.size(), N - 1));
}

// Builds a record that the lobby will accept: it carries the client's own channel id, as records
// of another channel are left out. Fees, fee mode and player counts stay zero, so a test sets just
// the ones it wants to see in the row.
CMD_GP_MatchRoomInfo Match(uint32_t id, uint16_t type, int32_t serverId, const std::string& name) {
  CMD_GP_MatchRoomInfo m{};
  m.dwMatchID = id;
  m.lServerID = serverId;
  m.lChannelID = std::atoi(getChannelId().c_str());
  m.wMatchType = type;
  m.wIconID = static_cast<uint16_t>(type);
  Put(m.szMatchName, name);
  return m;
}

// Builds the 43/102 body. The start time is the same for each match, 5 January 2027 at 20:30, and
// need not agree with `seconds`, the countdown that the scheduled entry goes by. `signedUp` is
// enough to make the client treat the match as signed up, without a 43/101 answer.
tagMatchNow Time(uint32_t id, uint32_t seconds, uint16_t signedUpPlayers, bool signedUp) {
  tagMatchNow t{};
  t.lMatchID = static_cast<int32_t>(id);
  t.dwSeconds = seconds;
  t.wSignUpCount = signedUpPlayers;
  const uint16_t start[7] = {2027, 1, 0, 5, 20, 30, 0};
  std::memcpy(t.wStartTime, start, sizeof start);
  t.cbSignedUp = signedUp ? 1 : 0;
  return t;
}

std::string LabelText(const engine::ui::Widget* scope, const char* name) {
  auto label = engine::ui::findWidgetAs<engine::ui::Text>(scope, name);
  return label ? label->getText() : std::string("<none>");
}

std::string TitleOf(const engine::ui::Widget* scope, const char* name) {
  auto button = engine::ui::findWidgetAs<engine::ui::Button>(scope, name);
  return button ? button->getTitleText() : std::string("<none>");
}

// A missing widget counts as not shown, so an expectation of false cannot tell a hidden widget
// from an absent one.
bool Shown(const engine::ui::Widget* scope, const char* name) {
  auto w = engine::ui::findWidget(scope, name);
  return w && w->isVisible();
}

// Takes the place of the network proxy on the hub while it lives: what the client sends
// is kept here instead of going to the server.
class SentMessages : public CNotifyMonitor {
 public:
  // The proxy leaves the hub before this object joins it, so a message sent from now on is kept
  // here and no server answers it. Keep the object in a small block around the tap under test.
  SentMessages() {
    auto* hub = CMessageCenter::getInstance();
    hub->RemoveListenner(EN_NOTIFY_OUT_NET_MSG, CNetProxy::getInstance());
    hub->AddListenner(EN_NOTIFY_OUT_NET_MSG, this);
  }
  // Puts the proxy back. Without this, later steps that need the server, such as entering a room,
  // would send into nothing.
  ~SentMessages() override {
    auto* hub = CMessageCenter::getInstance();
    hub->RemoveListenner(EN_NOTIFY_OUT_NET_MSG, this);
    hub->AddListenner(EN_NOTIFY_OUT_NET_MSG, CNetProxy::getInstance());
  }
  // Takes ownership of the message, which is deleted together with this object.
  void Notify(CNotification* n) override { sent_.emplace_back(static_cast<CNetMsg*>(n->data)); }

  // The body of the last 43/`kSub` join record sent, or null.
  template <unsigned short kSub>
  const CMD_GP_MatchJoin* LastJoin() const {
    // Newest first. The cast matches the exact message type including its sub id, so a sign-out
    // (43/3) is not taken for a sign-up (43/1). The returned body belongs to `sent_` and must not
    // be used after this object is gone.
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
      if (auto* m = dynamic_cast<net_send::CSingleTypeNetOutMessage<CMD_GP_MatchJoin, 43, kSub>*>(it->get())) {
        return &m->body;
      }
    }
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<CNetMsg>> sent_;
};

// Plays the login server's part for match news: FromLogin wraps a body in the message type that
// the client receives and posts it on the hub, while the logon and the rooms still come from the
// real server.
class LobbyMatchTest : public LobbyTest {
 protected:
  // The lobby after the logon, its match lists emptied of what the server announced.
  CLobbyScene* Lobby() {
    CLobbyScene* lobby = EnterSettledLobby();
    if (lobby == nullptr) return nullptr;
    driver_.step(0.5f);
    // Done last, after the logon and the bonus have settled; announcements that came after an
    // earlier clearing would be counted among the test's own rows.
    CLandlordGame::Game()->ClearMatchLists();
    return lobby;
  }
  // The sub id is given by the caller and the body type is deduced, as in
  // FromLogin<102>(Time(...)).
  template <unsigned short kSub, typename T>
  static void FromLogin(const T& body) {
    CSingleTypeNetRecvMessage<T, 43, kSub> msg;
    msg.body = body;
    Deliver(msg);
  }
  // Chosen when no sub id is given, because the template above cannot deduce one. Match records
  // have a receive class of their own.
  static void FromLogin(const CMD_GP_MatchRoomInfo& record) {
    net_recv::CGpMatchRoomInfo msg;
    msg.body = record;
    Deliver(msg);
  }
  // The message lives on the caller's stack, so nothing may hold on to it after the call. The
  // tests check the result right after FromLogin, which relies on the hub running its listeners
  // before Notify returns.
  static void Deliver(CNetMsg& msg) {
    CNotification* n = CNotification::Create(EN_NOTIFY_IN_NET_MSG, &msg, false, 0);
    CMessageCenter::getInstance()->Notify(n);
  }
  // The shown rows of a list.
  std::vector<engine::ui::Widget*> Rows(CLobbyScene& lobby, const char* list) {
    std::vector<engine::ui::Widget*> rows;
    auto view = std::dynamic_pointer_cast<engine::ui::ListView>(lobby.widget(list));
    // A missing list gives no rows, so the tests assert the size before they read rows[0].
    if (!view) return rows;
    for (size_t i = 0; i < view->getItemCount(); ++i) rows.push_back(view->getItem(i));
    return rows;
  }
  // Looked up by tag each time; null once the layer is closed.
  MatchInfoLayer* InfoLayer(CLobbyScene& lobby) {
    return dynamic_cast<MatchInfoLayer*>(lobby.getChildByTag(LobbyMatchPanel::kTagInfoLayer).get());
  }
  void Tap(engine::ui::Widget* w) {
    // A fatal failure here leaves only this helper, and the calling test goes on.
    ASSERT_NE(w, nullptr);
    driver_.tap(*w);
    driver_.step(0.05f);
  }
};

// Five records are fed before the panel opens and three are kept, one for each tab. Each tab is
// then opened in turn, a further record arrives while the panel shows, and at the end the
// signed-up mark is set and cleared.
TEST_F(LobbyMatchTest, TheThreeTabsListTheAnnouncedMatchesByType) {
  CLobbyScene* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  CMD_GP_MatchRoomInfo quick = Match(kQuick, 1, 101, "三人快速赛");
  // The numbers return in the row's texts: 500 chips as "500金币" and 6 players as "满6人开赛". In the
  // same way the scheduled match's score fee of 20 gives "20积分" and its figure of 100 gives
  // "100人参赛".
  quick.lFeeChips = 500;
  quick.wNeedPlayers = 6;
  FromLogin(quick);
  CMD_GP_MatchRoomInfo physical = Match(kPhysical, 2, 101, "实物赛");
  physical.wIconID = 999;  // no such picture: the row shows without it
  FromLogin(physical);
  CMD_GP_MatchRoomInfo scheduled = Match(kScheduled, 3, 102, "晚间定时赛");
  scheduled.lFeeScore = 20;
  scheduled.wPlayerFigure = 100;
  FromLogin(scheduled);
  CMD_GP_MatchRoomInfo foreign = Match(15, 1, 101, "别的渠道");
  foreign.lChannelID += 1;
  FromLogin(foreign);
  CMD_GP_MatchRoomInfo empty = Match(0, 1, 101, "空记录");
  FromLogin(empty);
  ASSERT_EQ(CLandlordGame::Game()->m_mapMatchRoom.size(), 3u) << "another channel's and an empty record stay out";

  // The start time: 43/102 first, then the sign-up count change 43/114 replaces it.
  FromLogin<102>(Time(kScheduled, 7200, 3, false));
  CMD_GP_MatchUserCountChg change{};
  change.dwSeconds = 7000;
  change.lMatchID = static_cast<int32_t>(kScheduled);
  // Differs from the fixed 5 January, 20:30 of Time(), so the row's "2月14日" and "19:05开赛" can only
  // come from this later message. The minute 5 also shows that minutes are padded to two digits.
  const uint16_t start[7] = {2027, 2, 0, 14, 19, 5, 0};
  std::memcpy(change.wStartTime, start, sizeof start);
  change.wSignUpCount = 8;
  FromLogin<114>(change);

  ASSERT_TRUE(driver_.tap("item3"));
  driver_.step(0.2f);  // the first tab's list follows after 0.1 s
  ASSERT_TRUE((lobby->widget("panel_match") && lobby->widget("panel_match")->isVisible()));
  ASSERT_TRUE((lobby->widget("panel_mrs") && lobby->widget("panel_mrs")->isVisible()));
  std::vector<engine::ui::Widget*> rows = Rows(*lobby, "lst_view_mrs");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(LabelText(rows[0], "lab_title"), "三人快速赛");
  EXPECT_EQ(LabelText(rows[0], "lab_bsbmf"), "报名费：500金币");
  EXPECT_EQ(LabelText(rows[0], "lab_mRcondition"), "满6人开赛");
  EXPECT_FALSE(Shown(rows[0], "lab_time"));
  EXPECT_FALSE(Shown(lobby->widget("panel_mrs").get(), "lab_none"));
  EXPECT_EQ(engine::ui::findWidget(rows[0], "btnJoin")->getTag(), static_cast<int>(kQuick));
  EXPECT_TRUE(Screenshot("lobby_match_quick.png"));

  ASSERT_TRUE(driver_.tap("tap_btn_md"));
  driver_.step(0.05f);
  EXPECT_FALSE((lobby->widget("panel_mrs") && lobby->widget("panel_mrs")->isVisible()));
  rows = Rows(*lobby, "lst_view_dss");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(LabelText(rows[0], "lab_bsbmf"), "报名费：20积分");
  EXPECT_EQ(LabelText(rows[0], "lab_bsrs"), "100人参赛");
  EXPECT_EQ(LabelText(rows[0], "lab_dScondition"), "2月14日");
  EXPECT_EQ(LabelText(rows[0], "lab_time"), "19:05开赛");
  EXPECT_FALSE(Shown(rows[0], "lab_mRcondition"));
  EXPECT_TRUE(Screenshot("lobby_match_scheduled.png"));

  ASSERT_TRUE(driver_.tap("tap_btn_rt"));
  driver_.step(0.05f);
  rows = Rows(*lobby, "lst_view_phy");
  ASSERT_EQ(rows.size(), 1u);
  // This record has no fee of either kind, so the row shows the text for a free match.
  EXPECT_EQ(LabelText(rows[0], "lab_bsbmf"), Text("Match_Free3"));
  EXPECT_TRUE(Screenshot("lobby_match_physical.png"));

  // A new list while the panel shows: back to the first type's list.
  FromLogin(Match(16, 1, 102, "第二场快速赛"));
  EXPECT_TRUE((lobby->widget("panel_mrs") && lobby->widget("panel_mrs")->isVisible()));
  EXPECT_EQ(Rows(*lobby, "lst_view_mrs").size(), 2u);

  // Sign-ups: the login server's answer marks the match, the auto-exit clears it.
  FromLogin<101>(CMD_GP_MatchSignUpResult{1, 1, static_cast<int32_t>(kScheduled)});
  EXPECT_TRUE(CLandlordGame::Game()->IsMatchSignedUp(kScheduled));
  CMD_GP_MatchAutoExit exit{};
  exit.lMatchID = static_cast<int32_t>(kScheduled);
  FromLogin<115>(exit);
  EXPECT_FALSE(CLandlordGame::Game()->IsMatchSignedUp(kScheduled));
}

// Follows one scheduled match through choosing a fee, a refused and an accepted sign-up, and the
// sign-out, then opens a second match without a fee option. Client messages are caught and the
// answers are fed by hand, so each state of the layer can be checked at once.
TEST_F(LobbyMatchTest, TheInformationLayerSignsUpWithTheChosenFeeAndSignsOut) {
  CLobbyScene* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  CMD_GP_MatchRoomInfo scheduled = Match(kScheduled, 3, 102, "晚间定时赛");
  scheduled.lFeeChips = 1000;
  scheduled.lFeeScore = 30;
  Put(scheduled.szDescription, "每晚八点开赛&前三名有奖");
  // Entries are split at ';' and hold a rank, a kind and a value. Kind 1 is chips, so 50000 shows
  // as "5万金币" (5 times 10000); kind 6 is score, so 300 shows as "300积分"; kind 4 shows its text as
  // it is. In the description above, '&' separates the two lines.
  Put(scheduled.szRewardTable, "1,1,50000;2,6,300;3,4,纪念奖杯;4,1,100");
  FromLogin(scheduled);
  CMD_GP_MatchRoomInfo propOnly = Match(kEvening, 3, 101, "道具赛");
  propOnly.lFeeChips = 800;
  propOnly.wFeeMode = 2;  // chips together with a prop, and no prop named: no option
  FromLogin(propOnly);
  FromLogin<102>(Time(kScheduled, 7200, 12, false));

  ASSERT_TRUE(driver_.tap("item3"));
  driver_.step(0.2f);
  ASSERT_TRUE(driver_.tap("tap_btn_md"));
  driver_.step(0.05f);
  std::vector<engine::ui::Widget*> rows = Rows(*lobby, "lst_view_dss");
  ASSERT_EQ(rows.size(), 2u);
  Tap(engine::ui::findWidget(rows[0], "btnJoin").get());
  MatchInfoLayer* info = InfoLayer(*lobby);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->matchId(), kScheduled);
  const engine::ui::Widget* root = info->root();
  EXPECT_EQ(LabelText(root, "Label_Title"), "晚间定时赛");
  EXPECT_EQ(LabelText(root, "lab_count"), "已报名12人");
  EXPECT_EQ(LabelText(root, "reward_1"), "5万金币");
  EXPECT_EQ(LabelText(root, "reward_2"), "300积分");
  EXPECT_EQ(LabelText(root, "reward_3"), "纪念奖杯");
  EXPECT_EQ(LabelText(root, "lab_rewardSM1"), "每晚八点开赛");
  EXPECT_EQ(LabelText(root, "lab_rewardSM2"), "前三名有奖");
  EXPECT_TRUE(Shown(root, "btnSignUp"));
  EXPECT_FALSE(Shown(root, "btnSignOut"));
  EXPECT_TRUE(Shown(root, "btnComBox")) << "two fee options";
  // The trailing spaces are part of the title. The first option is preselected: option 1 is the
  // chip fee of 1000, option 2 the score fee of 30.
  EXPECT_EQ(TitleOf(root, "btnComBoxbg"), "1000金币    ");
  EXPECT_EQ(MatchData::Instance()->FeeOption(), 1);
  EXPECT_TRUE(Screenshot("lobby_match_info.png"));

  Tap(engine::ui::findWidget(root, "btnComBox").get());
  ASSERT_TRUE(Shown(root, "comboxbg"));
  EXPECT_TRUE(Shown(root, "comb2"));
  EXPECT_FALSE(Shown(root, "comb3"));
  EXPECT_TRUE(Screenshot("lobby_match_info_fees.png"));
  Tap(engine::ui::findWidget(root, "comb2").get());
  EXPECT_FALSE(Shown(root, "comboxbg"));
  EXPECT_EQ(TitleOf(root, "btnComBoxbg"), "30积分    ");
  EXPECT_EQ(MatchData::Instance()->FeeOption(), 2);

  {
    SentMessages sent;
    Tap(engine::ui::findWidget(root, "btnSignUp").get());
    // Used only inside this block, as the body is freed together with `sent`.
    const CMD_GP_MatchJoin* join = sent.LastJoin<1>();
    ASSERT_NE(join, nullptr) << "a scheduled match signs up at the login server";
    EXPECT_EQ(join->wFeeOption, 2);
    EXPECT_EQ(join->lMatchID, static_cast<int32_t>(kScheduled));
  }
  // A refusal: the server's text in a message box, the buttons as they were.
  FromLogin<101>(CMD_GP_MatchSignUpResult{0, 3, static_cast<int32_t>(kScheduled)});
  // The leading 0 in the answer marks the refusal, and the 3 after it is the error code whose text
  // the box must show.
  auto* box = dynamic_cast<CMsgBox*>(lobby->getChildByTag(dialog::kTagMsgBox).get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getContentLabel()->getString(), CGlobal::getInstance()->GetError(3));
  // Removed by hand, so the steps that follow do not run with the box still open.
  lobby->removeChildByTag(dialog::kTagMsgBox, true);
  EXPECT_TRUE(Shown(root, "btnSignUp"));
  // The answer: the layer refreshes itself to the signed-up state.
  FromLogin<101>(CMD_GP_MatchSignUpResult{1, 1, static_cast<int32_t>(kScheduled)});
  EXPECT_FALSE(Shown(root, "btnSignUp"));
  EXPECT_TRUE(Shown(root, "btnSignOut"));
  FromLogin<102>(Time(kScheduled, 7100, 13, true));
  EXPECT_EQ(LabelText(root, "lab_count"), "已报名13人");
  {
    SentMessages sent;
    Tap(engine::ui::findWidget(root, "btnSignOut").get());
    const CMD_GP_MatchJoin* leave = sent.LastJoin<3>();
    ASSERT_NE(leave, nullptr);
    // A sign-out carries no fee option, although option 2 is still the one chosen in the layer.
    EXPECT_EQ(leave->wFeeOption, 0);
    EXPECT_EQ(leave->lMatchID, static_cast<int32_t>(kScheduled));
  }
  Tap(engine::ui::findWidget(root, "btn_close").get());
  EXPECT_EQ(InfoLayer(*lobby), nullptr);

  // No option to choose: "free", and the sign-up carries none.
  Tap(engine::ui::findWidget(rows[1], "btnJoin").get());
  info = InfoLayer(*lobby);
  // `root` still points into the layer that was closed, so from here on the checks go through
  // info->root().
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(TitleOf(info->root(), "btnComBoxbg"), Text("Match_Free4"));
  EXPECT_FALSE(Shown(info->root(), "btnComBox"));
  {
    SentMessages sent;
    Tap(engine::ui::findWidget(info->root(), "btnSignUp").get());
    const CMD_GP_MatchJoin* join = sent.LastJoin<1>();
    ASSERT_NE(join, nullptr);
    // Zero stands for no option. The 2 chosen for the first match must not carry over through the
    // shared MatchData.
    EXPECT_EQ(join->wFeeOption, 0);
  }
}

// Signing up to a quick match goes to the match's room instead of asking the login server. The
// first match names a room that the server does not list and ends in a toast; the second names
// room 101 and is entered.
TEST_F(LobbyMatchTest, SigningUpToAQuickMatchEntersItsRoom) {
  CLobbyScene* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  FromLogin(Match(kQuick, 1, 909, "无房间的比赛"));
  FromLogin(Match(16, 1, 101, "三人快速赛"));
  ASSERT_TRUE(driver_.tap("item3"));
  driver_.step(0.2f);
  std::vector<engine::ui::Widget*> rows = Rows(*lobby, "lst_view_mrs");
  ASSERT_EQ(rows.size(), 2u);

  Tap(engine::ui::findWidget(rows[0], "btnJoin").get());
  ASSERT_NE(InfoLayer(*lobby), nullptr);
  Tap(engine::ui::findWidget(InfoLayer(*lobby)->root(), "btnSignUp").get());
  EXPECT_EQ(ToastText(), Text("LBS_RoomNotOpen")) << "the lobby lists no room 909";
  DropToast();
  // InfoLayer finds a layer by its tag, so this one is closed before the second match's layer
  // opens.
  Tap(engine::ui::findWidget(InfoLayer(*lobby)->root(), "btn_close").get());

  Tap(engine::ui::findWidget(rows[1], "btnJoin").get());
  Tap(engine::ui::findWidget(InfoLayer(*lobby)->root(), "btnSignUp").get());
  // Polled, because entering the room waits for answers from the real server.
  ASSERT_TRUE(RunUntil([this] { return RunningLayer<GameScene>() != nullptr; }));
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 101);
}

// Tries both sides of each limit: 61 seconds does nothing, 60 and 31 only warn, and 30 enters the
// room.
TEST_F(LobbyMatchTest, TheMatchComeWarnsAMinuteAheadAndEntersWithinHalfAMinute) {
  CLobbyScene* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  CMD_GP_MatchCome come{};
  come.wServerID = 102;
  come.wSeconds = 61;
  FromLogin<111>(come);
  EXPECT_EQ(ToastText(), "");
  come.wSeconds = 60;
  FromLogin<111>(come);
  EXPECT_EQ(ToastText(), "比赛将在60秒后开始，请做好准备");
  // Cleared so that the next check cannot read this toast again.
  DropToast();
  come.wSeconds = 31;
  FromLogin<111>(come);
  EXPECT_EQ(ToastText(), "比赛将在31秒后开始，请做好准备");
  DropToast();
  // Gives an entry wrongly started by the warnings time to show; a current server id of 0 means
  // that no room was chosen.
  driver_.step(0.5f);
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 0);
  come.wSeconds = 30;
  FromLogin<111>(come);
  ASSERT_TRUE(RunUntil([this] { return RunningLayer<GameScene>() != nullptr; }));
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 102);
}

// Entry is due 10 to 15 seconds before the start, so a match beginning in 100 s is entered between
// 85 s (100 - 15) and 90 s (100 - 10) from now.
TEST_F(LobbyMatchTest, TheScheduledEntryTakesTheSignedUpMatchThatBeginsFirst) {
  CLobbyScene* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  FromLogin(Match(kScheduled, 3, 102, "晚间定时赛"));
  FromLogin(Match(kEvening, 3, 101, "午夜定时赛"));
  FromLogin(Match(kQuick, 1, 101, "三人快速赛"));

  // Fifteen seconds or less: nothing is scheduled.
  FromLogin<102>(Time(kScheduled, 15, 2, true));
  // Steps past the whole 15 seconds, so an entry scheduled by mistake would have run by now.
  driver_.step(20.0f);
  driver_.step(0.1f);
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 0);

  // Signed up to two: the one beginning in 100 s is entered 85 to 90 s from now.
  FromLogin<102>(Time(kScheduled, 400, 2, true));
  // The evening match begins before the other scheduled one, whose new 400 s would put its entry
  // at 385 s or later.
  FromLogin<102>(Time(kEvening, 100, 2, true));
  FromLogin<102>(Time(kQuick, 50, 2, true));  // not a scheduled match
  // 84.1 s in all, just short of the earliest moment. This also rules out the quick match: its 50
  // s would have led to an entry after 35 to 40 s, and since it names room 101 too, the room id at
  // the end could not tell the two apart.
  driver_.step(84.0f);
  driver_.step(0.1f);
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 0) << "not before 85 s";
  // Brings the total to 90.1 s, just past the latest moment, so the entry must have begun
  // whichever delay in the range was taken.
  driver_.step(6.0f);
  ASSERT_TRUE(RunUntil([this] { return RunningLayer<GameScene>() != nullptr; }));
  // Room 101 is the evening match's; 102 would mean that the later match had been taken.
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 101);
}

}  // namespace
