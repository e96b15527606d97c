/*
 * Drives the headless player without a server: the tests fill the game singletons by hand, post
 * the notifications the network layer would post, and read what the bot sends and prints. A
 * recorder listening for outgoing messages captures each packet, and a line callback collects the
 * reports. Play decisions need a posted notification followed by a frame, so tests set the table
 * first, post, and then step time. The singletons are shared by the whole process, so the fixture
 * resets them before and after each test.
 */
#include "CBotController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CBotStrategy.h"
#include "base/CMessageCenter.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetProxy.h"
#include "database/CAppStatus.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "observer/CMsgNetInDDZ.h"
#include "observer/CMsgNetInRoom.h"
#include "observer/CMsgNetInSaloon.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/LoginRecvMessages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One outgoing message by its two command numbers; `body` holds the bytes after the packet head.
struct Sent {
  uint16_t main;
  uint16_t sub;
  Bytes body;
};

// Packs every outgoing message as it is handed to the network.
class SendRecorder : public CNotifyMonitor {
 public:
  // Packs at once into a local buffer, so the record does not depend on the message living on
  // after the notification. A result shorter than the head is still recorded, with an empty body,
  // so message counts stay right.
  void Notify(CNotification* n) override {
    auto* msg = static_cast<CNetMsg*>(n->data);
    unsigned char buf[CNetMsg::kPacketBufferSize];
    const unsigned int len = msg->PackMsgInto(buf, sizeof(buf));
    Sent s{msg->wMainCmdID, msg->wSubCmdID, {}};
    if (len >= CNetMsg::kHeadSize) s.body.assign(buf + CNetMsg::kHeadSize, buf + len);
    sent.push_back(s);
  }
  // Keeps just the messages with main command 17, which carry the calls, plays, passes and trustee
  // requests. Room and table traffic thus cannot upset the counts in the turn tests.
  std::vector<Sent> Game() const {
    std::vector<Sent> game;
    for (const Sent& s : sent) {
      if (s.main == 17) game.push_back(s);
    }
    return game;
  }
  std::vector<Sent> sent;
};

// Each test gets its own writable folder and fresh singletons. The usual order is MakeBot,
// SitAtTable, SetTurn, Post, Frame: the bot must exist before the notifications it is to hear.
class CBotControllerTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kOwnUser = 7001;
  static constexpr uint16_t kServer = 31;
  static constexpr uint16_t kOwnChair = 1;

  void SetUp() override {
    // The process id and the test name keep test processes running side by side out of each
    // other's folder.
    folder_ = ::testing::TempDir() + "ddz_bot_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(folder_));
    engine::KeyValueStore::resetForTests();
    engine::Director::resetForTests();
    ResetHandlers();
    CMessageCenter::getInstance()->ResetForTests();
    // Registered after the message center's reset, so the recorder joins a fresh center.
    CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_OUT_NET_MSG, &sends_);
    CNetProxy::ResetForTests();
    CAppStatus::ResetForTests();
    CGamePlayer::ResetForTests();
    CLandlordGame::ResetForTests();
  }

  void TearDown() override {
    // The bot goes first, while the singletons it works with are still as the test left them.
    bot_.reset();
    ResetHandlers();
    CMessageCenter::getInstance()->ResetForTests();
    CNetProxy::ResetForTests();
    CLandlordGame::ResetForTests();
    engine::KeyValueStore::resetForTests();
    engine::Director::resetForTests();
    engine::FileUtils::resetForTests();
    std::filesystem::remove_all(folder_);
  }

  static void ResetHandlers() {
    CMsgNetInDDZ::ResetForTests();
    CMsgNetInRoom::ResetForTests();
    CMsgNetInSaloon::ResetForTests();
  }

  // Start() is not called: the tests enter the bot's flow at the notification they need. The
  // callback stores into lines_, which is how tests see the printed reports.
  void MakeBot(int hands = 1, bool trustee = false) {
    BotSettings settings;
    settings.hands = hands;
    settings.trustee = trustee;
    bot_ = std::make_unique<CBotController>(settings,
                                            [this](const std::string& l) { lines_.push_back(l); });
  }

  // The tests check sends and state right after this returns, so they rely on the listeners having
  // run by then.
  static void Post(EN_NOTIFY_ID id, void* data = nullptr, unsigned int value = 0) {
    CMessageCenter::getInstance()->Notify(CNotification::Create(id, data, false, value));
  }

  // The room answer, the three users at the table and the own seat, as the room sends them.
  void SitAtTable(uint16_t kind) {
    CLandlordGame* game = CLandlordGame::Game();
    tagGameServer room{};
    room.wSortID = 1;
    room.wKindID = kind;
    room.wServerID = kServer;
    game->AppendGameServer(room);
    // The own id is set before any user arrives, so the user in chair 1 matches it when UserComing
    // runs.
    CGamePlayer::getInstance()->m_dwUserID = kOwnUser;
    CGamePlayer::getInstance()->m_lGold = 5000;
    Post(EN_NOTIFY_LOGIN_ROOM_OK, nullptr, kServer);
    for (uint16_t c = 0; c < 3; ++c) {
      tagUserData user;
      // Chair 1 gets 7001, and chairs 0 and 2 get 7011 and 7013, so no other user shares the own
      // id.
      user.dwUserID = c == kOwnChair ? kOwnUser : kOwnUser + 10 + c;
      user.wTableID = 4;
      user.wChairID = c;
      user.cbUserStatus = US_SIT;
      user.dwGold = 5000;
      game->UserComing(user);
    }
    Post(EN_NOTIFY_USER_SIT, game->MeGameInfo());
    // Drops the room logon, the table request and the ready message, so that a test counts from
    // its first turn.
    sends_.sent.clear();
  }

  // The own hand and the table's state at the own turn.
  void SetTurn(uint8_t status, const Bytes& hand, const Bytes& turn = {}, uint16_t landlord = 0) {
    CLandlordGame* game = CLandlordGame::Game();
    CGameTable& table = game->GetGameTable();
    game->m_bGameStatus = status;
    // The turn is the own chair's by default; a test of another chair's turn overrides this after
    // the call. With the default landlord, chair 0, the own chair is a farmer.
    table.m_wCurrentUser = kOwnChair;
    table.m_wBankerUser = landlord;
    // Cleared before the copy, so a shorter hand leaves no cards of an earlier turn behind. The
    // copy is skipped for an empty vector, whose data() may be null.
    std::memset(table.m_bHandCardData[kOwnChair], 0, CGameTable::kMaxHandCards);
    if (!hand.empty()) std::memcpy(table.m_bHandCardData[kOwnChair], hand.data(), hand.size());
    table.m_vwPlayingCardsCount[kOwnChair] = static_cast<uint16_t>(hand.size());
    std::memset(table.m_bTurnCardData, 0, sizeof(table.m_bTurnCardData));
    if (!turn.empty()) std::memcpy(table.m_bTurnCardData, turn.data(), turn.size());
    // The turn reads just as it was held: these tests put no substituted wildcard on the table.
    std::memcpy(table.m_bTurnReplaceCard, table.m_bTurnCardData, sizeof(table.m_bTurnCardData));
    table.m_bTurnCardCount = static_cast<uint8_t>(turn.size());
  }

  // Time is whatever the test passes in, so a wait of several seconds goes by in one call without
  // sleeping.
  void Frame(float dt = 1.0f / 60) { bot_->Update(dt); }

  std::string folder_;
  SendRecorder sends_;
  std::unique_ptr<CBotController> bot_;
  std::vector<std::string> lines_;
};

TEST_F(CBotControllerTest, EntersTheRoomSitsAndGetsReady) {
  MakeBot();
  CLandlordGame* game = CLandlordGame::Game();
  tagGameServer room{};
  room.wKindID = CLandlordGame::kKindWildcard;
  room.wServerID = kServer;
  game->AppendGameServer(room);
  CGamePlayer::getInstance()->m_dwUserID = kOwnUser;
  // The room answer carries the server id as its value. The bot must look up the room added above,
  // enter the room stage and send the room logon, all before a frame runs.
  Post(EN_NOTIFY_LOGIN_ROOM_OK, nullptr, kServer);
  EXPECT_EQ(game->m_wCurServerID, kServer);
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), CAppStatus::kStageRoom);
  ASSERT_FALSE(sends_.sent.empty());
  EXPECT_EQ(sends_.sent.back().main, 7);  // the room logon
  EXPECT_EQ(sends_.sent.back().sub, 11);

  tagUserData me;
  me.dwUserID = kOwnUser;
  me.wChairID = 0;
  me.cbUserStatus = US_SIT;
  game->UserComing(me);
  sends_.sent.clear();
  // Sitting down triggers both messages at once; the earlier sends were cleared, so index 1 is the
  // ready message.
  Post(EN_NOTIFY_USER_SIT, game->MeGameInfo());
  ASSERT_EQ(sends_.sent.size(), 2u);  // the table request, then ready
  EXPECT_EQ(sends_.sent[1].main, 23);
  EXPECT_EQ(sends_.sent[1].sub, 2);
}

TEST_F(CBotControllerTest, CallsAndGrabsOnItsOwnTurnOnly) {
  MakeBot();
  SitAtTable(CLandlordGame::kKindClassic);
  // Both jokers, three twos and an ace make a hand worth calling on; the weak one below has no
  // joker, no two, no ace and no four of a kind.
  const Bytes strong = {0x4F, 0x4E, 0x02, 0x12, 0x22, 0x01, 0x03};
  const Bytes weak = {0x0A, 0x09, 0x07, 0x05, 0x04, 0x03};

  SetTurn(STATUS_SCORE, strong);
  Post(EN_NOTIFY_SEND_CARD);
  EXPECT_TRUE(sends_.Game().empty()) << "decisions wait for the next frame";
  Frame();
  ASSERT_EQ(sends_.Game().size(), 1u);
  EXPECT_EQ(sends_.Game()[0].sub, 1);
  // The one-byte body is the answer: 1 accepts, and the weak hand below gives 0 for the grab.
  EXPECT_EQ(sends_.Game()[0].body, Bytes{1});
  Frame();
  EXPECT_EQ(sends_.Game().size(), 1u) << "one answer per turn";

  sends_.sent.clear();
  SetTurn(STATUS_DOUBLE_SCORE, weak);
  Post(EN_NOTIFY_LAND_SCORE);
  Frame();
  ASSERT_EQ(sends_.Game().size(), 1u);
  EXPECT_EQ(sends_.Game()[0].sub, 7);
  EXPECT_EQ(sends_.Game()[0].body, Bytes{0});

  sends_.sent.clear();
  SetTurn(STATUS_SCORE, weak);
  // (1 + 1) % 3 = 2, so the notification arrives while chair 2 is to act and the bot must stay
  // silent.
  CLandlordGame::Game()->GetGameTable().m_wCurrentUser = (kOwnChair + 1) % 3;
  Post(EN_NOTIFY_LAND_SCORE);
  Frame();
  EXPECT_TRUE(sends_.Game().empty()) << "another chair's turn";
}

TEST_F(CBotControllerTest, ClassicPlaysAreValidAndPassesWhenNothingBeats) {
  MakeBot();
  SitAtTable(CLandlordGame::kKindClassic);
  // The low four bits are the rank, so this is a jack, a nine, an eight and two threes. The body
  // expected below is a count of 2 followed by the two threes.
  SetTurn(STATUS_PLAYING, {0x0B, 0x09, 0x08, 0x13, 0x03});
  Post(EN_NOTIFY_GAME_START);
  Frame();
  ASSERT_EQ(sends_.Game().size(), 1u);
  EXPECT_EQ(sends_.Game()[0].sub, 2);
  EXPECT_EQ(sends_.Game()[0].body, (Bytes{2, 0x13, 0x03})) << "leads the lowest pair";

  sends_.sent.clear();
  // A single king faces a jack, a nine and an eight, so nothing beats it. The pass has its own sub
  // command, 3, and no body.
  SetTurn(STATUS_PLAYING, {0x0B, 0x09, 0x08}, {0x1D});
  CLandlordGame::Game()->GetGameTable().m_wLastOutUser = 0;
  Post(EN_NOTIFY_OUT_CARD);
  // A trustee change of another chair is no new turn.
  Post(EN_NOTIFY_USER_TRUSTEE);
  // Two frames must still give one pass: the trustee notice must not reopen the turn that the
  // played card opened.
  Frame();
  Frame();
  ASSERT_EQ(sends_.Game().size(), 1u);
  EXPECT_EQ(sends_.Game()[0].sub, 3);
  EXPECT_TRUE(sends_.Game()[0].body.empty());
}

TEST_F(CBotControllerTest, WildcardPlaysCarryAReadingTheRulesAccept) {
  MakeBot();
  SitAtTable(CLandlordGame::kKindWildcard);
  CGameLogiclz& rules = CLandlordGame::Game()->GetGameLogiclz();
  // Sevens are wild. Against the pair of tens the hand has two natural jacks, and its seven could
  // also complete a higher pair.
  rules.SetLaiZiCard(0x07);
  const Bytes turn = {0x1A, 0x0A};
  SetTurn(STATUS_PLAYING, {0x0C, 0x2B, 0x1B, 0x17, 0x04}, turn);
  CLandlordGame::Game()->GetGameTable().m_wLastOutUser = 0;
  Post(EN_NOTIFY_OUT_CARD);
  Frame();
  const std::vector<Sent> game = sends_.Game();
  ASSERT_EQ(game.size(), 1u);
  EXPECT_EQ(game[0].sub, 202);
  // One count byte, 20 bytes of cards as held and 20 bytes of cards as read: 1 + 20 + 20 = 41. The
  // held cards therefore start at offset 1 and the readings at 21, as the check below uses them.
  ASSERT_EQ(game[0].body.size(), 41u);
  const uint8_t n = game[0].body[0];
  ASSERT_EQ(n, 2);
  // The play is judged by the rules instead of being compared with fixed bytes, so any two-card
  // play that beats the tens passes.
  BotTurn beat;
  beat.held = turn.data();
  beat.read = turn.data();
  beat.count = 2;
  EXPECT_TRUE(
      CBotStrategy::IsValidWildcard(rules, game[0].body.data() + 1, n, game[0].body.data() + 1,
                                    game[0].body.data() + 21, n, beat));
}

TEST_F(CBotControllerTest, TrusteeModeHandsThePlayToTheServer) {
  // The same kind of turn without trustee mode would send a play with sub command 2, as the
  // classic test shows. Here the single message is the trustee request, whose body begins with the
  // own chair.
  MakeBot(1, true);
  SitAtTable(CLandlordGame::kKindClassic);
  SetTurn(STATUS_PLAYING, {0x0B, 0x09, 0x08});
  Post(EN_NOTIFY_GAME_START);
  Frame();
  const std::vector<Sent> game = sends_.Game();
  ASSERT_EQ(game.size(), 1u) << "the trustee request and no play";
  EXPECT_EQ(game[0].sub, 4);
  EXPECT_EQ(game[0].body, (Bytes{kOwnChair, 0, 1, 0}));
}

TEST_F(CBotControllerTest, ReportsTheHandAfterTheOwnScoreChangeThenLeaves) {
  MakeBot();
  SitAtTable(CLandlordGame::kKindClassic);
  CGameTable& table = CLandlordGame::Game()->GetGameTable();
  // The landlord in chair 2 wins 8 and each farmer loses 4, so the own gold should go from 5000 to
  // 4996.
  table.m_wBankerUser = 2;
  table.m_GameEnd.lGameScore[0] = -4;
  table.m_GameEnd.lGameScore[kOwnChair] = -4;
  table.m_GameEnd.lGameScore[2] = 8;
  Post(EN_NOTIFY_GAME_END);
  // One short frame stays below the score wait, so the report must hold back until the new gold
  // arrives.
  Frame();
  EXPECT_TRUE(lines_.empty()) << "the gold after the hand is not known yet";

  net_recv::CSingleTypeNetRecvMessage<CMD_GR_UserScore, 8, 102> other;
  other.body.dwUserID = kOwnUser + 10;
  other.body.dwGold = 1;
  // The payload travels as void* and is cast back to CNetMsg*, so it must be converted to that
  // base first; a derived pointer could have another address.
  Post(EN_NOTIFY_IN_NET_MSG, static_cast<CNetMsg*>(&other));
  EXPECT_TRUE(lines_.empty());
  net_recv::CSingleTypeNetRecvMessage<CMD_GR_UserScore, 8, 102> mine;
  // Only the own user's score message completes the report; the one for 7011 above left lines_
  // empty. The gold printed is the 4996 from this message.
  mine.body.dwUserID = kOwnUser;
  mine.body.dwGold = 4996;
  Post(EN_NOTIFY_IN_NET_MSG, static_cast<CNetMsg*>(&mine));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], "hand 1: room 31 kind 203 chair 1 landlord 2 score -4 gold 4996");

  // The last hand: it stands up and, without an answer, ends after a short wait.
  ASSERT_FALSE(sends_.sent.empty());
  EXPECT_EQ(sends_.sent.back().main, 8);
  EXPECT_EQ(sends_.sent.back().sub, 4);
  // The whole leave wait passes in one step, which ends the run without any answer to the stand-up
  // request.
  Frame(CBotController::kLeaveWaitSeconds);
  ASSERT_EQ(lines_.size(), 2u);
  // The longest wait for the server is wall-clock time, so only its field is checked.
  const std::string summary = "summary: user 7001 hands 1 wins 0 losses 1 gold 4996 maxwait_ms ";
  // rfind with position 0 can match only at the start, so this is a prefix check.
  ASSERT_EQ(lines_[1].rfind(summary, 0), 0u) << lines_[1];
  const std::string wait = lines_[1].substr(summary.size());
  EXPECT_FALSE(wait.empty());
  EXPECT_EQ(wait.find_first_not_of("0123456789"), std::string::npos) << wait;
  EXPECT_EQ(bot_->GetState(), CBotController::State::Done);
  EXPECT_EQ(bot_->ExitCode(), 0);
}

TEST_F(CBotControllerTest, AHandWithoutAScoreChangeIsReportedAfterAWait) {
  MakeBot(2);
  SitAtTable(CLandlordGame::kKindWildcard);
  CGameTable& table = CLandlordGame::Game()->GetGameTable();
  table.m_wBankerUser = kOwnChair;
  // A wildcard hand's result is read from m_LzGameEnd, where the classic test fills m_GameEnd.
  table.m_LzGameEnd.lGameScore[kOwnChair] = 6;
  Post(EN_NOTIFY_GAME_END);
  // Half the wait prints nothing, and the second half reaches the limit. With no score message the
  // gold stays at 5000; the score of 6 is reported but not added to it.
  Frame(CBotController::kScoreWaitSeconds / 2);
  EXPECT_TRUE(lines_.empty());
  Frame(CBotController::kScoreWaitSeconds / 2);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], "hand 1: room 31 kind 2001 chair 1 landlord 1 score 6 gold 5000");
  EXPECT_EQ(bot_->GetState(), CBotController::State::Running) << "one more hand to play";
}

TEST_F(CBotControllerTest, ARefusedLogonEndsWithTheServersText) {
  MakeBot();
  net_recv::CGpLogonError error;
  // Code 1062 is not final: the bot answers with another message, main command 18, and keeps
  // running. Code 2 below ends the run, with an exit code of its own and the server's code and
  // text in the reason.
  error.head.lErrorCode = 1062;
  std::strcpy(error.szText, "taken");
  Post(EN_NOTIFY_LOGON_FAILED, &error);
  EXPECT_EQ(bot_->GetState(), CBotController::State::Running) << "the device account is tried";
  ASSERT_FALSE(sends_.sent.empty());
  EXPECT_EQ(sends_.sent.back().main, 18);

  error.head.lErrorCode = 2;
  std::strcpy(error.szText, "wrong password");
  Post(EN_NOTIFY_LOGON_FAILED, &error);
  EXPECT_EQ(bot_->GetState(), CBotController::State::Failed);
  EXPECT_EQ(bot_->ExitCode(), CBotController::kExitLogonRefused);
  EXPECT_NE(bot_->FailureReason().find("(2): wrong password"), std::string::npos);
}

}  // namespace
