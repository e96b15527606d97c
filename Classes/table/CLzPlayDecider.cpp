/*
 * Turns a selection at the wildcard table into a refusal, one play or a choice, by passing it to
 * CPlayRules and translating the verdict. Decide lets the rules find the readings;
 * CheckSpecificCard puts one given reading through the same check. The rules object is built anew
 * on each call from the current wildcard rank, so no verdict outlives a change of rank.
 */
#include "table/CLzPlayDecider.h"

#include <algorithm>

LzCards LzCards::of(const BYTE* bytes, int n) {
  LzCards out;
  out.count = static_cast<BYTE>(std::clamp(n, 0, MAX_COUNT));
  if (bytes != nullptr) std::copy(bytes, bytes + out.count, out.cards.begin());
  return out;
}

// The selection only points into the four arguments, so they must outlive it. turnCount comes from
// turnRead alone, so turnHeld must hold as many cards.
PlaySelection CLzPlayDecider::SelectionOf(const LzCards& hand, const LzCards& held,
                                          const LzCards& turnRead,
                                          const LzCards& turnHeld) const {
  PlaySelection s;
  s.hand = hand.data();
  s.handCount = hand.count;
  s.cards = held.data();
  s.count = held.count;
  s.turnHeld = turnHeld.data();
  s.turnRead = turnRead.data();
  s.turnCount = turnRead.count;
  return s;
}

LzPlayDecision CLzPlayDecider::Decide(const LzCards& hand, const LzCards& held,
                                      const LzCards& turnRead, const LzCards& turnHeld) const {
  const PlayVerdict verdict = Check().Check(SelectionOf(hand, held, turnRead, turnHeld));
  LzPlayDecision decision;
  switch (verdict.kind) {
    case PlayVerdict::Kind::Refuse:
      return decision;
    case PlayVerdict::Kind::Play:
      decision.kind = LzPlayDecision::Kind::Send;
      break;
    case PlayVerdict::Kind::Choose:
      decision.kind = LzPlayDecision::Kind::Choose;
      break;
  }
  // For Send choiceCount is 1, so one loop serves both kinds; readings[i] and types[i] belong
  // together.
  for (int i = 0; i < verdict.choiceCount; ++i) {
    decision.readings.push_back(LzCards::of(verdict.plays[i].read, verdict.plays[i].count));
    decision.types.push_back(verdict.plays[i].type);
  }
  return decision;
}

BYTE CLzPlayDecider::SpecificType(const LzCards& reading, const LzCards& held) const {
  if (reading.count != held.count) return LCT_Invalid;
  return Check().PlayType(held.data(), reading.data(), held.count);
}

bool CLzPlayDecider::CheckSpecificCard(LzCards& reading, const LzCards& hand, const LzCards& held,
                                       const LzCards& turnRead, const LzCards& turnHeld) const {
  if (reading.count == 0 || reading.count != held.count) return false;
  PlaySelection s = SelectionOf(hand, held, turnRead, turnHeld);
  // The selection takes its readings as rows of MAX_COUNT, so the single reading becomes a table
  // of one row.
  uint8_t row[1][MAX_COUNT] = {};
  std::copy(reading.cards.begin(), reading.cards.end(), row[0]);
  s.readings = row;
  s.readingCount = 1;
  const PlayVerdict verdict = Check().Check(s);
  // One row yields at most one play, so anything but Play is a refusal.
  if (verdict.kind != PlayVerdict::Kind::Play) return false;
  reading = LzCards::of(verdict.plays[0].read, verdict.plays[0].count);
  return true;
}

LzCards CLzPlayDecider::InTypeOrder(const LzCards& reading) const {
  LzCards ordered = reading;
  rules_.SortCardList(ordered.cards.data(), ordered.count, 1, 255);
  return ordered;
}
