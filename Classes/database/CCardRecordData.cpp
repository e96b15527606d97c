/*
 * Counts unseen cards per rank: the counters are refilled to a full deck or lowered card by card,
 * and a change is announced only after the whole update, so listeners read finished counts.
 */
#include "database/CCardRecordData.h"

#include "base/CMessageCenter.h"
#include "base/CNotification.h"

CCardRecordData* CCardRecordData::getInstance() {
  static CCardRecordData* instance = new CCardRecordData();
  return instance;
}

void CCardRecordData::fill() {
  for (int i = 0; i < kRankCount; ++i) counts_[i] = i < 13 ? 4 : 1;
}

void CCardRecordData::subtract(const uint8_t* cards, unsigned int count) {
  if (cards == nullptr) return;
  for (unsigned int i = 0; i < count; ++i) {
    // The high nibble is dropped: 0x2D gives 13 - 1 = 12, the K counter, and a zero nibble gives
    // -1.
    const int index = (cards[i] & 0x0F) - 1;
    if (index < 0 || index >= kRankCount) continue;
    --counts_[index];
  }
}

void CCardRecordData::announce() {
  CMessageCenter::getInstance()->Notify(
      CNotification::Create(EN_NOTIFY_CARD_RIVER, nullptr, false, 0));
}

void CCardRecordData::resetCardRiverInfo() {
  fill();
  announce();
}

void CCardRecordData::updateCardRiverInfo(const uint8_t* cards, unsigned int count) {
  subtract(cards, count);
  announce();
}

void CCardRecordData::setCardRiverInfo(const uint8_t played[kRankCount], const uint8_t* ownHand,
                                       unsigned int ownCount) {
  // Starting from a full deck makes the result depend on the arguments alone, so a repeated
  // summary does not subtract twice.
  fill();
  for (int i = 0; i < kRankCount; ++i) counts_[i] -= played[i];
  subtract(ownHand, ownCount);
  announce();
}

int CCardRecordData::count(int index) const {
  return index >= 0 && index < kRankCount ? counts_[index] : 0;
}

void CCardRecordData::ResetForTests() {
  for (int& c : counts_) c = 0;
}
