// The hand at the classic table: deal, bids and grabs, the open-hand choice, plays,
// passes, hints, trustee, the countdown, the card-type reactions, the end of the hand and
// the return to a running hand.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/CGlobal.h"
#include "base/DeviceBridge.h"
#include "base/SafeFormat.h"
#include "base/SoundSwitches.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/DDZ_Server.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/FadeOut.h"
#include "engine/gfx/actions/FadeTo.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/gfx/actions/Show.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "dialogs/DialogHelpers.h"
#include "protocol/GameMessageSend.h"
#include "protocol/SendMessages.h"
#include "table/CPlayRules.h"

using engine::ui::Widget;

namespace {

// The cards of a row or play: the non-zero bytes among the first `limit`.
uint8_t CopyCards(const uint8_t* from, int limit, uint8_t out[20]) {
  // Zero bytes are skipped, not taken as the end, so gaps close up: {3, 0, 5} with limit 3 writes
  // 3, 5 and returns 2. Bytes of out past the returned count keep their old content, so a caller
  // that needs a clean tail must zero the buffer first. A limit above 20 is cut to the size of
  // out.
  uint8_t n = 0;
  for (int i = 0; i < limit && i < 20; ++i) {
    if (from[i] != 0) out[n++] = from[i];
  }
  return n;
}

// Handed to TableRules::IsBeatPlay() as its test, so the history check itself needs no access to
// the card logic.
bool IsMissileRecord(const TableRules::PlayRecord& r) {
  return CGameLogic::Logic()->GetCardType(r.cards, r.count) == CT_Missile;
}

// A whole number of seconds, 1, 2 or 3, so the robots of the guide hand do not all answer after
// the same pause.
float RobotDelay() { return static_cast<float>(std::rand() % 3 + 1); }

// Completes a voice key: "EFFECTFILE_CALL" becomes "EFFECTFILE_CALL_M" or "EFFECTFILE_CALL_F". The
// pass and bigger voices do not use it; their keys end in 1 for male and 0 for female.
const char* GenderSuffix(bool male) { return male ? "_M" : "_F"; }

// The opponents' cards left at the end of a hand are laid in rows of this many cards, so
// that the two hands stay on their own sides of the own result plate.
constexpr int kRevealedPerRow = 8;


}  // namespace

// ---- Defaults of the rule hooks ---------------------------------------------------------

bool GameScene::isBombType(uint8_t type) const { return type == CT_Bomb || type == CT_Missile; }
// Kept apart from isBombType(), which is true for a missile too: both kinds double the multiple,
// but the missile alone also shortens the next countdown in onOutCard().
bool GameScene::isMissileType(uint8_t type) const { return type == CT_Missile; }
TableRules::CardTypeReaction GameScene::reactionFor(uint8_t type) const {
  return TableRules::ClassicReaction(type);
}
std::string GameScene::cardSoundFor(uint8_t type, uint8_t firstValue, bool male) const {
  return TableRules::ClassicCardSound(type, firstValue, male);
}
void GameScene::sortCards(uint8_t* cards, uint8_t count) const {
  CGameLogic::Logic()->SortCardList(cards, count, 0);
}
// Gives a copy of the cards to beat, so callers can sort it without reordering the table's own
// row. A result of 0 means nothing lies on the table and the player leads.
uint8_t GameScene::searchTurnCards(uint8_t out[20]) const {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  return CopyCards(table.m_bTurnCardData, table.m_bTurnCardCount, out);
}
// Any non-zero wTrustee counts as on. The chair is the server's number; onTrustee() turns it into
// a seat.
std::pair<uint16_t, bool> GameScene::trusteeEvent() const {
  const CMD_C_UserTrustee& t = CLandlordGame::Game()->GetGameTable().m_Trustee;
  return {t.wChairID, t.wTrustee != 0};
}
const CMD_S_GameEnd& GameScene::endRecord() const {
  return CLandlordGame::Game()->GetGameTable().m_GameEnd;
}

// Checks the cards against both the own hand and the cards to beat, without changing either. It
// also serves as the gate for plays nobody pressed, through tryAutoLastPlay().
bool GameScene::isPlayable(const uint8_t* cards, uint8_t count) const {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  const uint16_t own = ownChair();
  // The chair indexes the hand rows, so a player without a seat has to be turned away before the
  // next lines.
  if (own > 2) return false;
  PlaySelection selection;
  selection.hand = table.m_bHandCardData[own];
  // Capped before it is narrowed to a byte, so a larger count cannot wrap round to a small one.
  selection.handCount = static_cast<uint8_t>(std::min<int>(table.m_vwPlayingCardsCount[own], 20));
  selection.cards = cards;
  selection.count = count;
  selection.turnHeld = table.m_bTurnCardData;
  selection.turnCount = table.m_bTurnCardCount;
  return CPlayRules().Check(selection).Playable();
}

// The caller must have checked and sorted the cards and must keep count within the message's card
// array; onPlayPressed() collects at most 20. In the guide hand the local guide_ takes the play
// and nothing goes to the network.
void GameScene::sendPlay(const uint8_t* cards, uint8_t count) {
  if (guideMode_) {
    if (guide_) guide_->OutCard(cards, count);
    return;
  }
  auto* msg = new net_send::CGameCOutCard();
  msg->body.bCardCount = count;
  // The slots behind the last card go out as zero, the value CopyCards() reads as an empty slot.
  std::memset(msg->body.bCardData, 0, sizeof(msg->body.bCardData));
  std::memcpy(msg->body.bCardData, cards, count);
  msg->SendSelfToNetwork();
}

void GameScene::sendEmptyGameMessage(uint16_t sub) {
  net_send::SendEmptyGameMessage(sub);
}

// ---- Buttons ------------------------------------------------------------------------------

void GameScene::onCall(int answer) {
  CLandlordGame* game = CLandlordGame::Game();
  if (game->m_bGameStatus == STATUS_DOUBLE_SCORE) {
    onGrab(answer);  // the countdown presses "no call" for a grab as well
    return;
  }
  show("btn_call_0", false);
  show("btn_call_1", false);
  // Stopping the clock together with the buttons keeps a later tick from sending a second answer
  // for the same bid.
  showTimer(-1, false);
  // 255 is the refusal and 1 the call. In the guide hand onBid() recognises a refusal by the same
  // 255, found in m_wMultiple.
  const uint8_t score = answer == 0 ? 255 : 1;
  if (guideMode_) {
    if (guide_) guide_->CallScore(score);
    return;
  }
  net_send::SendGameRecord(subCommands().call, CMD_C_LandScore{score});
}

void GameScene::onGrab(int answer) {
  show("btn_grab_0", false);
  show("btn_grab_1", false);
  showTimer(-1, false);
  const uint8_t grab = answer == 0 ? 0 : 1;
  if (guideMode_) {
    // The local server takes calls and grabs through the same CallScore(), so a declined grab goes
    // there as kRefuse, while the network record carries a plain 0 or 1.
    if (guide_) guide_->CallScore(grab ? 1 : DDZ_Server::kRefuse);
    return;
  }
  net_send::SendGameRecord(subCommands().grab, CMD_C_GrabLandlord{grab});
}

void GameScene::onStart(int answer) {
  show("btn_start_0", false);
  show("btn_start_1", false);
  showTimer(-1, false);
  const uint8_t open = answer == 0 ? 0 : 1;
  if (guideMode_) {
    // The choice has to be in the table before StartGame() runs, because onGameStart() reads
    // m_bShowCards to choose the voice and to lay the landlord's hand open.
    CLandlordGame::Game()->GetGameTable().m_bShowCards = open;
    if (guide_) guide_->StartGame();
    return;
  }
  net_send::SendGameRecord(subCommands().show, CMD_C_BrightCard{open});
}

void GameScene::onPlayPressed() {
  CLandlordGame* game = CLandlordGame::Game();
  // acted_ is set by a play or a pass and cleared when the own turn comes round again, so a second
  // press before the server's answer sends nothing.
  if (!hand_ || game->m_bGameStatus != STATUS_PLAYING || acted_) {
    engine::log("GameScene: play ignored (status %d, already acted %d)", game->m_bGameStatus, acted_);
    return;
  }
  std::vector<tagPoker> picked;
  // The selection is copied into a zeroed array of 20 cards; any picked beyond that are dropped
  // before the check.
  hand_->getSelectedCard(picked);
  uint8_t cards[20] = {};
  uint8_t n = 0;
  for (const tagPoker& p : picked) {
    if (n < 20) cards[n++] = p.toByte();
  }
  if (isPlayable(cards, n)) {
    // The hand view is left alone here: the cards leave it in onOutCard(), when the play comes
    // back as an event, so a play that is never confirmed does not lose cards on screen.
    sortCards(cards, n);
    sendPlay(cards, n);
    show("btn_pass", false);
    show("btn_play", false);
    show("btn_help", false);
    acted_ = true;
    return;
  }
  engine::log("GameScene: the selection of %d cards cannot be played", n);
  // In trustee an unplayable choice becomes a pass, but only where a pass is allowed.
  if (trustee_[0]) {
    if (game->GetGameTable().m_bTurnCardCount > 0) onPass();
    return;
  }
  showImageTip("imgnoreasonable");
}

void GameScene::onPass() {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  // With no cards to beat the player leads and must play, so a pass is refused here for every
  // caller, the hint button included.
  if (acted_ || table.m_bTurnCardCount == 0) return;
  if (guideMode_) {
    if (guide_) guide_->PassCard();
  } else {
    sendEmptyGameMessage(subCommands().pass);
  }
  acted_ = true;
  // Cards raised by a hint or by hand would otherwise stay up after the turn is gone.
  if (hand_) hand_->unSelectAllCard();
  show("btn_pass", false);
  show("btn_play", false);
  show("btn_help", false);
}

// Each press shows the next possible play. The plays are searched anew every time, and hintIndex_,
// counted from 1, tells which one to raise; onOutCard() and onPassCard() set it back to 0 for the
// next turn.
void GameScene::onHint() {
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  const uint16_t own = ownChair();
  if (!hand_ || own > 2) return;
  ++hintIndex_;
  uint8_t handCards[20] = {};
  const uint8_t count = CopyCards(table.m_bHandCardData[own], table.m_vwPlayingCardsCount[own],
                                  handCards);
  sortCards(handCards, count);
  uint8_t turn[20] = {};
  const uint8_t turnCount = searchTurnCards(turn);
  sortCards(turn, turnCount);
  tagAllCanOutCard found{};
  CGameLogic::Logic()->SearchAllOutCard(handCards, count, turn, turnCount, found, false);
  // Nothing in the hand beats the table, so the hint becomes a pass. When the player leads,
  // onPass() returns without sending anything.
  if (found.cbCardTypeCount == 0) {
    onPass();
    passedByHint_ = true;
    return;
  }
  // The plays lie one behind the other in cbCardData, so the lengths of the earlier ones add up to
  // the offset. With lengths 2, 2 and 4 the third press starts at card 4 and raises 4 cards; the
  // fourth press exceeds the count of 3 and starts again at the first play.
  if (hintIndex_ > found.cbCardTypeCount) hintIndex_ = 1;
  int offset = 0;
  for (int i = 0; i < hintIndex_ - 1; ++i) offset += found.cbEachHandCardCount[i];
  hand_->unSelectAllCard();
  hand_->setSelectedCard(found.cbCardData + offset, found.cbEachHandCardCount[hintIndex_ - 1]);
  show("btn_play", true);
}

// Sends a wish, not a state: trustee_ changes in onTrustee(), once the event arrives. Pressing
// "on" while trustee already runs sends 0, so the same button also switches it off.
void GameScene::onTrusteeButton(bool on) {
  if (CLandlordGame::Game()->m_bGameStatus != STATUS_PLAYING || guideMode_) return;
  const uint16_t own = ownChair();
  if (own > 2) return;
  CMD_C_UserTrustee record{own, static_cast<uint16_t>(on ? (trustee_[0] ? 0 : 1) : 0)};
  net_send::SendGameRecord(subCommands().trustee, record);
}

void GameScene::showImageTip(const std::string& name) {
  // While trustee is on, its cancel button is visible and the tips are held back, since the player
  // is not choosing cards.
  if (Widget* cancel = widget("btncanceltrust"); cancel != nullptr && cancel->isVisible()) return;
  Widget* tip = widget(name);
  // Both tips are stopped and hidden first, so two never show together and the fade of an earlier
  // call cannot hide the new one.
  for (const char* other : {"imgnobig", "imgnoreasonable"}) {
    if (Widget* w = widget(other)) {
      w->stopAllActions();
      w->setVisible(false);
    }
  }
  if (tip == nullptr) return;
  // An earlier FadeOut leaves the opacity at 0, so without this the tip would come back invisible.
  // It then stands for 2 s and fades for 0.5 s.
  tip->setOpacity(255);
  tip->setVisible(true);
  tip->runAction(engine::Sequence::create(
      {engine::DelayTime::create(2.0f), engine::FadeOut::create(0.5f), engine::Hide::create()}));
}

// ---- Smart selection ----------------------------------------------------------------------

void GameScene::onSmartSelect() {
  // Completes a play from two picked cards: it searches the possible plays for the first whose
  // last two cards, after sorting, have the ranks of the picks, and raises that play. When nothing
  // fits, the player's own selection stays as it is.
  CLandlordGame* game = CLandlordGame::Game();
  if (!hand_ || game->m_bGameStatus != STATUS_PLAYING) return;
  const CGameTable& table = game->GetGameTable();
  // The held type is not consulted when the player leads; 0 then stands for "no type to follow".
  const uint8_t turnType = table.m_bTurnCardCount == 0 ? 0 : table.m_bTurnCardType;
  // Works when leading or against a straight or a bomb; against other types two picked cards stay
  // two cards.
  if (table.m_bTurnCardCount != 0 && turnType != CT_SingleLine && turnType != CT_Bomb) return;
  std::vector<tagPoker> picked;
  hand_->getSelectedCard(picked);
  if (picked.size() != 2) return;
  const CGameLogic* logic = CGameLogic::Logic();
  const uint8_t first = picked[0].toByte();
  const uint8_t second = picked[1].toByte();
  const uint8_t firstRank = logic->GetCardLogicValue(first);
  const uint8_t secondRank = logic->GetCardLogicValue(second);
  // A straight holds each rank once, so a picked pair cannot be part of one.
  if (turnType == CT_SingleLine && firstRank == secondRank) return;
  const uint16_t own = ownChair();
  if (own > 2) return;
  uint8_t handCards[20] = {};
  const uint8_t count = CopyCards(table.m_bHandCardData[own], table.m_vwPlayingCardsCount[own],
                                  handCards);
  sortCards(handCards, count);
  // When the player leads there are no cards to search against, so these five stand in as the turn
  // and equalTop is passed as true. With real cards on the table it is passed as false.
  static const uint8_t kAssumed[5] = {0x07, 0x06, 0x05, 0x04, 0x03};
  uint8_t turn[20] = {};
  uint8_t turnCount = 5;
  bool equalTop = true;
  if (table.m_bTurnCardCount == 0) {
    std::memcpy(turn, kAssumed, 5);
  } else {
    turnCount = searchTurnCards(turn);
    sortCards(turn, turnCount);
    equalTop = false;
  }
  tagAllCanOutCard found{};
  logic->SearchAllOutCard(handCards, count, turn, turnCount, found, equalTop);
  int offset = 0;
  for (int i = 0; i < found.cbCardTypeCount; ++i) {
    const int len = found.cbEachHandCardCount[i];
    uint8_t cand[20] = {};
    std::memcpy(cand, found.cbCardData + offset, len > 20 ? 20 : len);
    offset += len;
    // The comparison below reads the last two cards, so a single card has to be skipped. The
    // offset was already moved on, so skipping does not lose the place of the next play.
    if (len < 2) continue;
    sortCards(cand, static_cast<uint8_t>(len));
    // The order of picking counts: the first pick must match the last card but one, the second
    // pick the last. With picks of rank 5 and 4, a play of ranks 8 7 6 5 4 fits, while 9 8 7 6 5
    // does not.
    if (logic->GetCardLogicValue(cand[len - 1]) != secondRank ||
        logic->GetCardLogicValue(cand[len - 2]) != firstRank) {
      continue;
    }
    // The search may have taken the same rank in another suit. Putting the picked cards back in
    // keeps exactly those two raised.
    cand[len - 1] = second;
    cand[len - 2] = first;
    hand_->setSelectedCard(cand, len);
    return;
  }
}

// ---- Countdown ----------------------------------------------------------------------------

bool GameScene::isCountdownRunning() const { return isScheduled("tick"); }

// The old tick always goes first, so two countdowns never run side by side. A negative time just
// stops and hides the clock, 0 makes it expire at once, and a positive time starts it. The run
// argument matters for 0 alone; a positive time ticks either way.
void GameScene::showTimer(int seconds, bool run) {
  unschedule("tick");
  show("imgtimer", false);
  show("imgtimer_0", false);
  if (seconds < 0) return;
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  if (seconds == 0) {
    countdown_ = 0;
    if (game->m_bGameStatus == STATUS_PLAYING) {
      show("btn_pass", false);
      show("btn_play", false);
      show("btn_help", false);
    }
    // The expiry goes through the scheduler instead of being called here, so the caller can finish
    // its own steps first. timerTick() then counts from 0 to -1 and takes the expired path.
    if (run) scheduleOnce("tick", [this](float) { timerTick(); }, 0.0f);
    return;
  }
  countdown_ = seconds;
  // The own clock serves the own turn and also the time between hands, when inHand_ is false and
  // m_wCurrentUser says nothing about who must act. During a hand in trustee it keeps counting but
  // stays hidden.
  const bool ownTurn = ownChair() < 3 && table.m_wCurrentUser == ownChair();
  if (!inHand_ || ownTurn) {
    setText("timenum_0", std::to_string(seconds));
    show("imgtimer_0", !inHand_ || !trustee_[0]);
  } else {
    setText("timenum0", std::to_string(seconds));
    const uint16_t seat = seatOf(table.m_wCurrentUser);
    // The other two seats share one clock, which is moved to the side of the player whose turn it
    // is. With no valid seat it stays hidden, though the tick still runs.
    if (Widget* timer = widget("imgtimer"); timer != nullptr && seat <= 2) {
      timer->setPosition(seat == 1 ? engine::Vec2{285, 102} : engine::Vec2{-285, 102});
      timer->setVisible(true);
    }
  }
  schedule("tick", [this](float) { timerTick(); }, 1.0f);
}

// showTimer(3) puts up 3, and the ticks show 2, 1 and 0, so the expiry falls on the third tick. A
// count below zero, as after showTimer(0), is written as 0.
void GameScene::timerTick() {
  --countdown_;
  const std::string text = std::to_string(countdown_ < 0 ? 0 : countdown_);
  setText("timenum_0", text);
  setText("timenum0", text);
  if (countdown_ > 0) return;
  unschedule("tick");
  CLandlordGame* game = CLandlordGame::Game();
  const bool ownTurn = ownChair() < 3 && game->GetGameTable().m_wCurrentUser == ownChair();
  // The clock of another player is for display, and in the guide hand the player is not hurried,
  // so neither leads to an answer.
  if (!ownTurn || guideMode_ || !inHand_) return;
  switch (game->m_bGameStatus) {
    case STATUS_SCORE:
    case STATUS_DOUBLE_SCORE:
      // Serves both bidding phases: onCall() passes the refusal on to onGrab() when the grabs have
      // begun.
      onCall(0);
      break;
    case STATUS_BRIGHT:
      onStart(0);
      break;
    // A turn that runs out during play sends nothing from here; leftover open-hand buttons are
    // taken down and that is all.
    case STATUS_PLAYING:
      show("btn_start_0", false);
      show("btn_start_1", false);
      break;
    default:
      break;
  }
}

// ---- Deal, bids, open-hand choice, game start --------------------------------------------

void GameScene::onDeal() {
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  // During the bids the own clock stands 100 to the right of its layout place; onGameStart() puts
  // it back for the plays.
  if (Widget* timer = widget("imgtimer_0")) timer->setPosition(timerLayoutPos_ + engine::Vec2{100, 0});
  unschedule("autoLeave");
  // The end of the last hand clears the table 6 s later. If the new deal comes sooner, that timer
  // would wipe the new cards, and a ready offer still waiting on it is dropped with it.
  unschedule("delayedEnd");
  readyAfterResult_ = false;
  showTimer(-1, false);
  history_.clear();
  inHand_ = true;
  endShown_ = true;
  drawMultiple();
  drawCounters();
  drawAvatars();
  show("panel_comeintips", false);
  if (hand_) {
    hand_->clear();
    hand_->setAutoCenter(true);
    // Off for the deal and the bids; onGameStart() switches it on once the hand is settled.
    hand_->m_moveAnimation = false;
    hand_->enableTouch(true);
    hand_->setAllPokerDark(false);
  }
  show("cardbk1", true);
  show("cardbk2", true);
  for (int seat = 0; seat < 3; ++seat) {
    if (played_[seat]) {
      played_[seat]->clear();
      // Undoes what onGameEnd() did to these views: the scale of 0.35 and, for the opponents, the
      // rows for revealed cards.
      played_[seat]->setScale(0.5f);
      played_[seat]->setWidthNum(0);
    }
    const std::string s = std::to_string(seat);
    show("img_pass_" + s, false);
    show("ready" + s, false);
    show("imgcall" + s, false);
    trustee_[seat] = false;
  }
  if (bottom_) bottom_->clear();
  const uint16_t own = ownChair();
  // The animation runs on this snapshot, so a change in the model cannot disturb it half way.
  // Without a seat the count is 0 and the first tick ends the deal at once.
  dealCount_ = own < 3 ? CopyCards(table.m_bHandCardData[own], table.m_vwPlayingCardsCount[own],
                                   dealCards_)
                       : 0;
  dealShown_ = 0;
  setText("leftnum1", "0");
  setText("leftnum2", "0");
  // One card each 0.1 s, so a hand of 17 cards takes 1.7 s. While this timer is scheduled the deal
  // counts as unfinished; onBrightStart() and onGameStart() test for it.
  schedule("deal", [this](float) { dealTick(); }, 0.1f);
  requestBonusStatus();
}

void GameScene::dealTick() {
  if (dealShown_ < dealCount_) {
    PlaySEffect("EFFECTFILE_SENDCARD");
    if (hand_) hand_->AddPoker(dealCards_[dealShown_], PK_FLAG_NORMAL);
    if (!cardBacks_.empty()) {
      // The card backs are used in turn: with 4 of them the fifth card takes the first back again.
      // A flight lasts 0.15 s and a tick 0.1 s, so a back may still be moving when its turn comes;
      // it is stopped and set to the start first.
      auto& back = cardBacks_[static_cast<size_t>(dealShown_) % cardBacks_.size()];
      back->stopAllActions();
      back->setPosition({300, 277});
      back->setVisible(true);
      back->runAction(engine::Sequence::create(
          {engine::MoveTo::create(0.15f, {348, 40}), engine::Hide::create()}));
    }
    ++dealShown_;
    // The opponents' counters simply rise along with the own cards. drawCounters() in finishDeal()
    // replaces them.
    setText("leftnum1", std::to_string(dealShown_));
    setText("leftnum2", std::to_string(dealShown_));
  }
  // The tick that lays the last card also ends the deal, so there is no idle tick after it.
  if (dealShown_ < dealCount_) return;
  finishDeal(false);
}

// Ends the deal animation. When the server has moved on (the open-hand choice or the game
// start came before the animation ended), the hand is laid from the model as it is now, so
// a landlord keeps the bottom cards, and the next step sets the clock and the buttons.
void GameScene::finishDeal(bool interrupted) {
  // Must come first: with interrupted set, cards may still be waiting, and another tick would add
  // them to the hand laid out below.
  unschedule("deal");
  for (auto& back : cardBacks_) {
    back->stopAllActions();
    back->setPosition({300, 277});
    back->setVisible(false);
  }
  drawCounters();
  // A deal that ran to its end leads straight into the first bid.
  if (!interrupted) {
    showTimer(TableRules::kBidSeconds, true);
    tipsAndButtons();
  }
  if (hand_) {
    uint8_t sorted[20] = {};
    uint8_t count = static_cast<uint8_t>(dealCount_);
    // The cards were added in dealt order; the view is emptied below and filled again in display
    // order from this copy, so dealCards_ itself stays unsorted.
    std::memcpy(sorted, dealCards_, 20);
    const uint16_t own = ownChair();
    if (interrupted && own < 3) {
      const CGameTable& table = CLandlordGame::Game()->GetGameTable();
      count = CopyCards(table.m_bHandCardData[own], table.m_vwPlayingCardsCount[own], sorted);
    }
    sortForView(sorted, count);
    hand_->clear();
    hand_->setAutoCenter(true);
    for (int i = 0; i < count; ++i) hand_->AddPoker(sorted[i], PK_FLAG_NORMAL);
  }
  if (guideMode_ && !interrupted) {
    // In the guide hand chair 0 is the player and chairs 1 and 2 are robots. A robot that bids
    // first has to be started here, as no event will do it.
    const uint16_t current = CLandlordGame::Game()->GetGameTable().m_wCurrentUser;
    if (current != 0 && current < 3) robotTurnLater(true);
  }
}

// Plans one robot step; the event that follows from it plans the next. Bids and plays have their
// own timer names, and onGameEnd() cancels both.
void GameScene::robotTurnLater(bool bid) {
  if (!guideMode_ || !guide_) return;
  scheduleOnce(bid ? "robotBid" : "robotPlay", [this, bid](float) {
    // Turn and phase are read when the timer fires, not when it was set, because the hand may have
    // moved on in the meantime. A step that no longer fits is dropped.
    CLandlordGame* game = CLandlordGame::Game();
    const uint16_t current = game->GetGameTable().m_wCurrentUser;
    if (current == 0 || current > 2 || !guide_) return;
    const uint8_t state = game->m_bGameStatus;
    if (bid && (state == STATUS_SCORE || state == STATUS_DOUBLE_SCORE)) {
      guide_->AndroidCallScore(0);
    } else if (!bid && state == STATUS_PLAYING) {
      guide_->AndroidOutCard(0);
    }
  }, bid ? RobotDelay() : RobotDelay());
}

// Handles a call or, with grab set, a grab by m_wLastOutUser; m_wCurrentUser is the next to
// answer. It records the answer, plays the voice and passes the turn on.
void GameScene::onBid(bool grab) {
  CLandlordGame* game = CLandlordGame::Game();
  CGameTable& table = game->GetGameTable();
  history_.clear();
  const uint16_t chair = table.m_wLastOutUser;
  const uint16_t next = table.m_wCurrentUser;
  const bool male = isMale(chair);
  if (!grab) {
    inHand_ = true;
    // The guide hand carries a refusal as 255 in m_wMultiple, a network hand as the chair's call
    // state.
    const bool refused = guideMode_ ? table.m_wMultiple == 255
                                    : chair < 3 && table.m_bCallState[chair] == CALL_REFUSED;
    PlaySEffect(std::string(refused ? "EFFECTFILE_NOCALL" : "EFFECTFILE_CALL") + GenderSuffix(male));
    if (chair < 3) {
      table.m_bCallState[chair] = refused ? CALL_REFUSED : CALL_CALLED;
      bidValue_[chair] = refused ? 0 : 1;
    }
    // Written after the test above, since it overwrites the 255 the guide hand uses as its mark. A
    // call sets the multiple to 3, a refusal to 1.
    table.m_wMultiple = refused ? 1 : 3;
  } else {
    const bool grabbed = table.m_bGrabFlag != 0;
    PlaySEffect(std::string(grabbed ? "EFFECTFILE_GRAB" : "EFFECTFILE_NOGRAB") + GenderSuffix(male));
    if (chair < 3) table.m_bCallState[chair] = grabbed ? CALL_GRABBED : CALL_NOT_GRABBED;
  }
  if (next == ownChair()) {
    acted_ = false;
  } else if (next < 3) {
    show("imgcall" + std::to_string(seatOf(next)), false);
  }
  // The next player is about to answer again, so the mark of the earlier answer is taken away
  // before the tips are drawn.
  if (grab && next < 3) table.m_bCallState[next] = CALL_NONE;
  tipsAndButtons();
  // After the last grab there is no next chair and no clock is started; the open-hand choice or
  // the game start brings its own.
  if (!grab || next < 3) showTimer(TableRules::kBidSeconds, true);
  drawMultiple();
  if (guideMode_ && next != 0 && next < 3) robotTurnLater(true);
}

void GameScene::onBrightStart() {
  // The server does not wait for the animation. The deal is closed first, because its remaining
  // ticks would add cards to the hand laid below.
  if (isScheduled("deal")) finishDeal(true);
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  tipsAndButtons();
  showTimer(TableRules::kBrightSeconds, true);
  const uint16_t landlord = table.m_wBankerUser;
  const uint16_t own = ownChair();
  // The choice belongs to the landlord. The others see a waiting tip, and a robot landlord in the
  // guide hand answers after its usual pause.
  if (landlord != own) {
    show("img_waitbrighttips", true);
    if (guideMode_ && guide_) {
      scheduleOnce("robotStart", [this](float) { if (guide_) guide_->StartGame(); }, RobotDelay());
    }
    return;
  }
  if (!hand_ || own > 2) return;
  uint8_t cards[20] = {};
  const uint8_t n = CopyCards(table.m_bHandCardData[own], table.m_vwPlayingCardsCount[own], cards);
  sortForView(cards, n);
  hand_->setAutoCenter(false);
  hand_->clear();
  for (int i = 0; i < n; ++i) hand_->AddPoker(cards[i], PK_FLAG_NORMAL);
  // Raises the three bottom cards so the landlord can see what was added to the hand. The hand was
  // just filled from the model, so the cards must already be in it there.
  hand_->setSelectedCard(table.m_bBottomCards, 3);
  hand_->setAutoCenter(true);
}

void GameScene::onGameStart() {
  // Also needed here, since the game can start without the deal animation having ended.
  if (isScheduled("deal")) finishDeal(true);
  CLandlordGame* game = CLandlordGame::Game();
  CGameTable& table = game->GetGameTable();
  if (Widget* timer = widget("imgtimer_0")) timer->setPosition(timerLayoutPos_);
  inHand_ = true;
  tipsAndButtons();
  drawMultiple();
  for (int seat = 0; seat < 3; ++seat) {
    const std::string s = std::to_string(seat);
    show("ready" + s, false);
    show("img_pass_" + s, false);
    show("imgcall" + s, false);
  }
  show("img_waitbrighttips", false);
  drawGold();
  if (bottom_) {
    bottom_->clear();
    for (uint8_t card : table.m_bBottomCards) {
      if (card != 0) bottom_->AddPoker(card, PK_FLAG_NORMAL);
    }
  }
  showTimer(TableRules::FirstPlaySeconds(fastRoom_), true);
  drawBadges();
  const uint16_t landlord = table.m_wBankerUser;
  const uint16_t own = ownChair();
  // Drops the bottom cards that onBrightStart() raised, so they are not taken for the landlord's
  // first play.
  if (hand_) hand_->unSelectAllCard();
  if (landlord == own) {
    // The landlord leads the hand, so the first play button has to work again after the bidding.
    acted_ = false;
  } else if (openHand_ && landlord < 3) {
    Widget* target = widget(seatOf(landlord) == 2 ? "imgcardbg2" : "imgcardbg1");
    // There is one open-hand view for both opponents. It is moved into the panel on the landlord's
    // side when it is not there already, and both panels stay hidden until it is known whether the
    // hand is open.
    if (target != nullptr && openHand_->getParent() != target) openHand_->reparent(target, 480);
    show("imgcardbg1", false);
    show("imgcardbg2", false);
  }
  if (table.m_bShowCards != 0 && landlord < 3) {
    // The own hand is visible anyway, so an open hand of the player gets just a mark; another
    // landlord's hand is laid out in the side panel.
    if (landlord == own) {
      show("selfbright", true);
    } else if (openHand_) {
      uint8_t cards[20] = {};
      const uint8_t n = CopyCards(table.m_bHandCardData[landlord],
                                  table.m_vwPlayingCardsCount[landlord], cards);
      sortForView(cards, n);
      openHand_->clear();
      for (int i = 0; i < n; ++i) openHand_->AddPoker(cards[i], PK_FLAG_NORMAL);
      show(seatOf(landlord) == 2 ? "imgcardbg2" : "imgcardbg1", true);
    }
  }
  const bool male = isMale(landlord);
  PlaySEffect(std::string(table.m_bShowCards != 0 ? "EFFECTFILE_BRIGHT" : "EFFECTFILE_NOBRIGHT") +
              GenderSuffix(male));
  if (hand_) hand_->m_moveAnimation = true;
  drawCounters();
  show("btntrust", !guideMode_);
  // Starts a robot landlord on the first play. If chair 0 is the landlord, the player's own play
  // sets the robots going.
  if (guideMode_ && landlord != 0 && landlord < 3) robotTurnLater(false);
}

// ---- Plays and passes ---------------------------------------------------------------------

void GameScene::showPlayedCards(int seat, uint16_t chair, const uint8_t* cards, uint8_t count) {
  UIPoker* view = playedView(seat);
  if (view == nullptr) return;
  view->clear();
  // Cards are laid centred for the own seat, leftward for seat 1 and rightward for seat 2.
  const uint32_t layout = seat == 0 ? PK_FLAG_PLAY_CENTRED
                                    : (seat == 1 ? PK_FLAG_PLAY_LEFTWARD : PK_FLAG_PLAY_RIGHTWARD);
  const bool landlord = chair == CLandlordGame::Game()->GetGameTable().m_wBankerUser;
  for (int i = 0; i < count; ++i) {
    uint32_t flags = layout | PK_FLAG_NORMAL;
    // The landlord mark belongs on one card, the one at the layout's end. For five cards that is
    // index 0 at seat 1 and index 4 at the other seats.
    const bool top = seat == 1 ? i == 0 : i == count - 1;
    if (landlord && top) flags |= PK_FLAG_LANDLORD;
    view->AddPoker(cards[i], flags);
  }
}

// Shared end of onOutCard() and onPassCard(): when the turn has come to the player it opens the
// buttons' guard, clears the last own play and checks whether the hand holds an answer. For
// another player's turn it does nothing.
void GameScene::ownTurnAfterAction() {
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  const uint16_t own = ownChair();
  if (own > 2 || table.m_wCurrentUser != own) return;
  acted_ = false;
  if (played_[0]) played_[0]->clear();
  uint8_t handCards[20] = {};
  const uint8_t count = CopyCards(table.m_bHandCardData[own], table.m_vwPlayingCardsCount[own],
                                  handCards);
  sortCards(handCards, count);
  uint8_t turn[20] = {};
  const uint8_t turnCount = searchTurnCards(turn);
  sortCards(turn, turnCount);
  tagAllCanOutCard found{};
  CGameLogic::Logic()->SearchAllOutCard(handCards, count, turn, turnCount, found, false);
  if (found.cbCardTypeCount == 0) {
    // The tip makes sense when there are cards to beat; without them an empty search stays silent.
    if (turnCount > 0) showImageTip("imgnobig");
    return;
  }
  show("imgnobig", false);  // a tip of an earlier turn must not say so now
  if (!guideMode_) tryAutoLastPlay();
}

// Plays the last one or two cards without a press when they go out together as one valid play. Two
// cards that form no play are left to the player, and trustee is left to play by itself. It goes
// through onPlayPressed(), so the same guards and sending apply.
bool GameScene::tryAutoLastPlay() {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  const uint16_t own = ownChair();
  if (!hand_ || own > 2 || trustee_[0]) return false;
  uint8_t cards[20] = {};
  const uint8_t n = CopyCards(table.m_bHandCardData[own], table.m_vwPlayingCardsCount[own], cards);
  if (n < 1 || n > 2 || !isPlayable(cards, n)) return false;
  hand_->selectAllCard();
  onPlayPressed();
  return true;
}

void GameScene::onOutCard() {
  CLandlordGame* game = CLandlordGame::Game();
  CGameTable& table = game->GetGameTable();
  hintIndex_ = 0;
  tipsAndButtons();
  drawCounters();
  const uint16_t chair = table.m_wLastOutUser;
  const uint16_t next = table.m_wCurrentUser;
  uint8_t cards[20] = {};
  const uint8_t n = CopyCards(table.m_bTurnCardData, 20, cards);
  // Must run before the new record is added, because it judges the history as it stood when these
  // cards were laid.
  const bool beat = TableRules::IsBeatPlay(history_, IsMissileRecord);
  TableRules::PlayRecord record;
  record.chair = chair;
  record.count = n;
  std::memcpy(record.cards, cards, n);
  history_.push_back(record);
  inHand_ = true;
  if (next < 3) show("img_pass_" + std::to_string(seatOf(next)), false);
  const uint16_t seat = seatOf(chair);
  if (seat <= 2) {
    show("img_pass_" + std::to_string(seat), false);
    showPlayedCards(seat, chair, cards, n);
  }
  // The own cards leave the hand here, for pressed, automatic and trustee plays alike.
  if (chair == ownChair() && hand_) hand_->deletePoker(cards, n);
  const uint8_t type = table.m_bTurnPlayType;
  playCardReaction(next, type);
  playCardSound(chair, type, cards, beat);
  // The next player's old cards make room for the coming play. When the same chair is to play
  // again, its view holds the cards just shown and is left alone.
  if (next < 3 && next != chair) {
    if (UIPoker* view = playedView(seatOf(next))) view->clear();
  }
  // The pass voices start again after a play, so the next pass uses voice 1.
  passVoice_ = 0;
  ownTurnAfterAction();
  const bool ownTurn = next == ownChair();
  // A short clock is enough when trustee plays for the player or when a missile was laid, which
  // nothing can beat.
  const bool quick = (ownTurn && trustee_[0]) || isMissileType(type);
  showTimer(quick ? TableRules::kQuickSeconds : TableRules::TurnSeconds(fastRoom_), true);
  const uint16_t landlord = table.m_wBankerUser;
  // The open hand of another landlord is laid again from the model after each play, so it keeps
  // showing what is left.
  if (table.m_bShowCards != 0 && landlord < 3 && landlord != ownChair() && openHand_) {
    uint8_t left[20] = {};
    const uint8_t m = CopyCards(table.m_bHandCardData[landlord],
                                table.m_vwPlayingCardsCount[landlord], left);
    sortForView(left, m);
    openHand_->clear();
    for (int i = 0; i < m; ++i) openHand_->AddPoker(left[i], PK_FLAG_NORMAL);
  }
  if (isBombType(type)) {
    // The client counts the multiple itself during the hand: from 3, a first bomb gives 6 and a
    // second 12. The missile counts as a bomb here.
    table.m_wMultiple = static_cast<uint16_t>(table.m_wMultiple * 2);
    drawMultiple();
  }
  // The last play may have ended the hand; then no robot must be started.
  if (guideMode_ && next != 0 && next < 3 && game->m_bGameStatus == STATUS_PLAYING) {
    robotTurnLater(false);
  }
}

void GameScene::onPassCard() {
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  const uint16_t chair = table.m_wLastOutUser;
  const uint16_t next = table.m_wCurrentUser;
  TableRules::PlayRecord record;
  // The record gets the chair and no cards, which is how a pass stands in history_.
  record.chair = chair;
  history_.push_back(record);
  tipsAndButtons();
  inHand_ = true;
  hintIndex_ = 0;
  // Turns through three voices: after a play the passes use 1, 2, 0 and so on. The first pass of a
  // male player gives the key "EFFECTFILE_PASS_1_1".
  passVoice_ = (passVoice_ + 1) % 3;
  PlaySEffect("EFFECTFILE_PASS_" + std::to_string(passVoice_) + "_" +
              std::to_string(isMale(chair) ? 1 : 0));
  drawCounters();
  const uint16_t seat = seatOf(chair);
  if (seat <= 2) {
    show("img_pass_" + std::to_string(seat), true);
    if (UIPoker* view = playedView(seat)) view->clear();
  }
  if (next < 3) {
    show("img_pass_" + std::to_string(seatOf(next)), false);
    if (UIPoker* view = playedView(seatOf(next))) view->clear();
  }
  ownTurnAfterAction();
  const bool quick = next == ownChair() && trustee_[0];
  showTimer(quick ? TableRules::kQuickSeconds : TableRules::TurnSeconds(fastRoom_), true);
  if (guideMode_ && next != 0 && next < 3) {
    // After a pass the robot waits a fixed 1 s instead of the random pause. The timer bears the
    // same name as in robotTurnLater(), so onGameEnd() cancels it as well.
    scheduleOnce("robotPlay", [this](float) {
      CLandlordGame* g = CLandlordGame::Game();
      const uint16_t current = g->GetGameTable().m_wCurrentUser;
      if (guide_ && current != 0 && current < 3 && g->m_bGameStatus == STATUS_PLAYING) {
        guide_->AndroidOutCard(0);
      }
    }, 1.0f);
  }
}

void GameScene::playCardReaction(uint16_t nextChair, uint8_t type) {
  const TableRules::CardTypeReaction r = reactionFor(type);
  // The banner appears at the seat of the player who must answer, not of the one who played.
  // Without a next chair it falls back to the own seat.
  const uint16_t seat = nextChair < 3 ? seatOf(nextChair) : 0;
  if (r.animation >= 0 && cardTypeAnim_) {
    cardTypeAnim_->setVisible(true);
    cardTypeAnim_->getAnimation()->playWithIndex(r.animation, -1, 0);
  }
  if (!r.sound.empty()) PlaySEffect(r.sound);
  if (r.shakeDelay >= 0) shakeScreen(r.shakeDelay);
  if (r.banner >= 0 && seat <= 2) {
    Widget* holder = seatWidget("cardtypetips_", seat);
    Widget* banner = widget("tips" + std::to_string(seat) + "_" + std::to_string(r.banner));
    if (holder == nullptr || banner == nullptr) return;
    // The banners of a seat share one holder, so the one shown before has to be hidden first.
    for (const auto& child : holder->getChildren()) child->setVisible(false);
    holder->stopAllActions();
    // The last fade ended at opacity 0 and may even still be running, so the holder is stopped and
    // made opaque before the new fade of 1.2 s.
    holder->setOpacity(255);
    holder->setCascadeOpacityEnabled(true);
    holder->setVisible(true);
    banner->setVisible(true);
    holder->runAction(engine::Sequence::create({engine::FadeOut::create(1.2f), engine::Hide::create()}));
  }
}

void GameScene::playCardSound(uint16_t chair, uint8_t type, const uint8_t* cards, bool beat) {
  const bool male = isMale(chair);
  // The low four bits of a card byte are its value: 0x1D gives 13. The sound is chosen by the
  // first card, so the order in which the cards arrive matters.
  std::string key = cardSoundFor(type, static_cast<uint8_t>(cards[0] & 0x0F), male);
  // rand() % 10 is above 4 for 5 to 9, so about half the beating plays get a "bigger" voice in
  // place of the type's own. Singles and pairs keep their own sound.
  if (type != CT_Single && type != CT_Double && beat && std::rand() % 10 > 4) {
    beatVoice_ = (beatVoice_ + 1) % 3;
    key = "EFFECTFILE_BIGGER_" + std::to_string(beatVoice_) + "_" + std::to_string(male ? 1 : 0);
  }
  if (!key.empty()) PlaySEffect(key);
  if (isBombType(type)) {
    Vibrator(500);
    playMusic("MUSICFILE_BOMBEDBG");
  }
}

// The steps add up to zero in x and y, so the layer ends where it began; a changed step needs its
// counterpart, or the table drifts with each bomb.
void GameScene::shakeScreen(float delay) {
  auto move = [](float x, float y) { return engine::MoveBy::create(0.05f, {x, y}); };
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(delay), move(-2, 0), move(4, 0), move(-2, -2), move(0, 4),
       move(0, -2), move(-2, 0), move(4, 0), move(-2, -2), move(0, 4), move(0, -2), move(-2, 0),
       move(4, 0), move(-2, -2), move(0, 4), move(0, -2)}));
  // The layer is enlarged by 1 % for exactly the shaking: 15 moves of 0.05 s make the 0.75 s of
  // the delay between the two scalings.
  runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::ScaleTo::create(0.0f, 1.01f),
                                      engine::DelayTime::create(0.75f), engine::ScaleTo::create(0.0f, 1.0f)}));
}

// ---- Trustee and the connection state of other seats --------------------------------------

void GameScene::onTrustee() {
  const auto [chair, on] = trusteeEvent();
  const uint16_t seat = seatOf(chair);
  if (seat > 2) return;
  // For the other seats trustee is a mark to draw; the hand, the buttons and the clock concern the
  // own seat.
  if (seat != 0) {
    trustee_[seat] = on;
    drawTrusteeOf(seat, on);
    return;
  }
  CLandlordGame* game = CLandlordGame::Game();
  const bool ownTurn = game->GetGameTable().m_wCurrentUser == chair;
  if (on) {
    trustee_[0] = true;
    if (hand_) {
      hand_->unSelectAllCard();  // trustee chooses its own cards: none stays raised
      hand_->setAllPokerColor({150, 150, 150});
      hand_->setAllPokerDark(true);
      hand_->enableTouch(false);
    }
    show("btncanceltrust", true);
    // On the own turn the player's remaining time is cut to zero, which also takes the play
    // buttons away.
    if (ownTurn) showTimer(0, true);
    tipsAndButtons();
  } else {
    trustee_[0] = false;
    show("btncanceltrust", false);
    if (hand_) {
      hand_->enableTouch(true);
      hand_->setAllPokerDark(false);
    }
    // Taking the turn back in the middle of it gives a fresh countdown, as the old one was ended
    // when trustee began.
    if (game->m_bGameStatus == STATUS_PLAYING && ownTurn) {
      showTimer(TableRules::kAfterTrusteeSeconds, true);
      tipsAndButtons();
    }
  }
}

void GameScene::onOffline() {
  const CMD_S_UserOffline& event = CLandlordGame::Game()->GetGameTable().m_Offline;
  const uint16_t seat = seatOf(event.wChairID);
  // The own seat is skipped: the player's own connection is followed elsewhere, by offline_ and
  // its counters.
  if (seat == 0 || seat > 2) return;
  const bool offline = event.wOffline != 0;
  if (offline) {
    // The sign for a lost connection replaces the trustee mark. Coming back removes that sign but
    // does not bring the mark back; that takes a new trustee event.
    if (trustee_[seat]) trustee_[seat] = false;
    drawTrusteeOf(seat, false);
  }
  show("cut" + std::to_string(seat), offline);
}

// ---- End of the hand ----------------------------------------------------------------------

void GameScene::onGameEnd() {
  CLandlordGame* game = CLandlordGame::Game();
  CGameTable& table = game->GetGameTable();
  const CMD_S_GameEnd& end = endRecord();
  showTimer(-1, false);
  // Stays false while the result is on the table; delayedEnd() or the next deal sets it to true.
  endShown_ = false;
  readyDelay_ = 5;
  show("btntrust", false);
  show("cardbk1", false);
  show("cardbk2", false);
  if (guideMode_) {
    // A robot step still waiting would otherwise act on a hand that is over.
    unschedule("robotBid");
    unschedule("robotPlay");
    tipsAndButtons();
  } else if (const tagUserData* me = game->MeGameInfo()) {
    const tagGameServer* room = game->CurRoom();
    int32_t minimum = 0;
    // The minimum is the four bytes at offset 84 of the room record, so a change in the layout of
    // tagGameServer has to be followed here. The copy works at any alignment. Without a room the
    // minimum stays 0.
    if (room != nullptr) std::memcpy(&minimum, reinterpret_cast<const uint8_t*>(room) + 84, 4);
    if (TableRules::IsShortOfChips(me->dwGold, minimum)) {
      std::string text;
      if (FormatIntegers(CGlobal::getInstance()->GetText("GAS_ChipsNotEnough"), {minimum}, text)) {
        showToast(text);
      }
    }
  }
  hideActionButtons();
  for (const char* tip : {"imgnobig", "imgnoreasonable", "img_waitbrighttips"}) show(tip, false);
  passVoice_ = beatVoice_ = 0;
  setText("leftnum1", "0");
  setText("leftnum2", "0");
  if (hand_) hand_->enableTouch(false);
  const uint16_t own = ownChair();
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = seatOf(chair);
    if (seat > 2) continue;
    // The amount is shown without its sign. It is widened to 64 bits before it is negated, because
    // -2147483648 has no positive counterpart in 32 bits.
    const int32_t score = end.lGameScore[chair];
    const std::string s = std::to_string(seat);
    // The sign is the picture; the number beside it is the amount.
    setText("endscore" + s, std::to_string(score < 0 ? -static_cast<int64_t>(score) : score));
    Widget* flag = widget("endflag" + s);
    loadImage(flag, score >= 1 ? "game/+.png" : "game/-.png");
    // A score of 0 has no sign, so the picture loaded above is hidden.
    if (flag != nullptr) flag->setVisible(score != 0);
  }
  if (own < 3) {
    const bool won = end.lGameScore[own] >= 1;
    PlaySEffect(won ? "EFFECTFILE_WIN" : "EFFECTFILE_LOSE");
    show("panel_anispring", true);
    if (resultAnim_) {
      resultAnim_->setVisible(true);
      resultAnim_->getAnimation()->playWithIndex(won ? 3 : 4, -1, 0);
    }
  }
  // From here on showTimer() treats the clock as the one between hands and shows it at the own
  // place whoever had the last turn.
  inHand_ = false;
  for (auto& view : played_) {
    if (view) view->setScale(0.35f);
  }
  if (hand_) hand_->setAllPokerDark(false);
  show("btncanceltrust", false);
  trustee_[0] = false;
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = seatOf(chair);
    // The player's own rest stays in the hand view; the opponents' rests are laid where their
    // plays were.
    if (seat == 0 || seat > 2) continue;
    uint8_t left[20] = {};
    const uint8_t n = CopyCards(table.m_bHandCardData[chair], end.bCardCount[chair], left);
    if (n > 0) {
      sortForView(left, n);
      // Set before the cards are laid, so 17 cards go in rows of 8, 8 and 1. onDeal() removes the
      // limit again for normal plays.
      if (played_[seat]) played_[seat]->setWidthNum(kRevealedPerRow);
      showPlayedCards(seat, chair, left, n);
    } else if (played_[seat]) {
      played_[seat]->clear();
    }
  }
  // The landlord's open hand is among the revealed cards now; its panel would lie on them.
  show("imgcardbg1", false);
  show("imgcardbg2", false);
  for (int seat = 0; seat < 3; ++seat) {
    if (Widget* badge = headPart(seat, "loadlandtips")) badge->setVisible(false);
    if (Widget* mark = headPart(seat, "imgTrustee")) mark->setVisible(false);
  }
  // A spring in either direction doubles the multiple once more, for example 6 to 12, and its
  // animation takes the place of the win or lose one started above.
  if (end.bSpring != 0 || end.bUnSpring != 0) {
    table.m_wMultiple = static_cast<uint16_t>(table.m_wMultiple * 2);
    drawMultiple();
    if (resultAnim_) resultAnim_->getAnimation()->playWithIndex(end.bSpring != 0 ? 0 : 2, -1, 0);
  }
  // Taken after the last doubling and before cleanUp(), so the value shown does not depend on what
  // the clean-up does to the model.
  const uint16_t multiple = table.m_wMultiple;
  cleanUp();
  table.m_wMultiple = multiple;  // the result shows the hand's multiple until the next deal
  drawMultiple();
  drawAvatars();
  // Leaves the result and the revealed cards on the table for 6 s.
  scheduleOnce("delayedEnd", [this](float) { delayedEnd(); }, 6.0f);
  for (auto& view : revealed_) {
    if (view) view->clear();
  }
  // Without the result animation the scores show at once.
  if (!resultAnim_ || resultAnim_->getArmatureName().empty()) showEndScores();
  if (guideMode_) {
    scheduleOnce("readyOffer", [this](float) { readyOffer(); }, static_cast<float>(readyDelay_));
  }
}

void GameScene::showEndScores() {
  for (int seat = 0; seat < 3; ++seat) {
    Widget* panel = seatWidget("panel_endscore", seat);
    if (panel == nullptr) continue;
    // Restarts the effect if it is still running. Each panel grows from 0.2 to 1.5, settles at 1,
    // stands for 2 s and hides, 2.25 s in all.
    panel->stopAllActions();
    panel->setScale(0.2f);
    panel->setVisible(true);
    panel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.5f), engine::ScaleTo::create(0.05f, 1.0f),
         engine::DelayTime::create(2.0f), engine::Hide::create()}));
  }
}

// Animations report their end here by name. A finished card-type effect is just hidden, while a
// finished result animation brings up the scores, so the scores follow it instead of covering it.
// Other names are ignored.
void GameScene::onMovementEnd(const std::string& movement) {
  if (movement == "cardtype_missile" || movement == "cardtype_boom") {
    if (cardTypeAnim_) cardTypeAnim_->setVisible(false);
  } else if (movement == "cardtype_link" || movement == "cardtype_plane" ||
             movement == "ani_smoke") {
    if (cardTypeAnim_) cardTypeAnim_->setVisible(false);
    show("panel_anispring", false);
  } else if (movement == "ani_win" || movement == "ani_fial" || movement == "ani_spring" ||
             movement == "ani_unspring") {
    showEndScores();
    if (resultAnim_) resultAnim_->setVisible(false);
    show("panel_anispring", false);
  }
}

void GameScene::delayedEnd() {
  // This also runs ahead of its timer, on "ready" and on a match restart; the pending timer must
  // go, or it would clear the table a second time during the next hand.
  unschedule("delayedEnd");
  if (hand_) {
    hand_->setAutoCenter(false);
    hand_->clear();
  }
  if (bottom_) bottom_->clear();
  clearPlayedViews();
  show("imgcardbg1", false);
  show("imgcardbg2", false);
  endShown_ = true;
  requestBonusStatus();
  // The finished hand's multiple leaves with its cards; the empty table shows 1.
  CLandlordGame::Game()->GetGameTable().m_wMultiple = 1;
  drawMultiple();
  // Comes last, when the cards are gone and endShown_ is true, so the offer held back during the
  // result can now be made.
  if (readyAfterResult_) readyOffer();
}

// ---- Return to a running hand, revealed hands ---------------------------------------------

void GameScene::onUserReturn() {
  // Rebuilds the whole view from the model, since any number of events may have passed while the
  // player was away. Nothing still on the screen is relied on: the views are emptied first and
  // then filled for the current phase.
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  show("panel_comeintips", false);
  offline_ = false;
  offlineSeconds_ = offlinePhase_ = 0;
  // The watch starts from zero again, so seconds counted before the return do not count against
  // the new connection.
  schedule("watchers", [this](float) { everySecond(); }, 1.0f);
  if (tagUserData* me = game->MeGameInfo()) me->cbUserStatus = US_PLAYING;
  inHand_ = true;
  drawAvatars();
  drawMultiple();
  const uint16_t own = ownChair();
  if (hand_ && own < 3) {
    uint8_t cards[20] = {};
    const uint8_t n = CopyCards(table.m_bHandCardData[own], table.m_vwPlayingCardsCount[own], cards);
    sortForView(cards, n);
    hand_->setAutoCenter(false);
    hand_->clear();
    for (int i = 0; i < n; ++i) hand_->AddPoker(cards[i], PK_FLAG_NORMAL);
    hand_->setAutoCenter(true);
    hand_->enableTouch(true);
  }
  clearPlayedViews();
  for (int seat = 0; seat < 3; ++seat) show("img_pass_" + std::to_string(seat), false);
  if (bottom_) bottom_->clear();
  show("img_waitbrighttips", false);
  // The returning player starts with trustee off on the screen; a trustee event from the server
  // would set it again.
  trustee_[0] = false;
  show("btncanceltrust", false);
  if (hand_) hand_->setAllPokerDark(false);
  tipsAndButtons();
  const uint8_t state = game->m_bGameStatus;
  if (Widget* timer = widget("imgtimer_0")) {
    // The same two places as in a hand without a break: shifted by 100 until the plays begin, then
    // the layout place.
    timer->setPosition(state == STATUS_PLAYING ? timerLayoutPos_
                                               : timerLayoutPos_ + engine::Vec2{100, 0});
  }
  const bool ownTurn = own < 3 && table.m_wCurrentUser == own;
  // A bid clock starts for the own turn alone; when another player bids, the next event starts it.
  if ((state == STATUS_SCORE || state == STATUS_DOUBLE_SCORE) && ownTurn) {
    acted_ = false;
    showTimer(TableRules::kBidSeconds, true);
  } else if (state == STATUS_BRIGHT) {
    showTimer(TableRules::kBrightSeconds, true);
  } else if (state == STATUS_PLAYING) {
    passedByHint_ = false;
    if (bottom_) {
      for (uint8_t card : table.m_bBottomCards) {
        if (card != 0) bottom_->AddPoker(card, PK_FLAG_NORMAL);
      }
    }
    drawBadges();
    const uint16_t last = table.m_wLastOutUser;
    // The cards to beat are laid again at the seat of the player who led them. With none on the
    // table the next player leads and the seats stay empty.
    if (table.m_bTurnCardCount > 0 && last < 3) {
      uint8_t cards[20] = {};
      const uint8_t n = CopyCards(table.m_bTurnCardData, table.m_bTurnCardCount, cards);
      showPlayedCards(seatOf(last), last, cards, n);
    }
    if (ownTurn) {
      acted_ = false;
      showTimer(TableRules::TurnSeconds(fastRoom_), true);
    }
  }
  show("cardbk1", true);
  show("cardbk2", true);
  drawCounters();
  if (hand_) hand_->m_moveAnimation = true;
  show("btntrust", true);
  // Sent last, after the view stands again. The guide hand has no server that needs it.
  if (!guideMode_) sendEmptyGameMessage(8);
}

void GameScene::onRevealedHands() {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  const uint16_t own = ownChair();
  if (own > 2) return;
  for (int side = 0; side < 2; ++side) {
    // revealed_[0] is the left seat (previous chair), revealed_[1] the right (next chair).
    const uint16_t chair = static_cast<uint16_t>(side == 0 ? (own + 2) % 3 : (own + 1) % 3);
    if (!revealed_[side]) continue;
    // Emptied even when the record holds no cards for that chair, so a hand revealed earlier does
    // not stay.
    revealed_[side]->clear();
    for (uint8_t card : table.m_AllCards.bCardData[chair]) {
      if (card != 0) revealed_[side]->AddPoker(card, PK_FLAG_NORMAL);
    }
  }
}
