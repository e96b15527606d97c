#include "game/LzHandRules.h"

#include <cstring>

#include "database/CLandlordGame.h"
#include "database/DDZ_Server.h"
#include "table/LzTableRules.h"
#include "protocol/SendMessages.h"

namespace {

CGameTable& Table() { return CLandlordGame::Game()->GetGameTable(); }
CGameLogiclz& Rules() { return CLandlordGame::Game()->GetGameLogiclz(); }

LzCards TurnHeld() {
  const CGameTable& t = Table();
  return LzCards::of(t.m_bTurnCardData, t.m_bTurnCardCount);
}
LzCards TurnRead() {
  const CGameTable& t = Table();
  return LzCards::of(t.m_bTurnReplaceCard, t.m_bTurnCardCount);
}

}  // namespace

uint8_t LzHandRules::wildcardByte() const { return wildcardRevealed_ ? Table().m_bLzCard : 0; }

LzCards LzHandRules::readingOf(const LzCards& held) const {
  const CGameTable& t = Table();
  if (held.count > 0 && held.count == t.m_bTurnCardCount &&
      std::memcmp(held.data(), t.m_bTurnCardData, held.count) == 0) {
    return TurnRead();
  }
  return held;
}

// ---- May this selection be played now --------------------------------------------------

LzPlayDecision LzHandRules::decide(const LzCards& hand, const LzCards& held) const {
  return CLzPlayDecider(Rules()).Decide(hand, held, TurnRead(), TurnHeld());
}

bool LzHandRules::checkReading(LzCards& reading, const LzCards& hand, const LzCards& held) const {
  return CLzPlayDecider(Rules()).CheckSpecificCard(reading, hand, held, TurnRead(), TurnHeld());
}

bool LzHandRules::isPlayable(const LzCards& hand, const uint8_t* cards, uint8_t count) const {
  if (count > MAX_COUNT) return false;
  return decide(hand, LzCards::of(cards, count)).kind != LzPlayDecision::Kind::Refuse;
}

void LzHandRules::sendPlay(const LzCards& held, const LzCards& reading, DDZ_Server* guide) const {
  if (guide != nullptr) {
    guide->OutCard(held.data(), held.count);
    return;
  }
  auto* msg = new net_send::lz_CGameCOutCard();
  msg->body.bCardCount = held.count;
  std::memcpy(msg->body.bCardData, held.data(), held.count);
  std::memcpy(msg->body.bChangeCardData, reading.data(), reading.count);
  msg->SendSelfToNetwork();
}

// ---- Rules of the wildcard game ------------------------------------------------------------

bool LzHandRules::isBombType(uint8_t type) const { return LzTableRules::DoublesMultiple(type); }
bool LzHandRules::isMissileType(uint8_t type) const { return type == LCT_Missile; }

TableRules::CardTypeReaction LzHandRules::reactionFor(uint8_t type) const {
  return LzTableRules::Reaction(type);
}

std::string LzHandRules::cardSoundFor(uint8_t type, uint8_t firstValue, bool male) const {
  // A single or pair is spoken as it was read (a wildcard beside a nine is "a pair of
  // nines"); the sound is asked for while the play is the model's turn.
  const CGameTable& t = Table();
  const uint8_t value = t.m_bTurnCardCount > 0 ? (t.m_bTurnReplaceCard[0] & 0x0F) : firstValue;
  return LzTableRules::CardSound(type, value, male);
}

void LzHandRules::sortForView(uint8_t* cards, uint8_t count) const {
  // Before the reveal the hand is sorted plainly (255: no rank goes first).
  const uint8_t wildcard = wildcardByte();
  Rules().SortCardList(cards, count, 0, wildcard != 0 ? wildcard : 255);
}

uint8_t LzHandRules::searchTurnCards(uint8_t out[20]) const {
  // The classic search can only beat the cards as they were read.
  const CGameTable& t = Table();
  uint8_t n = 0;
  for (int i = 0; i < t.m_bTurnCardCount && i < MAX_COUNT; ++i) {
    if (t.m_bTurnReplaceCard[i] != 0) out[n++] = t.m_bTurnReplaceCard[i];
  }
  return n;
}

std::pair<uint16_t, bool> LzHandRules::trusteeEvent() const {
  const CMD_LZ_C_UserTrustee& t = Table().m_LzTrustee;
  return {t.wChairID, t.wTrustee != 0};
}

const CMD_S_GameEnd& LzHandRules::endRecord() const { return Table().m_LzGameEnd; }
