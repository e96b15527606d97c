/*
 * Runs a three-player hand from the deal to the settlement, driven by client messages through
 * OnGameMessage and by time through Tick. Both lead to the same Apply functions, which change
 * state_, tell the chairs and then set the single deadline for whoever acts next. The status goes
 * from calling through grabbing and showing to playing, and back to free in Settle; grabbing is
 * skipped when nobody is left to grab. The Apply functions do not check turn or status, so their
 * callers must do it first.
 */
#include "table/CLandlordTable.h"

#include <cstdio>
#include <cstring>

#include "protocol/records/FrameRecords.h"
#include "protocol/records/WildcardRecords.h"
#include "table/CRestoreScene.h"

namespace {

// Client to server.
constexpr uint16_t kSubCall = 1, kSubPlay = 2, kSubPass = 3, kSubTrustee = 4, kSubShow = 6,
                   kSubGrab = 7, kSubDealReceived = 8;
// Client codes of the wildcard game. kSubDealReceived has no second number and serves both games.
constexpr uint16_t kLzSubCall = 201, kLzSubPlay = 202, kLzSubPass = 203, kLzSubTrustee = 204,
                   kLzSubShow = 206, kLzSubGrab = 207;
// Server to client.
constexpr uint16_t kSubSendCard = 100, kSubLandScore = 101, kSubGameStart = 102, kSubOutCard = 103,
                   kSubPassCard = 104, kSubGameEnd = 105, kSubBrightStart = 106,
                   kSubGrabLandlord = 109, kSubCardRiver = 112, kSubUserOffline = 115;
// Offline notices and the card river have no entry here, because both games send them under the
// same number.
constexpr uint16_t kLzSubSendCard = 300, kLzSubLandScore = 301, kLzSubGameStart = 302,
                   kLzSubOutCard = 303, kLzSubPassCard = 304, kLzSubGameEnd = 305,
                   kLzSubBrightStart = 306, kLzSubUserDouble = 309;
constexpr uint16_t kSubFrameOption = 100, kSubFrameScene = 101;

constexpr uint32_t kCallMultiple = 3;  // a call stakes three; each grab, bomb, show doubles
// Bounds one Tick. With a robot delay of 0 each action can set a deadline that is already due, and
// robots that keep refusing would have hands dealt again without end.
constexpr int kMaxActionsPerTick = 1000;

uint16_t Next(uint16_t chair) { return static_cast<uint16_t>((chair + 1) % 3); }
// Saturates the multiple for one-byte message fields: 3 doubled six times is 192 and fits, a
// seventh doubling makes 384 and is sent as 255. Settle works with the full value.
uint8_t Clamp8(uint32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }
const CGameLogic kClassicRules;
const CGameLogic& Classic() { return kClassicRules; }

}  // namespace

// The sink is held by reference and must outlive the table.
CLandlordTable::CLandlordTable(const TableConfig& config, ITableSink& sink)
    : config_(config), sink_(sink), dealer_(config.seed), rules_(config.wildcard) {}

// Changes the flag only. A deadline already running stays, and ActForCurrent reads the flag when
// it comes.
void CLandlordTable::SetRobot(uint16_t chair, bool robot) {
  if (chair < 3) robots_[chair] = robot;
}

uint16_t CLandlordTable::Sub(uint16_t classic, uint16_t wildcard) const {
  return config_.wildcard ? wildcard : classic;
}

// The body is copied into its own vector, so callers can pass records that live on their stack.
void CLandlordTable::Send(uint16_t chair, uint16_t sub, const void* body, size_t size) {
  const auto* p = static_cast<const uint8_t*>(body);
  sink_.SendToChair(chair, kMainGame, sub, std::vector<uint8_t>(p, p + size));
}

// Robot and disconnected chairs are not left out: the sink gets one message for each chair.
void CLandlordTable::SendAll(uint16_t sub, const void* body, size_t size) {
  for (uint16_t chair = 0; chair < 3; ++chair) Send(chair, sub, body, size);
}

void CLandlordTable::SetConnected(uint16_t chair, bool connected, int64_t now) {
  (void)now;
  // A repeated report stops here, so the others are told of real changes only. Between hands the
  // flag is stored without a message.
  if (chair >= 3 || state_.connected[chair] == connected) return;
  state_.connected[chair] = connected;
  if (!HandRunning()) return;
  CMD_S_UserOffline offline{chair, static_cast<uint16_t>(connected ? 0 : 1)};
  for (uint16_t other = 0; other < 3; ++other) {
    if (other != chair) Send(other, kSubUserOffline, &offline, sizeof(offline));
  }
}

bool CLandlordTable::StartHand(int64_t now) {
  if (HandRunning()) return false;
  Deal(now);
  return true;
}

// Replaces a fixed deal that is still waiting. The cards are not checked here; CDealer::FromCards
// does that.
void CLandlordTable::FixNextDeal(const DealtCards& deal, RobotStyle robots) {
  fixedDeal_ = deal;
  fixedRobots_ = robots;
  nextDealFixed_ = true;
}

void CLandlordTable::Deal(int64_t now) {
  // A fixed deal draws nothing from the dealer, so the seeded sequence later continues where it
  // stood. The flag is cleared below, before play begins, so that a new deal after three refusals
  // comes from the dealer.
  const DealtCards deal = nextDealFixed_ ? fixedDeal_ : dealer_.Next();
  robotStyle_ = nextDealFixed_ ? fixedRobots_ : RobotStyle::Normal;
  if (nextDealFixed_) sink_.OnTableNote("table: dealing the fixed deal");
  nextDealFixed_ = false;
  ++handsDealt_;
  // Starting from a fresh state keeps leftovers of the last hand out of this one. Connections
  // belong to the seats and not to the hand, so they are carried over.
  HandState fresh;
  std::memcpy(fresh.connected, state_.connected, sizeof(fresh.connected));
  state_ = fresh;
  state_.status = STATUS_SCORE;
  for (int c = 0; c < 3; ++c) {
    std::memcpy(state_.hands[c], deal.hands[c], 17);
    state_.counts[c] = 17;
  }
  std::memcpy(state_.bottom, deal.bottom, 3);
  // 0 means no wildcard. The rules object outlives the hand, so it must get the new rank before
  // the first play is checked.
  state_.wildcardCard = config_.wildcard ? deal.wildcardRank : 0;
  rules_.SetWildcard(state_.wildcardCard);
  state_.current = state_.lastActor = deal.firstChair;

  for (uint16_t chair = 0; chair < 3; ++chair) {
    // A new zeroed record for each chair leaves the other two rows at 0, so no client is sent
    // another player's cards.
    CMD_S_SendAllCard record{};
    record.wCurrentUser = deal.firstChair;
    std::memcpy(record.bCardData[chair], state_.hands[chair], 17);  // only the own row
    Send(chair, Sub(kSubSendCard, kLzSubSendCard), &record, sizeof(record));
  }
  Schedule(now);
}

TableVerdict CLandlordTable::OnGameMessage(uint16_t chair, uint16_t sub, const uint8_t* body,
                                           size_t size, int64_t now) {
  if (chair >= 3) return TableVerdict::Refuse("no such chair");
  if (size > 0 && body == nullptr) return TableVerdict::Refuse("missing body");
  const bool lz = config_.wildcard;
  // Accepted in every status, even with no hand running, and changes nothing.
  if (sub == kSubDealReceived) {
    return size == 0 ? TableVerdict::Ok() : TableVerdict::Refuse("body of the wrong length");
  }
  const uint16_t call = lz ? kLzSubCall : kSubCall, play = lz ? kLzSubPlay : kSubPlay,
                 pass = lz ? kLzSubPass : kSubPass, trustee = lz ? kLzSubTrustee : kSubTrustee,
                 show = lz ? kLzSubShow : kSubShow, grab = lz ? kLzSubGrab : kSubGrab;
  // The length is settled here because the branches below read body[0] without looking at the size
  // again.
  const bool oneByte = sub == call || sub == show || sub == grab;
  if (oneByte && size != 1) return TableVerdict::Refuse("body of the wrong length");

  // Handled ahead of the turn check, since a chair may switch trustee while another chair is to
  // act.
  if (sub == trustee) {
    if (size != sizeof(CMD_C_UserTrustee)) return TableVerdict::Refuse("body of the wrong length");
    if (!HandRunning()) return TableVerdict::Refuse("no hand running");
    CMD_C_UserTrustee record;
    std::memcpy(&record, body, sizeof(record));
    // The sender can switch only its own chair, whatever chair the body names.
    SetTrustee(chair, record.wTrustee != 0, now);
    return TableVerdict::Ok();
  }
  if (sub != call && sub != play && sub != pass && sub != show && sub != grab) {
    return TableVerdict::Refuse("unknown game message");
  }
  if (!HandRunning()) return TableVerdict::Refuse("no hand running");
  // From here on only the chair to act is heard. Each branch then matches the message to the
  // status, and every refusal comes before the first change to state_.
  if (state_.current != chair) return TableVerdict::Refuse("not this chair's turn");

  if (sub == call) {
    if (state_.status != STATUS_SCORE) return TableVerdict::Refuse("not calling now");
    // 255 refuses; any other byte is a call, 0 included.
    ApplyCall(chair, body[0] != 255, now);
  } else if (sub == grab) {
    if (state_.status != STATUS_DOUBLE_SCORE) return TableVerdict::Refuse("not grabbing now");
    ApplyGrab(chair, body[0] != 0, now);
  } else if (sub == show) {
    if (state_.status != STATUS_BRIGHT) return TableVerdict::Refuse("not choosing to show now");
    GameStart(body[0] != 0, now);
  } else if (sub == pass) {
    if (size != 0) return TableVerdict::Refuse("body of the wrong length");
    if (state_.status != STATUS_PLAYING) return TableVerdict::Refuse("not playing now");
    // With turnCount 0 there is nothing to answer, and a pass would leave the round without an
    // opening play.
    if (state_.turnCount == 0) return TableVerdict::Refuse("the leader cannot pass");
    ApplyPass(chair, now);
  } else {
    return OnPlay(chair, body, size, now);
  }
  return TableVerdict::Ok();
}

// Turns the body into two parallel arrays, the cards held and the cards they are read as. In the
// classic game both are the same. The count is checked before it is used as a copy length.
TableVerdict CLandlordTable::OnPlay(uint16_t chair, const uint8_t* body, size_t size, int64_t now) {
  if (state_.status != STATUS_PLAYING) return TableVerdict::Refuse("not playing now");
  uint8_t held[MAX_COUNT] = {};
  uint8_t read[MAX_COUNT] = {};
  uint8_t n = 0;
  if (config_.wildcard) {
    if (size != sizeof(CMD_LZ_C_OutCard)) return TableVerdict::Refuse("body of the wrong length");
    CMD_LZ_C_OutCard record;
    std::memcpy(&record, body, sizeof(record));
    n = record.bCardCount;
    if (n == 0 || n > MAX_COUNT) return TableVerdict::Refuse("card count out of range");
    std::memcpy(held, record.bCardData, n);
    std::memcpy(read, record.bChangeCardData, n);
  } else {
    if (size < 1) return TableVerdict::Refuse("body of the wrong length");
    n = body[0];
    // The count and its cards; a client may send the whole 20-byte array behind them.
    if (n == 0 || n > MAX_COUNT) return TableVerdict::Refuse("card count out of range");
    // Five cards need at least 6 bytes. Bytes behind the counted cards are allowed up to the full
    // record and are ignored.
    if (size < 1u + n || size > sizeof(CMD_C_OutCard)) {
      return TableVerdict::Refuse("body of the wrong length");
    }
    std::memcpy(held, body + 1, n);
    std::memcpy(read, held, n);
  }
  const PlayCheck check = CheckPlay(chair, held, read, n);
  if (!check.ok) return TableVerdict::Refuse(check.reason);
  ApplyPlay(chair, check, now);
  return TableVerdict::Ok();
}

PlayVerdict CLandlordTable::CheckPlayAt(const CPlayRules& rules, const HandState& s,
                                        uint16_t chair, const uint8_t held[],
                                        const uint8_t read[], uint8_t n) {
  PlaySelection selection;
  selection.hand = s.hands[chair];
  selection.handCount = s.counts[chair];
  selection.cards = held;
  selection.count = n;
  selection.turnHeld = s.turnCards;
  selection.turnRead = s.turnRead;
  selection.turnCount = s.turnCount;
  // The player says how the cards are read; the table weighs that one reading only.
  uint8_t reading[1][MAX_COUNT] = {};
  // With no reading, or a count above MAX_COUNT, the row stays zeroed and the copy cannot overrun
  // it. The selection points at this local array and into `s`, so it is valid only during this
  // call.
  if (read != nullptr && n <= MAX_COUNT) std::memcpy(reading[0], read, n);
  selection.readings = reading;
  selection.readingCount = 1;
  return rules.Check(selection);
}

PlayCheck CLandlordTable::CheckPlay(uint16_t chair, const uint8_t held[], const uint8_t read[],
                                    uint8_t n) const {
  if (chair > 2) return PlayCheck{};
  const PlayVerdict verdict = CheckPlayAt(rules_, state_, chair, held, read, n);
  // Any verdict other than Play becomes a refusal that carries the reason. Only one reading was
  // offered, so the first entry is the play to use.
  if (verdict.kind != PlayVerdict::Kind::Play) {
    PlayCheck refused;
    refused.reason = verdict.reason;
    return refused;
  }
  return verdict.plays[0];
}

// A refusal passes the question on to the next chair. The first call ends the calling at once and
// leads to grabbing, or straight to the bright start.
void CLandlordTable::ApplyCall(uint16_t chair, bool call, int64_t now) {
  HandState& s = state_;
  s.lastActor = chair;
  ++s.callAnswers;
  CMD_S_LandScore record{};
  record.wLandUser = chair;
  if (!call) {
    s.callStates[chair] = CALL_REFUSED;
    // A call ends this stage, so a third answer that is a refusal means all three refused.
    const bool nobody = s.callAnswers >= 3;
    record.wCurrentUser = nobody ? kInvalidChair : Next(chair);
    record.bLandScore = Clamp8(s.multiple);
    // The answer codes differ by game: refusal and call are 0 and 1 in the classic game, 1 and 2
    // in the wildcard game.
    record.bCallScore = config_.wildcard ? 1 : 0;
    SendAll(Sub(kSubLandScore, kLzSubLandScore), &record, sizeof(record));
    if (nobody) {
      sink_.OnTableNote("table: nobody called, dealing again");
      s.status = STATUS_FREE;
      // Deal replaces state_, which `s` refers to, so nothing of the old hand may be used after
      // it.
      Deal(now);
      return;
    }
    s.current = Next(chair);
    Schedule(now);
    return;
  }
  s.callStates[chair] = CALL_CALLED;
  s.firstCaller = s.landlord = chair;
  s.multiple = kCallMultiple;
  // Those after the caller who have not refused may grab; the caller answers last.
  s.grabQueueLength = s.grabQueuePosition = 0;
  // If chair 0 refuses and chair 1 calls, the walk visits 2 and then 0 and queues only 2. If 0 and
  // 1 refuse and 2 calls, the queue stays empty and 2 becomes landlord unopposed.
  for (uint16_t c = Next(chair); c != chair; c = Next(c)) {
    if (s.callStates[c] != CALL_REFUSED) s.grabQueue[s.grabQueueLength++] = c;
  }
  record.wCurrentUser = s.grabQueueLength > 0 ? s.grabQueue[0] : kInvalidChair;
  record.bLandScore = Clamp8(s.multiple);
  record.bCallScore = config_.wildcard ? 2 : 1;
  SendAll(Sub(kSubLandScore, kLzSubLandScore), &record, sizeof(record));
  if (s.grabQueueLength == 0) {
    BrightStart(now);
    return;
  }
  s.status = STATUS_DOUBLE_SCORE;
  s.current = s.grabQueue[0];
  Schedule(now);
}

// Example with caller 0 and queue 1, 2: chair 1 grabs, so it is landlord and the multiple goes
// from 3 to 6; chair 2 declines; chair 0 is asked last, and by grabbing it takes the role back at
// 12. If 1 and 2 both decline, chair 0 stays landlord at 3 and is not asked.
void CLandlordTable::ApplyGrab(uint16_t chair, bool grab, int64_t now) {
  HandState& s = state_;
  s.lastActor = chair;
  if (grab) {
    s.landlord = chair;
    s.multiple *= 2;
  }
  s.callStates[chair] = grab ? CALL_GRABBED : CALL_NOT_GRABBED;
  uint16_t next = kInvalidChair;
  // The caller is not in the queue, so its answer moves no position; `next` stays invalid and the
  // grabbing ends.
  if (chair == s.firstCaller) {
    s.callerAnsweredGrab = true;
  } else {
    ++s.grabQueuePosition;
    if (s.grabQueuePosition < s.grabQueueLength) {
      next = s.grabQueue[s.grabQueuePosition];
    } else if (s.landlord != s.firstCaller) {
      next = s.firstCaller;  // somebody grabbed: the caller has the last word
    }
  }
  CMD_S_GrabLandlord record{};
  record.wGrabUser = chair;
  record.wCurrentUser = next;
  record.bGrab = grab ? 1 : 0;
  record.bLandScore = Clamp8(s.multiple);
  SendAll(Sub(kSubGrabLandlord, kLzSubUserDouble), &record, sizeof(record));
  if (next == kInvalidChair) {
    BrightStart(now);
    return;
  }
  s.current = next;
  Schedule(now);
}

// Adds the 3 bottom cards to the landlord's 17 and sorts again, because later code takes the last
// card of a hand as the lowest. This must run once per hand, after the landlord is final.
void CLandlordTable::BrightStart(int64_t now) {
  HandState& s = state_;
  const uint16_t land = s.landlord;
  std::memcpy(s.hands[land] + s.counts[land], s.bottom, 3);
  s.counts[land] = static_cast<uint8_t>(s.counts[land] + 3);
  Classic().SortCardList(s.hands[land], s.counts[land], 0);
  s.bottomTaken = true;
  s.status = STATUS_BRIGHT;
  s.current = s.lastActor = land;
  if (config_.wildcard) {
    // The wildcard game has no show-cards choice: the game starts at once.
    CMD_LZ_S_BrightStart record{};
    record.wLandUser = land;
    record.bLandScore = Clamp8(s.multiple);
    SendAll(kLzSubBrightStart, &record, sizeof(record));
    GameStart(false, now);
    return;
  }
  CMD_S_BrightStart record{};
  record.wLandUser = land;
  record.bLandScore = Clamp8(s.multiple);
  std::memcpy(record.bBackCard, s.bottom, 3);
  SendAll(kSubBrightStart, &record, sizeof(record));
  Schedule(now);
}

// Entered with the landlord's choice, with its time-out, or directly from BrightStart in the
// wildcard game. The landlord leads, and turnCount 0 marks that there is no play to beat.
void CLandlordTable::GameStart(bool show, int64_t now) {
  HandState& s = state_;
  const uint16_t land = s.landlord;
  s.bright = show && !config_.wildcard;
  if (s.bright) s.multiple *= 2;
  s.status = STATUS_PLAYING;
  s.current = s.lastActor = land;
  s.turnCount = 0;
  s.turnOwner = kInvalidChair;
  if (config_.wildcard) {
    CMD_LZ_S_GameStart record{};
    record.wLandUser = land;
    record.bLandScore = Clamp8(s.multiple);
    record.wCurrentUser = land;
    std::memcpy(record.bBackCard, s.bottom, 3);
    record.bLaiziCard = s.wildcardCard;
    SendAll(kLzSubGameStart, &record, sizeof(record));
  } else {
    CMD_S_GameStart record{};
    record.wLandUser = land;
    record.bLandScore = Clamp8(s.multiple);
    record.wCurrentUser = land;
    std::memcpy(record.bBackCard, s.bottom, 3);
    record.bBrightCard = s.bright ? 1 : 0;
    // The landlord's hand goes to everyone only when it is shown; otherwise these bytes stay 0.
    if (s.bright) std::memcpy(record.bLandCardData, s.hands[land], s.counts[land]);
    SendAll(kSubGameStart, &record, sizeof(record));
  }
  Schedule(now);
}

// Expects a play that CheckPlay has approved, since nothing is checked again here.
void CLandlordTable::ApplyPlay(uint16_t chair, const PlayCheck& play, int64_t now) {
  HandState& s = state_;
  // RemoveCard needs the count from before the play, so it is lowered only afterwards. The freed
  // tail is then zeroed.
  Classic().RemoveCard(play.held, play.count, s.hands[chair], s.counts[chair]);
  s.counts[chair] = static_cast<uint8_t>(s.counts[chair] - play.count);
  std::memset(s.hands[chair] + s.counts[chair], 0, MAX_COUNT - s.counts[chair]);
  std::memcpy(s.played + s.playedCount, play.held, play.count);
  s.playedCount = static_cast<uint8_t>(s.playedCount + play.count);
  std::memset(s.turnCards, 0, sizeof(s.turnCards));
  std::memset(s.turnRead, 0, sizeof(s.turnRead));
  std::memcpy(s.turnCards, play.held, play.count);
  // Both forms are kept because the next play is checked against the cards held as well as their
  // reading.
  std::memcpy(s.turnRead, play.read, play.count);
  s.turnCount = play.count;
  s.turnType = play.type;
  s.turnOwner = s.lastActor = chair;
  ++s.playsMade[chair];
  sink_.OnPlayMade(chair, play.type, config_.wildcard ? play.read : play.held, play.count);
  if (play.doublesMultiple) s.multiple *= 2;
  const uint16_t next = Next(chair);

  if (config_.wildcard) {
    CMD_LZ_S_OutCard record{};
    record.bCardCount = play.count;
    record.wCurrentUser = next;
    record.wOutCardUser = chair;
    std::memcpy(record.bCardData, play.held, play.count);
    std::memcpy(record.bChangeCardData, play.read, play.count);
    SendAll(kLzSubOutCard, &record, sizeof(record));
  } else {
    CMD_S_OutCard record{};
    record.bCardCount = play.count;
    record.wCurrentUser = next;
    record.wOutCardUser = chair;
    std::memcpy(record.bCardData, play.held, play.count);
    // The classic message is cut after the cards played, so a pair takes kOutCardHeadSize + 2
    // bytes. The wildcard record goes out whole.
    SendAll(kSubOutCard, &record, kOutCardHeadSize + play.count);
  }
  // The play has been sent by now, so clients see the last cards before the result.
  if (s.counts[chair] == 0) {
    Settle();
    return;
  }
  s.current = next;
  Schedule(now);
}

void CLandlordTable::ApplyPass(uint16_t chair, int64_t now) {
  HandState& s = state_;
  const uint16_t next = Next(chair);
  // If chair 0 plays and 1 passes, 2 is next and the round goes on. When 2 passes too, next is 0,
  // the turn owner, so the play on the table is cleared and 0 may lead anything.
  const bool newRound = next == s.turnOwner;  // both others passed: the last player leads
  if (newRound) {
    s.turnCount = 0;
    s.turnType = 0;
    std::memset(s.turnCards, 0, sizeof(s.turnCards));
    std::memset(s.turnRead, 0, sizeof(s.turnRead));
  }
  s.lastActor = chair;
  s.current = next;
  CMD_S_PassCard record{};
  record.bNewTurn = newRound ? 1 : 0;
  record.wPassUser = chair;
  record.wCurrentUser = next;
  SendAll(Sub(kSubPassCard, kLzSubPassCard), &record, sizeof(record));
  Schedule(now);
}

// Runs as soon as one hand is empty. If that is not the landlord's, the other two have won
// together.
void CLandlordTable::Settle() {
  HandState& s = state_;
  const uint16_t land = s.landlord;
  HandResult result;
  result.landlord = land;
  result.landlordWon = s.counts[land] == 0;
  const uint16_t f1 = Next(land), f2 = Next(f1);
  // Spring means that neither opponent made a play. Unspring means that the landlord lost after
  // its opening play alone. Either doubles the multiple once more, and they exclude each other.
  result.spring = result.landlordWon && s.playsMade[f1] == 0 && s.playsMade[f2] == 0;
  result.unspring = !result.landlordWon && s.playsMade[land] == 1;
  result.multiple = s.multiple * ((result.spring || result.unspring) ? 2 : 1);
  result.baseScore = config_.baseScore;
  // With multiple 6, a spring and base score 10 the unit is 12 * 10 = 120: the landlord gets 240
  // and the others -120 each, which adds up to 0.
  const int32_t unit = static_cast<int32_t>(result.multiple) * config_.baseScore;
  const int32_t sign = result.landlordWon ? 1 : -1;
  result.scores[land] = sign * 2 * unit;
  result.scores[f1] = -sign * unit;
  result.scores[f2] = -sign * unit;

  CMD_S_GameEnd record{};
  record.bSpring = result.spring ? 1 : 0;
  record.bUnSpring = result.unspring ? 1 : 0;
  // Leftover hands are packed without gaps and split again by bCardCount. With counts 0, 4 and 7,
  // chair 1 starts at 0 and chair 2 at 4.
  int offset = 0;
  for (int c = 0; c < 3; ++c) {
    record.lGameScore[c] = result.scores[c];
    record.bCardCount[c] = s.counts[c];
    std::memcpy(record.bCardData + offset, s.hands[c], s.counts[c]);
    offset += s.counts[c];
  }
  // The hand is closed and the result stored before anything is sent, so a sink that looks at the
  // table during these calls finds no hand running and the new LastResult.
  s.status = STATUS_FREE;
  s.current = kInvalidChair;
  s.multiple = result.multiple;
  for (bool& t : s.trustee) t = false;
  deadline_ = kNoDeadline;
  lastResult_ = result;
  hasResult_ = true;
  SendAll(Sub(kSubGameEnd, kLzSubGameEnd), &record, sizeof(record));
  sink_.OnHandEnd(result);
}

void CLandlordTable::SetTrustee(uint16_t chair, bool on, int64_t now) {
  state_.trustee[chair] = on;
  CMD_C_UserTrustee record{chair, static_cast<uint16_t>(on ? 1 : 0)};
  SendAll(Sub(kSubTrustee, kLzSubTrustee), &record, sizeof(record));
  // A trustee chair waits a different time from a person, so its own turn needs a new deadline. On
  // another chair's turn the deadline is not this chair's to move.
  if (state_.current == chair) Schedule(now);
}

// Reads the state without changing it and works in every status. The card river follows only while
// cards are being played.
void CLandlordTable::SendRestore(uint16_t chair) {
  if (chair >= 3) return;
  sink_.SendToChair(chair, kMainFrame, kSubFrameOption, CRestoreScene::Option(state_));
  sink_.SendToChair(chair, kMainFrame, kSubFrameScene,
                    CRestoreScene::Scene(state_, chair, config_.wildcard, config_.baseScore));
  if (state_.status == STATUS_PLAYING) {
    const CMD_S_CardRiver river = CRestoreScene::CardRiver(state_, chair);
    const auto* p = reinterpret_cast<const uint8_t*>(&river);
    sink_.SendToChair(chair, kMainGame, kSubCardRiver, std::vector<uint8_t>(p, p + sizeof(river)));
  }
}

// Derives the deadline from state_, so status, current chair and turn fields must be up to date
// before the call. The robot test comes first, so a robot's trustee flag does not affect its
// delay.
void CLandlordTable::Schedule(int64_t now) {
  const HandState& s = state_;
  if (!HandRunning() || s.current >= 3) {
    deadline_ = kNoDeadline;
    return;
  }
  const uint16_t c = s.current;
  int64_t delay;
  if (robots_[c]) {
    delay = config_.robotDelayMs;
  } else if (s.trustee[c]) {
    delay = config_.trusteeDelayMs;
  } else if (s.status == STATUS_SCORE || s.status == STATUS_DOUBLE_SCORE) {
    delay = config_.callTimeoutMs;
  } else if (s.status == STATUS_BRIGHT) {
    delay = config_.brightTimeoutMs;
  } else if (s.turnCount > 0 &&
             s.turnType == (config_.wildcard ? int(LCT_Missile) : int(CT_Missile))) {
    delay = config_.unbeatableTimeoutMs;
  } else if (s.playedCount == 0) {
    delay = config_.firstPlayTimeoutMs;
  } else {
    delay = config_.playTimeoutMs;
  }
  // A negative delay counts as 0, which makes the action due at once.
  deadline_ = now + (delay > 0 ? delay : 0);
}

void CLandlordTable::Tick(int64_t now) {
  // Each action moves deadline_, so several due actions can run in one call. kNoDeadline is the
  // largest int64_t value and ends the loop; what the limit cuts off stays due for the next Tick.
  for (int i = 0; i < kMaxActionsPerTick && deadline_ <= now; ++i) ActForCurrent(now);
}

void CLandlordTable::ActForCurrent(int64_t now) {
  HandState& s = state_;
  if (!HandRunning() || s.current >= 3) {
    deadline_ = kNoDeadline;
    return;
  }
  const uint16_t c = s.current;
  const bool robot = robots_[c];
  const uint8_t* hand = s.hands[c];
  const uint8_t count = s.counts[c];
  // A person who let the time run out is refused, or (while playing) put into trustee.
  // Robots that only bomb leave the calling, grabbing and showing to the people.
  const bool bids = robot && robotStyle_ == RobotStyle::Normal;
  switch (s.status) {
    case STATUS_SCORE:
      ApplyCall(c, bids && CRobotPlayer::WantsToCall(hand, count), now);
      return;
    case STATUS_DOUBLE_SCORE:
      ApplyGrab(c, bids && CRobotPlayer::WantsToGrab(hand, count), now);
      return;
    case STATUS_BRIGHT:
      GameStart(bids && CRobotPlayer::WantsToShow(hand, count), now);
      return;
    default:
      break;
  }
  if (!robot && !s.trustee[c]) {
    char note[64];
    std::snprintf(note, sizeof(note), "table: chair %u timed out, trustee on",
                  static_cast<unsigned>(c));
    sink_.OnTableNote(note);
    // The flag is set directly instead of through SetTrustee, because the chair plays in this same
    // call and the next Schedule follows from that.
    state_.trustee[c] = true;
    CMD_C_UserTrustee record{c, 1};
    SendAll(Sub(kSubTrustee, kLzSubTrustee), &record, sizeof(record));
  }
  PlayForCurrent(now);
}

// Serves robots and trustee chairs alike: choose a move, check it as a client's play is checked,
// then play or pass.
void CLandlordTable::PlayForCurrent(int64_t now) {
  HandState& s = state_;
  const uint16_t c = s.current;
  RobotView view;
  view.hand = s.hands[c];
  view.count = s.counts[c];
  view.turn = s.turnRead;
  view.turnCount = s.turnCount;
  const bool landlord = c == s.landlord;
  // With landlord 0, chair 1 has partner 2, and chair 2 has partner 1 because its next chair is
  // the landlord. The landlord has no partner, so the loop below counts both others as opponents.
  const uint16_t partner =
      landlord ? kInvalidChair : (Next(c) == s.landlord ? Next(Next(c)) : Next(c));
  view.turnByPartner = !landlord && s.turnOwner == partner;
  // 20 is the size of a full landlord hand, so it never makes a missing partner look close to
  // going out.
  view.partnerCount = landlord ? 20 : s.counts[partner];
  view.opponentMin = 20;
  for (uint16_t o = 0; o < 3; ++o) {
    if (o == c || o == partner) continue;
    if (s.counts[o] < view.opponentMin) view.opponentMin = s.counts[o];
  }
  // The same cards are passed as held and as read, so moves chosen here use each card as itself.
  const auto allowed = [&](const uint8_t* cards, uint8_t n) {
    return CheckPlay(c, cards, cards, n).ok;
  };
  // Limited to answering a play: a leader may not pass, so even this style chooses a normal play
  // when it leads.
  const bool bombsOnly = robots_[c] && robotStyle_ == RobotStyle::BombsOnly && s.turnCount > 0;
  const RobotMove move =
      bombsOnly ? CRobotPlayer::ChooseBomb(view, allowed) : CRobotPlayer::ChoosePlay(view, allowed);
  if (move.count > 0) {
    // Checked again because ApplyPlay needs the whole PlayCheck, while `allowed` gave only yes or
    // no.
    const PlayCheck check = CheckPlay(c, move.cards, move.cards, move.count);
    if (check.ok) {
      ApplyPlay(c, check, now);
      return;
    }
    char note[96];
    std::snprintf(note, sizeof(note), "table: robot play refused (%s)", check.reason);
    sink_.OnTableNote(note);
  }
  // Reached when no move was chosen or the chosen one was refused. Passing is open only when there
  // is a play to answer.
  if (s.turnCount > 0) {
    ApplyPass(c, now);
    return;
  }
  // Leading with nothing chosen cannot happen with a non-empty hand; play the lowest card.
  const uint8_t lowest = s.hands[c][s.counts[c] - 1];
  const PlayCheck check = CheckPlay(c, &lowest, &lowest, 1);
  if (check.ok)
    ApplyPlay(c, check, now);
  else
    deadline_ = kNoDeadline;
}
