/*
 * Decides whether the held cards can be played on the current turn. Decide() gets the possible
 * readings from the rules, keeps those that beat the turn, and returns one to send, several to
 * choose from, or the default decision when none is left.
 */
#include "game/CLzPlayDecider.h"

#include <algorithm>

LzCards LzCards::of(const BYTE* bytes, int n) {
  LzCards out;
  // Clamped before the copy so it stays inside the array: -1 becomes 0, and anything above
  // MAX_COUNT becomes MAX_COUNT.
  out.count = static_cast<BYTE>(std::clamp(n, 0, MAX_COUNT));
  if (bytes != nullptr) std::copy(bytes, bytes + out.count, out.cards.begin());
  return out;
}

LzPlayDecision CLzPlayDecider::Decide(const LzCards& held, const LzCards& turnRead,
                                      const LzCards& turnHeld) const {
  LzPlayDecision decision;
  if (held.count == 0) return decision;
  BYTE rows[MAX_COUNT][MAX_COUNT] = {};
  BYTE rowCount = 0;
  rules_.GetCardType(held.data(), held.count, rows, rowCount);

  // An empty turn means there is nothing to beat, so every reading is kept without a comparison.
  const bool leading = turnRead.count == 0;
  std::vector<LzCards> kept;
  for (BYTE r = 0; r < rowCount; ++r) {
    const LzCards reading = LzCards::of(rows[r], held.count);
    if (leading || rules_.CompareCard(turnRead.data(), reading.data(), turnRead.count,
                                      reading.count, turnHeld.data(), held.data())) {
      kept.push_back(reading);
    }
  }
  if (kept.size() == 1) {
    // The check sorts the reading in place, so the one sent is in sorted order. If it fails, the
    // default decision goes back.
    if (CheckSpecificCard(kept.front(), held, turnRead, turnHeld)) {
      decision.kind = LzPlayDecision::Kind::Send;
      decision.readings = std::move(kept);
    }
    return decision;
  }
  if (kept.size() > 1) {
    decision.kind = LzPlayDecision::Kind::Choose;
    // The first readings in the order of the rules survive the cut. They go out as the rules gave
    // them, without the sort done for a single reading.
    if (kept.size() > LzPlayDecision::kMaxChoices) kept.resize(LzPlayDecision::kMaxChoices);
    decision.readings = std::move(kept);
  }
  return decision;
}

BYTE CLzPlayDecider::SpecificType(const LzCards& reading, const LzCards& held) const {
  LzCards sorted = reading;
  rules_.SortCardList(sorted.cards.data(), sorted.count, 0, 255);
  const int mask = rules_.GetSpecificType(sorted.data(), sorted.count, held.data());
  // Each bit of the mask stands for one type. The search runs downwards, so with several bits set
  // the highest type wins.
  for (BYTE type = LCT_Missile; type > LCT_Invalid; --type) {
    if (mask & (1 << type)) return type;
  }
  return LCT_Invalid;
}

bool CLzPlayDecider::CheckSpecificCard(LzCards& reading, const LzCards& held,
                                       const LzCards& turnRead, const LzCards& turnHeld) const {
  if (reading.count == 0 || reading.count != held.count) return false;
  rules_.SortCardList(reading.cards.data(), reading.count, 0, 255);
  const int mask = rules_.GetSpecificType(reading.data(), reading.count, held.data());
  if (mask == 0) return false;
  if (turnRead.count == 0) return true;
  return rules_.CompareCard(turnRead.data(), reading.data(), turnRead.count, reading.count,
                            turnHeld.data(), held.data());
}

LzCards CLzPlayDecider::InTypeOrder(const LzCards& reading) const {
  LzCards ordered = reading;
  // Sorts a copy with mode 1, where the checks above use mode 0, and leaves the caller's reading
  // as it was.
  rules_.SortCardList(ordered.cards.data(), ordered.count, 1, 255);
  return ordered;
}
