/*
 * Drives a table scene without a server by writing cards, turn and status into the game model and
 * then posting the notification that makes the scene read them. The model must be complete before
 * the post. In the other direction the fixture takes the network proxy's place as listener for
 * outgoing messages and stores them in sent_, where Sent() and SentPlays() look them up. Tests
 * clear sent_ when they want to judge only later steps.
 */
#include "ScriptedTable.h"

#include <algorithm>
#include <cstring>

#include "base/CMessageCenter.h"
#include "base/net/CNetProxy.h"
#include "database/CGamePlayer.h"
#include "engine/core/Director.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "logic/CGameLogic.h"
#include "protocol/SendMessages.h"
#include "table/CPlayRules.h"

namespace table_test {

// Notes each call with its name, signature and first argument if that is an integer, otherwise 0.
// Returning true reports the call as handled.
bool RecordingHost::CallStaticVoid(const std::string& method, const std::string& signature,
                                   const std::vector<CHostArg>& args) {
  Call call{method, signature, 0};
  if (!args.empty() && args.front().kind == CHostArg::Kind::Int) call.firstInt = args[0].intValue;
  calls.push_back(call);
  return true;
}

void ScriptedTable::SetUp() {
  TableTest::SetUp();
  if (HasFatalFailure()) return;
  auto host = std::make_unique<RecordingHost>();
  // The raw pointer is taken before the move, because ownership passes on with it and the tests
  // still want to read the recorded calls.
  host_ = host.get();
  wiredHost_ = SetDeviceHost(std::move(host));
  // Nothing leaves the process: the proxy exists (the connection watch closes it) but
  // does not take the outgoing messages; this fixture does.
  CMessageCenter* hub = CMessageCenter::getInstance();
  hub->RemoveListenner(EN_NOTIFY_OUT_NET_MSG, CNetProxy::getInstance());
  hub->AddListenner(EN_NOTIFY_OUT_NET_MSG, this);

  CGamePlayer::getInstance()->m_dwUserID = kOwnUser;
  CLandlordGame* game = CLandlordGame::Game();
  for (uint16_t chair = 0; chair < 3; ++chair) {
    tagUserData user;
    // Chair 0 gets the own user id, chairs 1 and 2 the next two, so the player always sits in
    // chair 0.
    user.dwUserID = kOwnUser + chair;
    user.wTableID = kTable;
    user.wChairID = chair;
    user.cbUserStatus = US_PLAYING;
    user.cbGender = chair == 1 ? 1 : 0;
    user.dwGold = 5000;
    game->UserComing(user);
  }
  for (uint16_t chair = 0; chair < 3; ++chair) {
    // Seventeen cards each, the same for all three chairs: enough to show a hand, not a real deal.
    SetHand(chair, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                    0x11, 0x12, 0x13, 0x14});
  }
  Model().m_wMultiple = 1;
  engine::Director::getInstance()->runWithScene(NewTableScene());
  StepGameTime(0.1f);
  ASSERT_NE(Table(), nullptr);
  // Forgets what the scene sent on starting.
  sent_.clear();
}

void ScriptedTable::TearDown() {
  // Stops listening before the base class tears down, so nothing sent during that reaches this
  // fixture.
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_OUT_NET_MSG, this);
  TableTest::TearDown();
  sent_.clear();
}

void ScriptedTable::Notify(CNotification* n) {
  if (n->id == EN_NOTIFY_OUT_NET_MSG) {
    sent_.emplace_back(static_cast<CNetMsg*>(n->data));  // the sender hands it over
    return;
  }
  TableTest::Notify(n);
}

void ScriptedTable::Post(EN_NOTIFY_ID id, unsigned int value, void* data) {
  CMessageCenter::SendNotify(CNotification::Create(id, data, false, value));
}

void ScriptedTable::SetHand(uint16_t chair, const std::vector<uint8_t>& cards) {
  CGameTable& t = Model();
  // Clears the whole row first, so a shorter hand leaves no old cards behind its end. The new
  // cards must fit into the row.
  std::memset(t.m_bHandCardData[chair], 0, sizeof(t.m_bHandCardData[chair]));
  std::copy(cards.begin(), cards.end(), t.m_bHandCardData[chair]);
  t.m_vwPlayingCardsCount[chair] = static_cast<uint16_t>(cards.size());
}

void ScriptedTable::SetTurn(uint16_t chair, const std::vector<uint8_t>& cards) {
  CGameTable& t = Model();
  // Sorts a copy, because the type checks below and the stored turn all use the sorted order,
  // while callers may list the cards in any order.
  std::vector<uint8_t> sorted = cards;
  CGameLogic::Logic()->SortCardList(sorted.data(), static_cast<uint8_t>(sorted.size()), 0);
  std::memset(t.m_bTurnCardData, 0, sizeof(t.m_bTurnCardData));
  std::copy(sorted.begin(), sorted.end(), t.m_bTurnCardData);
  t.m_bTurnCardCount = static_cast<uint8_t>(sorted.size());
  t.m_bTurnCardType =
      CGameLogic::Logic()->GetCardType(sorted.data(), static_cast<uint8_t>(sorted.size()));
  t.m_bTurnPlayType =
      CPlayRules().PlayType(sorted.data(), sorted.data(), static_cast<uint8_t>(sorted.size()));
  t.m_wLastOutUser = chair;
}

// Sets the status, the current player and the landlord, then has the scene rebuild itself as for a
// player returning to a running hand.
void ScriptedTable::Resume(uint8_t state, uint16_t current, uint16_t landlord) {
  CLandlordGame::Game()->m_bGameStatus = state;
  Model().m_wCurrentUser = current;
  Model().m_wBankerUser = landlord;
  Post(EN_NOTIFY_USER_RETURN);
  StepGameTime(0.1f);
}

void ScriptedTable::ArrivePlay(uint16_t chair, uint16_t next, const std::vector<uint8_t>& cards) {
  CGameTable& t = Model();
  std::vector<uint8_t> left(t.m_bHandCardData[chair],
                            t.m_bHandCardData[chair] + t.m_vwPlayingCardsCount[chair]);
  for (uint8_t card : cards) {
    auto it = std::find(left.begin(), left.end(), card);
    // Takes out one copy per played card. A card that is not in the hand is skipped, so a test may
    // let a rival play cards it never dealt.
    if (it != left.end()) left.erase(it);
  }
  SetHand(chair, left);
  SetTurn(chair, cards);
  t.m_wCurrentUser = next;
  Post(EN_NOTIFY_OUT_CARD);
}

void ScriptedTable::ArrivePass(uint16_t chair, uint16_t next, bool newRound) {
  CGameTable& t = Model();
  t.m_wLastOutUser = chair;
  t.m_wCurrentUser = next;
  // A new round removes the cards to beat, so the next player leads freely; otherwise they stay in
  // force.
  if (newRound) {
    t.m_bTurnCardCount = 0;
    std::memset(t.m_bTurnCardData, 0, sizeof(t.m_bTurnCardData));
  }
  Post(EN_NOTIFY_PASS_CARD);
}

std::vector<std::vector<uint8_t>> ScriptedTable::SentPlays() const {
  std::vector<std::vector<uint8_t>> plays;
  for (const auto& msg : sent_) {
    if (const auto* play = dynamic_cast<const net_send::CGameCOutCard*>(msg.get())) {
      // Copies only the counted cards, not the rest of the fixed-size array.
      plays.emplace_back(play->body.bCardData, play->body.bCardData + play->body.bCardCount);
    }
  }
  return plays;
}

bool ScriptedTable::Sent(uint16_t main, uint16_t sub) const {
  return std::any_of(sent_.begin(), sent_.end(), [&](const std::unique_ptr<CNetMsg>& m) {
    return m->wMainCmdID == main && m->wSubCmdID == sub;
  });
}

std::vector<uint8_t> ScriptedTable::SelectedBytes() const {
  std::vector<tagPoker> picked;
  Table()->handView()->getSelectedCard(picked);
  std::vector<uint8_t> bytes;
  for (const tagPoker& p : picked) bytes.push_back(p.toByte());
  // Sorted by byte value, so that a test can compare the selection without regard to the order of
  // picking.
  std::sort(bytes.begin(), bytes.end());
  return bytes;
}

std::string ScriptedTable::TextOf(const std::string& name) const {
  auto* label = dynamic_cast<engine::ui::Text*>(Table()->widget(name));
  // A missing widget and one that is no plain text both give an empty string.
  return label ? label->getText() : std::string();
}

}  // namespace table_test
