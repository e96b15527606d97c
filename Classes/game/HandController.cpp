/*
 * Runs a hand of a three-seat card game from deal to end, sitting between the shared table model
 * and the screen. Button presses become network messages, or calls on a local guide object in
 * guide mode; they do not advance the turn themselves. The on... event methods expect the table to
 * hold the new state already, read who acted and who is next from it, and redraw through the
 * stage. One named countdown timer serves the whole hand, and the acted_ flag stops a second play
 * or pass in the same turn until an event hands the turn back.
 */
#include "game/HandController.h"

#include <cstdlib>
#include <cstring>

#include "database/CLandlordGame.h"
#include "database/DDZ_Server.h"
#include "engine/core/Log.h"
#include "game/HandHints.h"
#include "game/TableSeats.h"
#include "protocol/GameMessageSend.h"

namespace {

// The cards of a row or play: the non-zero bytes among the first `limit`.
uint8_t CopyCards(const uint8_t* from, int limit, uint8_t out[20]) {
  // Cards close up over zero gaps, so the result can be smaller than `limit`: {0x03, 0, 0x14} with
  // limit 3 gives two cards. The second bound keeps writes inside `out`, and bytes past the
  // returned count stay untouched.
  uint8_t n = 0;
  for (int i = 0; i < limit && i < 20; ++i) {
    if (from[i] != 0) out[n++] = from[i];
  }
  return n;
}

bool IsMissileRecord(const TableRules::PlayRecord& r) {
  return CGameLogic::Logic()->GetCardType(r.cards, r.count) == CT_Missile;
}

// Yields 1, 2 or 3 whole seconds, so a robot does not answer at once.
float RobotDelay() { return static_cast<float>(std::rand() % 3 + 1); }

const char* GenderSuffix(bool male) { return male ? "_M" : "_F"; }

// This is a reference into the shared game object, so writes made through it change the model that
// the other methods read.
CGameTable& Table() { return CLandlordGame::Game()->GetGameTable(); }
uint8_t Status() { return CLandlordGame::Game()->m_bGameStatus; }

}  // namespace

// guide_ is not filled here, which is why the guide-mode branches test it before use.
HandController::HandController(IHandStage& stage, IHandTimers& timers, const HandRules& rules,
                               bool guideMode)
    : stage_(stage), timers_(timers), rules_(rules), guideMode_(guideMode) {}

uint16_t HandController::ownChair() const { return table_seats::OwnChair(guideMode_); }
uint16_t HandController::seatOf(uint16_t chair) const {
  return table_seats::SeatOf(chair, guideMode_);
}
bool HandController::isMale(uint16_t chair) const { return table_seats::IsMale(chair, guideMode_); }

// An own chair above 2 means no seat at the table; the result is then 0 and `out` is not written.
uint8_t HandController::ownCards(uint8_t out[20]) const {
  const CGameTable& table = Table();
  const uint16_t own = ownChair();
  if (own > 2) return 0;
  return CopyCards(table.m_bHandCardData[own], table.m_vwPlayingCardsCount[own], out);
}

LzCards HandController::ownHand() const {
  uint8_t cards[20] = {};
  const uint8_t n = ownCards(cards);
  return LzCards::of(cards, n);
}

// ---- Buttons ------------------------------------------------------------------------------

void HandController::onCall(int answer) {
  if (Status() == STATUS_DOUBLE_SCORE) {
    onGrab(answer);  // the countdown presses "no call" for a grab as well
    return;
  }
  stage_.hideButtons(IHandStage::Buttons::Call);
  showTimer(-1, false);
  // Answer 0 is a refusal and goes out as 255; any other answer is a call with score 1.
  const uint8_t score = answer == 0 ? 255 : 1;
  if (guideMode_) {
    if (guide_) guide_->CallScore(score);
    return;
  }
  net_send::SendGameRecord(rules_.subCommands().call, CMD_C_LandScore{score});
}

void HandController::onGrab(int answer) {
  stage_.hideButtons(IHandStage::Buttons::Grab);
  showTimer(-1, false);
  const uint8_t grab = answer == 0 ? 0 : 1;
  if (guideMode_) {
    // The guide takes a grab through the same CallScore entry as a call, so "no" needs the refusal
    // value here, while the network record below carries a plain 0.
    if (guide_) guide_->CallScore(grab ? 1 : DDZ_Server::kRefuse);
    return;
  }
  net_send::SendGameRecord(rules_.subCommands().grab, CMD_C_GrabLandlord{grab});
}

void HandController::onStart(int answer) {
  stage_.hideButtons(IHandStage::Buttons::Start);
  showTimer(-1, false);
  const uint8_t open = answer == 0 ? 0 : 1;
  if (guideMode_) {
    // No message carries the choice in guide mode, so it is written straight into the table,
    // before the guide starts the game; onGameStart reads it from there.
    Table().m_bShowCards = open;
    if (guide_) guide_->StartGame();
    return;
  }
  net_send::SendGameRecord(rules_.subCommands().show, CMD_C_BrightCard{open});
}

// Asks the rules what the raised cards can be: one clear reading is sent, several are offered to
// the player, none is refused. A press is ignored without a hand, outside play, after the turn was
// used, or while a choice of readings is still open.
void HandController::onPlayPressed() {
  if (!stage_.hasHand() || Status() != STATUS_PLAYING || acted_ || stage_.isChoosingReading()) {
    engine::log("GameScene: play ignored (status %d, already acted %d)", Status(), acted_);
    return;
  }
  const LzCards held = stage_.selectedCards();
  const LzPlayDecision decision = rules_.decide(ownHand(), held);
  switch (decision.kind) {
    case LzPlayDecision::Kind::Send:
      sendReading(held, decision.readings.front());
      return;
    case LzPlayDecision::Kind::Choose:
      stage_.offerReadings(decision.readings, held);
      return;
    case LzPlayDecision::Kind::Refuse:
      break;
  }
  engine::log("GameScene: the selection of %d cards cannot be played", held.count);
  // In trustee an unplayable choice becomes a pass, but only where a pass is allowed.
  if (trustee_[0]) {
    if (Table().m_bTurnCardCount > 0) onPass();
    return;
  }
  stage_.showImageTip("imgnoreasonable");
}

void HandController::onReadingPicked(const LzCards& picked) {
  LzCards reading = picked;
  // The selection is read again at the moment of the pick, so the reading is checked against the
  // cards raised now and not those raised when the choice was offered.
  const LzCards held = stage_.selectedCards();
  if (rules_.checkReading(reading, ownHand(), held)) sendReading(held, reading);
}

void HandController::sendReading(const LzCards& held, const LzCards& reading) {
  if (!guideMode_) {
    rules_.sendPlay(held, reading, nullptr);
  } else if (guide_) {
    rules_.sendPlay(held, reading, guide_);
  }
  stage_.hideButtons(IHandStage::Buttons::Play);
  // Set at once, without waiting for the table event, so that a quick second press cannot send
  // another play.
  acted_ = true;
}

void HandController::onPass() {
  // A turn count of 0 means there is nothing to beat, and the leader may not pass. onHint relies
  // on this guard, as it calls here without checking.
  if (acted_ || Table().m_bTurnCardCount == 0) return;
  if (guideMode_) {
    if (guide_) guide_->PassCard();
  } else {
    net_send::SendEmptyGameMessage(rules_.subCommands().pass);
  }
  acted_ = true;
  stage_.unselectHand();
  stage_.hideButtons(IHandStage::Buttons::Play);
}

// Each press raises the next possible answer. hintIndex_ counts from 1 while hints are shown, and
// every play or pass event puts it back to 0.
void HandController::onHint() {
  if (!stage_.hasHand() || ownChair() > 2) return;
  ++hintIndex_;
  uint8_t handCards[20] = {};
  const uint8_t count = ownCards(handCards);
  tagAllCanOutCard found{};
  hand_hints::SearchAnswers(rules_, handCards, count, found);
  if (found.cbCardTypeCount == 0) {
    onPass();
    passedByHint_ = true;
    return;
  }
  // After the last answer the hints start over: with 3 answers the fourth press makes the index 4,
  // which becomes 1.
  if (hintIndex_ > found.cbCardTypeCount) hintIndex_ = 1;
  // The answers lie end to end in cbCardData, so the start of one is the sum of the counts before
  // it. With counts 2, 2, 3 and index 3 the offset is 4 and three cards are raised.
  int offset = 0;
  for (int i = 0; i < hintIndex_ - 1; ++i) offset += found.cbEachHandCardCount[i];
  stage_.unselectHand();
  stage_.raiseCards(found.cbCardData + offset, found.cbEachHandCardCount[hintIndex_ - 1]);
  stage_.showPlayButton();
}

void HandController::onTrusteeButton(bool on) {
  if (Status() != STATUS_PLAYING || guideMode_) return;
  const uint16_t own = ownChair();
  if (own > 2) return;
  // With `on` true the button toggles: it asks for 0 when trustee is running and 1 when it is not.
  // With `on` false it asks for 0. The local flag stays as it is until onTrustee reports the
  // change.
  CMD_C_UserTrustee record{own, static_cast<uint16_t>(on ? (trustee_[0] ? 0 : 1) : 0)};
  net_send::SendGameRecord(rules_.subCommands().trustee, record);
}

void HandController::onSmartSelect() {
  if (!stage_.hasHand() || Status() != STATUS_PLAYING || ownChair() > 2) return;
  uint8_t handCards[20] = {};
  const uint8_t count = ownCards(handCards);
  // An empty result leaves the player's selection as it was.
  const LzCards grown = hand_hints::GrowPickedPair(rules_, handCards, count, stage_.selectedCards());
  if (grown.count > 0) stage_.raiseCards(grown.data(), grown.count);
}

// ---- Countdown ----------------------------------------------------------------------------

void HandController::showTimer(int seconds, bool run) {
  // All countdowns share the name "tick", so the old one is cancelled first. Negative seconds only
  // stop and hide the clock, zero expires at once if `run` is set, and positive seconds show a
  // clock and count down.
  timers_.cancel("tick");
  stage_.hideClocks();
  if (seconds < 0) return;
  const CGameTable& table = Table();
  if (seconds == 0) {
    countdown_ = 0;
    if (Status() == STATUS_PLAYING) stage_.hideButtons(IHandStage::Buttons::Play);
    // timerTick lowers the count to -1, shows it as 0 and goes straight on to the expiry step.
    if (run) timers_.after("tick", 0.0f, [this] { timerTick(); });
    return;
  }
  countdown_ = seconds;
  const bool ownTurn = ownChair() < 3 && table.m_wCurrentUser == ownChair();
  // Outside a hand the clock is the own one whoever's turn it is; within a hand it stands at the
  // seat whose turn it is.
  if (!inHand_ || ownTurn) {
    stage_.showOwnClock(seconds, !inHand_ || !trustee_[0]);
  } else {
    stage_.showSeatClock(seatOf(table.m_wCurrentUser), seconds);
  }
  timers_.every("tick", 1.0f, [this] { timerTick(); });
}

// A clock of 5 shows 4, 3, 2, 1, 0 and expires on the fifth tick.
void HandController::timerTick() {
  --countdown_;
  stage_.setClockText(countdown_ < 0 ? 0 : countdown_);
  if (countdown_ > 0) return;
  timers_.cancel("tick");
  const bool ownTurn = ownChair() < 3 && Table().m_wCurrentUser == ownChair();
  // Expiry answers only for the own seat in a network hand; for the others it just stops the
  // clock.
  if (!ownTurn || guideMode_ || !inHand_) return;
  switch (Status()) {
    case STATUS_SCORE:
    case STATUS_DOUBLE_SCORE:
      // Zero is the refusal, and onCall passes it on to onGrab when the table is in the grabbing
      // state.
      onCall(0);
      break;
    case STATUS_BRIGHT:
      onStart(0);
      break;
    case STATUS_PLAYING:
      // No play or pass is sent from here when the time to play runs out.
      stage_.hideButtons(IHandStage::Buttons::Start);
      break;
    default:
      break;
  }
}

// ---- Whose turn ---------------------------------------------------------------------------

void HandController::tipsAndButtons() {
  // The buttons are derived afresh from the table, the own chair and trustee_[0], so callers must
  // update those first. At most one of call, grab, start and play is set, since each needs a
  // different game state.
  const CGameTable& table = Table();
  const uint8_t state = Status();
  stage_.drawCallTips(state == STATUS_SCORE || state == STATUS_DOUBLE_SCORE);
  const bool ownTurn = ownChair() < 3 && table.m_wCurrentUser == ownChair();
  IHandStage::TurnButtons shown;
  shown.call = state == STATUS_SCORE && ownTurn;
  shown.grab = state == STATUS_DOUBLE_SCORE && ownTurn && !guideMode_;
  shown.start = state == STATUS_BRIGHT && ownTurn;
  shown.play = state == STATUS_PLAYING && ownTurn && !trustee_[0];
  shown.canPass = table.m_bTurnCardCount > 0;
  stage_.showTurnButtons(shown);
}

void HandController::robotTurnLater(bool bid) {
  if (!guideMode_ || !guide_) return;
  timers_.after(bid ? "robotBid" : "robotPlay", RobotDelay(), [this, bid] {
    CLandlordGame* game = CLandlordGame::Game();
    // The turn and the state are read when the timer fires, not when it is set, because the game
    // may have moved on during the delay. A bid timer that fires once play has begun does nothing,
    // and chair 0 is never moved by a robot.
    const uint16_t current = game->GetGameTable().m_wCurrentUser;
    if (current == 0 || current > 2 || !guide_) return;
    const uint8_t state = game->m_bGameStatus;
    if (bid && (state == STATUS_SCORE || state == STATUS_DOUBLE_SCORE)) {
      guide_->AndroidCallScore(0);
    } else if (!bid && state == STATUS_PLAYING) {
      guide_->AndroidOutCard(0);
    }
  });
}

// ---- Deal, bids, open-hand choice, game start --------------------------------------------

void HandController::onDeal() {
  stage_.placeOwnClock(false);
  showTimer(-1, false);
  history_.clear();
  inHand_ = true;
  stage_.beginDeal();
  for (bool& on : trustee_) on = false;
  // The animation works from this snapshot, one card every 0.1 seconds, so 17 cards take 1.7
  // seconds.
  dealCount_ = ownCards(dealCards_);
  dealShown_ = 0;
  timers_.every("deal", 0.1f, [this] { dealStep(); });
}

void HandController::dealStep() {
  if (dealShown_ < dealCount_) {
    stage_.showDealtCard(dealShown_, dealCards_[dealShown_]);
    ++dealShown_;
  }
  // The tick that shows the last card also ends the deal, and an empty hand ends on the first
  // tick.
  if (dealShown_ < dealCount_) return;
  finishDeal(false);
}

void HandController::finishDealIfRunning() {
  // Must run before the caller sets its own clock and buttons; a deal left running would later
  // replace them with the bidding clock.
  if (timers_.pending("deal")) finishDeal(true);
}

// Ends the deal animation. When the server has moved on (the open-hand choice or the game
// start came before the animation ended), the hand is laid from the model as it is now, so
// a landlord keeps the bottom cards, and the next step sets the clock and the buttons.
void HandController::finishDeal(bool interrupted) {
  timers_.cancel("deal");
  stage_.endDealAnimation();
  if (!interrupted) {
    showTimer(TableRules::kBidSeconds, true);
    tipsAndButtons();
  }
  if (stage_.hasHand()) {
    uint8_t sorted[20] = {};
    uint8_t count = static_cast<uint8_t>(dealCount_);
    std::memcpy(sorted, dealCards_, 20);
    // The snapshot has no cards added since the deal, so an interrupted deal reads the hand again.
    if (interrupted && ownChair() < 3) count = ownCards(sorted);
    rules_.sortForView(sorted, count);
    stage_.layDealtHand(sorted, count);
  }
  if (guideMode_ && !interrupted) {
    const uint16_t current = Table().m_wCurrentUser;
    // Chair 0 bids by hand; a robot is scheduled only when chair 1 or 2 opens the bidding.
    if (current != 0 && current < 3) robotTurnLater(true);
  }
}

void HandController::onBid(bool grab) {
  CGameTable& table = Table();
  history_.clear();
  // In bidding, the "last out" chair is the one that just answered, and the current user is the
  // one asked next.
  const uint16_t chair = table.m_wLastOutUser;
  const uint16_t next = table.m_wCurrentUser;
  const bool male = isMale(chair);
  if (!grab) {
    inHand_ = true;
    // Guide mode signals a refusal by a multiple of 255, the network by the chair's call state.
    // Both must be read before the lines below overwrite them.
    const bool refused = guideMode_ ? table.m_wMultiple == 255
                                    : chair < 3 && table.m_bCallState[chair] == CALL_REFUSED;
    stage_.playEffect(std::string(refused ? "EFFECTFILE_NOCALL" : "EFFECTFILE_CALL") +
                      GenderSuffix(male));
    if (chair < 3) table.m_bCallState[chair] = refused ? CALL_REFUSED : CALL_CALLED;
    // The multiple field is turned from a signal into a real value: 1 after a refusal, 3 after a
    // call.
    table.m_wMultiple = refused ? 1 : 3;
  } else {
    const bool grabbed = table.m_bGrabFlag != 0;
    stage_.playEffect(std::string(grabbed ? "EFFECTFILE_GRAB" : "EFFECTFILE_NOGRAB") +
                      GenderSuffix(male));
    if (chair < 3) table.m_bCallState[chair] = grabbed ? CALL_GRABBED : CALL_NOT_GRABBED;
  }
  if (next == ownChair()) {
    acted_ = false;
  } else if (next < 3) {
    stage_.hideCallTip(seatOf(next));
  }
  // The next chair is being asked again, so its earlier answer is wiped before tipsAndButtons
  // draws the call tips.
  if (grab && next < 3) table.m_bCallState[next] = CALL_NONE;
  tipsAndButtons();
  // A grab round that names no next chair is over, so no new clock is started; a call starts one
  // in either case.
  if (!grab || next < 3) showTimer(TableRules::kBidSeconds, true);
  stage_.drawMultiple();
  if (guideMode_ && next != 0 && next < 3) robotTurnLater(true);
}

void HandController::onBrightStart() {
  finishDealIfRunning();
  const CGameTable& table = Table();
  tipsAndButtons();
  showTimer(TableRules::kBrightSeconds, true);
  const uint16_t landlord = table.m_wBankerUser;
  const uint16_t own = ownChair();
  if (landlord != own) {
    // Only the landlord chooses whether to open the hand. The other seats wait, and in guide mode
    // a robot landlord starts the game after its delay.
    stage_.showWaitOpenHandTip(true);
    if (guideMode_ && guide_) {
      timers_.after("robotStart", RobotDelay(), [this] {
        if (guide_) guide_->StartGame();
      });
    }
    return;
  }
  if (!stage_.hasHand() || own > 2) return;
  uint8_t cards[20] = {};
  const uint8_t n = ownCards(cards);
  rules_.sortForView(cards, n);
  // The hand is laid again from the model, with the three bottom cards passed along beside it.
  stage_.relayHand(cards, n, table.m_bBottomCards, 3);
}

void HandController::onGameStart() {
  finishDealIfRunning();
  CGameTable& table = Table();
  stage_.placeOwnClock(true);
  inHand_ = true;
  tipsAndButtons();
  stage_.beginPlay();
  showTimer(TableRules::FirstPlaySeconds(fastRoom_), true);
  stage_.drawBadges();
  const uint16_t landlord = table.m_wBankerUser;
  const uint16_t own = ownChair();
  stage_.unselectHand();
  if (landlord == own) {
    // The landlord leads, so the own turn opens here without any earlier play event.
    acted_ = false;
  } else if (landlord < 3) {
    stage_.placeOpenHand(seatOf(landlord));
  }
  if (table.m_bShowCards != 0 && landlord < 3) {
    if (landlord == own) {
      stage_.showOwnOpenHandMark();
    } else {
      uint8_t cards[20] = {};
      // Sorting is done on a copy, so the order in the table model stays as it was.
      const uint8_t n = CopyCards(table.m_bHandCardData[landlord],
                                  table.m_vwPlayingCardsCount[landlord], cards);
      rules_.sortForView(cards, n);
      stage_.showOpenHand(seatOf(landlord), cards, n);
    }
  }
  const bool male = isMale(landlord);
  stage_.playEffect(std::string(table.m_bShowCards != 0 ? "EFFECTFILE_BRIGHT"
                                                        : "EFFECTFILE_NOBRIGHT") +
                    GenderSuffix(male));
  stage_.setHandMoves(true);
  stage_.drawCounters();
  stage_.showTrusteeButton(!guideMode_);
  if (guideMode_ && landlord != 0 && landlord < 3) robotTurnLater(false);
}

// ---- Plays and passes ---------------------------------------------------------------------

void HandController::ownTurnAfterAction() {
  // Shared by the play and pass events, and does nothing unless the turn has come to the own seat.
  // Clearing acted_ must come before the automatic last play, which would otherwise be ignored as
  // a second action.
  const CGameTable& table = Table();
  const uint16_t own = ownChair();
  if (own > 2 || table.m_wCurrentUser != own) return;
  acted_ = false;
  stage_.clearPlayed(0);
  uint8_t handCards[20] = {};
  const uint8_t count = ownCards(handCards);
  tagAllCanOutCard found{};
  const uint8_t turnCount = hand_hints::SearchAnswers(rules_, handCards, count, found);
  if (found.cbCardTypeCount == 0) {
    // The tip is for a play that cannot be beaten, so it needs cards on the table.
    if (turnCount > 0) stage_.showImageTip("imgnobig");
    return;
  }
  stage_.hideTip("imgnobig");  // a tip of an earlier turn must not say so now
  if (!guideMode_) tryAutoLastPlay();
}

// Plays the last one or two cards for the player when they form a playable set: a pair that may be
// played goes out, two cards that may not stay in hand. Trustee turns are left alone.
bool HandController::tryAutoLastPlay() {
  if (!stage_.hasHand() || ownChair() > 2 || trustee_[0]) return false;
  uint8_t cards[20] = {};
  const uint8_t n = ownCards(cards);
  if (n < 1 || n > 2 || !rules_.isPlayable(ownHand(), cards, n)) return false;
  // onPlayPressed takes its cards from the stage's selection, so all cards must be raised first.
  stage_.selectAllHand();
  onPlayPressed();
  return true;
}

void HandController::onOutCard() {
  CGameTable& table = Table();
  hintIndex_ = 0;
  tipsAndButtons();
  stage_.drawCounters();
  const uint16_t chair = table.m_wLastOutUser;
  const uint16_t next = table.m_wCurrentUser;
  uint8_t cards[20] = {};
  const uint8_t n = CopyCards(table.m_bTurnCardData, 20, cards);
  // Judged before this play is added, so the history holds only what came earlier.
  const bool beat = TableRules::IsBeatPlay(history_, IsMissileRecord);
  TableRules::PlayRecord record;
  record.chair = chair;
  record.count = n;
  std::memcpy(record.cards, cards, n);
  history_.push_back(record);
  inHand_ = true;
  if (next < 3) stage_.showPassTip(seatOf(next), false);
  const uint16_t seat = seatOf(chair);
  if (seat <= 2) {
    stage_.showPassTip(seat, false);
    stage_.showPlayedCards(seat, chair, cards, n);
  }
  if (chair == ownChair()) stage_.removeFromHand(cards, n);
  const uint8_t type = table.m_bTurnPlayType;
  stage_.playReaction(next < 3 ? seatOf(next) : 0, rules_.reactionFor(type));
  const bool male = isMale(chair);
  // The low four bits of the first card pick the sound, so 0x1B gives 11.
  stage_.playCardSound(rules_.cardSoundFor(type, static_cast<uint8_t>(cards[0] & 0x0F), male),
                       male, type, beat, rules_.isBombType(type));
  // When the same chair plays again, its cards stay on the table instead of being cleared at once.
  if (next < 3 && next != chair) stage_.clearPlayed(seatOf(next));
  stage_.resetPassVoice();
  ownTurnAfterAction();
  const bool ownTurn = next == ownChair();
  const bool quick = (ownTurn && trustee_[0]) || rules_.isMissileType(type);
  // Follows ownTurnAfterAction, because showTimer stops the old countdown and starts the one for
  // the next turn. A missile or an own turn under trustee gets the short time.
  showTimer(quick ? TableRules::kQuickSeconds : TableRules::TurnSeconds(fastRoom_), true);
  const uint16_t landlord = table.m_wBankerUser;
  if (table.m_bShowCards != 0 && landlord < 3 && landlord != ownChair()) {
    uint8_t left[20] = {};
    const uint8_t m = CopyCards(table.m_bHandCardData[landlord],
                                table.m_vwPlayingCardsCount[landlord], left);
    rules_.sortForView(left, m);
    stage_.refreshOpenHand(left, m);
  }
  if (rules_.isBombType(type)) {
    // Each bomb doubles the multiple on this client: 3 becomes 6, then 12.
    table.m_wMultiple = static_cast<uint16_t>(table.m_wMultiple * 2);
    stage_.drawMultiple();
  }
  if (guideMode_ && next != 0 && next < 3 && Status() == STATUS_PLAYING) robotTurnLater(false);
}

void HandController::onPassCard() {
  const CGameTable& table = Table();
  const uint16_t chair = table.m_wLastOutUser;
  const uint16_t next = table.m_wCurrentUser;
  // A pass enters the history with its chair only, so later beat checks can tell it apart from a
  // play.
  TableRules::PlayRecord record;
  record.chair = chair;
  history_.push_back(record);
  tipsAndButtons();
  inHand_ = true;
  hintIndex_ = 0;
  stage_.playPassVoice(isMale(chair));
  stage_.drawCounters();
  const uint16_t seat = seatOf(chair);
  if (seat <= 2) {
    stage_.showPassTip(seat, true);
    stage_.clearPlayed(seat);
  }
  if (next < 3) {
    stage_.showPassTip(seatOf(next), false);
    stage_.clearPlayed(seatOf(next));
  }
  ownTurnAfterAction();
  const bool quick = next == ownChair() && trustee_[0];
  showTimer(quick ? TableRules::kQuickSeconds : TableRules::TurnSeconds(fastRoom_), true);
  if (guideMode_ && next != 0 && next < 3) {
    // The robot waits a fixed second after a pass, not the random delay. It keeps the name
    // "robotPlay", so onGameEnd can cancel it too.
    timers_.after("robotPlay", 1.0f, [this] {
      CLandlordGame* g = CLandlordGame::Game();
      const uint16_t current = g->GetGameTable().m_wCurrentUser;
      if (guide_ && current != 0 && current < 3 && g->m_bGameStatus == STATUS_PLAYING) {
        guide_->AndroidOutCard(0);
      }
    });
  }
}

// ---- Trustee and the connection state of other seats --------------------------------------

void HandController::onTrustee() {
  const auto [chair, on] = rules_.trusteeEvent();
  const uint16_t seat = seatOf(chair);
  if (seat > 2) return;
  // Other seats only need their mark; the own seat also changes the hand, the clock and the
  // buttons.
  if (seat != 0) {
    trustee_[seat] = on;
    stage_.drawTrusteeOf(seat, on);
    return;
  }
  const bool ownTurn = Table().m_wCurrentUser == chair;
  if (on) {
    trustee_[0] = true;
    stage_.greyHand(true);
    stage_.showCancelTrustee(true);
    // Zero seconds hides the play buttons and ends the countdown at once. The flag is set earlier
    // because tipsAndButtons reads it.
    if (ownTurn) showTimer(0, true);
    tipsAndButtons();
  } else {
    trustee_[0] = false;
    stage_.showCancelTrustee(false);
    stage_.greyHand(false);
    if (Status() == STATUS_PLAYING && ownTurn) {
      // Taking the hand back during the own turn starts a new clock and brings the play buttons
      // back.
      showTimer(TableRules::kAfterTrusteeSeconds, true);
      tipsAndButtons();
    }
  }
}

void HandController::onOffline() {
  const CMD_S_UserOffline& event = Table().m_Offline;
  const uint16_t seat = seatOf(event.wChairID);
  if (seat == 0 || seat > 2) return;
  const bool offline = event.wOffline != 0;
  if (offline) {
    // Losing the connection clears that seat's trustee mark. Reconnecting does not restore it;
    // that takes a new trustee event.
    if (trustee_[seat]) trustee_[seat] = false;
    stage_.drawTrusteeOf(seat, false);
  }
  stage_.showDisconnected(seat, offline);
}

// ---- End of the hand and the return to a running hand -------------------------------------

void HandController::onGameEnd() {
  showTimer(-1, false);
  if (guideMode_) {
    // Robot moves still waiting are dropped, so they cannot act in the next hand.
    timers_.cancel("robotBid");
    timers_.cancel("robotPlay");
    tipsAndButtons();
  }
  inHand_ = false;
  trustee_[0] = false;
}

void HandController::onUserReturn() {
  // Rebuilds the screen from the table alone, as the events missed meanwhile are not replayed.
  // Trustee is switched off before tipsAndButtons, so the play buttons can appear on the own turn.
  const CGameTable& table = Table();
  inHand_ = true;
  stage_.drawAvatars();
  stage_.drawMultiple();
  const uint16_t own = ownChair();
  if (stage_.hasHand() && own < 3) {
    uint8_t cards[20] = {};
    const uint8_t n = ownCards(cards);
    rules_.sortForView(cards, n);
    stage_.relayHand(cards, n, nullptr, 0);
    stage_.enableHandTouch(true);
  }
  stage_.clearTableForReturn();
  trustee_[0] = false;
  stage_.showCancelTrustee(false);
  stage_.setHandDark(false);
  tipsAndButtons();
  const uint8_t state = Status();
  stage_.placeOwnClock(state == STATUS_PLAYING);
  const bool ownTurn = own < 3 && table.m_wCurrentUser == own;
  if ((state == STATUS_SCORE || state == STATUS_DOUBLE_SCORE) && ownTurn) {
    acted_ = false;
    showTimer(TableRules::kBidSeconds, true);
  } else if (state == STATUS_BRIGHT) {
    showTimer(TableRules::kBrightSeconds, true);
  } else if (state == STATUS_PLAYING) {
    passedByHint_ = false;
    stage_.showBottomCards();
    stage_.drawBadges();
    const uint16_t last = table.m_wLastOutUser;
    // A count of 0 means the next player leads, so there is no earlier play to show.
    if (table.m_bTurnCardCount > 0 && last < 3) {
      uint8_t cards[20] = {};
      const uint8_t n = CopyCards(table.m_bTurnCardData, table.m_bTurnCardCount, cards);
      stage_.showPlayedCards(seatOf(last), last, cards, n);
    }
    if (ownTurn) {
      // A flag left over from before the return would block the play and pass buttons.
      acted_ = false;
      showTimer(TableRules::TurnSeconds(fastRoom_), true);
    }
  }
  stage_.showCardBacks(true);
  stage_.drawCounters();
  stage_.setHandMoves(true);
  stage_.showTrusteeButton(true);
  if (!guideMode_) net_send::SendEmptyGameMessage(8);
}
