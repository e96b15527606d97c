/*
 * Answers for the classic table by reading the table model afresh on each call and leaving the
 * card logic to CGameLogic, CPlayRules and TableRules. A selection passes through decide, which
 * asks isPlayable and yields at most one reading; sendPlay then delivers a reading to the guide
 * game or the server. No state is kept between the calls.
 */
#include "game/HandRules.h"

#include <cstring>

#include "database/CLandlordGame.h"
#include "database/DDZ_Server.h"
#include "protocol/SendMessages.h"
#include "table/CPlayRules.h"

namespace {

// The cards of a row or play: the non-zero bytes among the first `limit`.
uint8_t CopyCards(const uint8_t* from, int limit, uint8_t out[20]) {
  uint8_t n = 0;
  for (int i = 0; i < limit && i < 20; ++i) {
    // Zero bytes are skipped and the rest close up, so the result can be shorter than the limit:
    // 5, 0, 9 gives 5, 9 and a count of 2.
    if (from[i] != 0) out[n++] = from[i];
  }
  return n;
}

}  // namespace

// A missile counts as a bomb too, so a caller that treats the two differently must also ask
// isMissileType.
bool HandRules::isBombType(uint8_t type) const { return type == CT_Bomb || type == CT_Missile; }
bool HandRules::isMissileType(uint8_t type) const { return type == CT_Missile; }
TableRules::CardTypeReaction HandRules::reactionFor(uint8_t type) const {
  return TableRules::ClassicReaction(type);
}
std::string HandRules::cardSoundFor(uint8_t type, uint8_t firstValue, bool male) const {
  return TableRules::ClassicCardSound(type, firstValue, male);
}
void HandRules::sortCards(uint8_t* cards, uint8_t count) const {
  CGameLogic::Logic()->SortCardList(cards, count, 0);
}
uint8_t HandRules::searchTurnCards(uint8_t out[20]) const {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  // The count returned is that of the cards copied, which callers must use instead of the model's
  // own count.
  return CopyCards(table.m_bTurnCardData, table.m_bTurnCardCount, out);
}
std::pair<uint16_t, bool> HandRules::trusteeEvent() const {
  const CMD_C_UserTrustee& t = CLandlordGame::Game()->GetGameTable().m_Trustee;
  return {t.wChairID, t.wTrustee != 0};
}
const CMD_S_GameEnd& HandRules::endRecord() const {
  return CLandlordGame::Game()->GetGameTable().m_GameEnd;
}

bool HandRules::isPlayable(const LzCards& hand, const uint8_t* cards, uint8_t count) const {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  PlaySelection selection;
  selection.hand = hand.data();
  selection.handCount = hand.count;
  selection.cards = cards;
  selection.count = count;
  // The turn row goes in as the model holds it, in its own order and without dropping zeros,
  // unlike in searchTurnCards.
  selection.turnHeld = table.m_bTurnCardData;
  selection.turnCount = table.m_bTurnCardCount;
  return CPlayRules().Check(selection).Playable();
}

LzPlayDecision HandRules::decide(const LzCards& hand, const LzCards& held) const {
  LzPlayDecision decision;
  // A refused selection returns the decision as constructed, with no reading in it.
  if (!isPlayable(hand, held.data(), held.count)) return decision;
  // A classic play is read as it is held, highest first.
  LzCards sorted = held;
  // Only the copy is sorted; the held cards keep the order of the selection.
  sortCards(sorted.cards.data(), sorted.count);
  decision.kind = LzPlayDecision::Kind::Send;
  decision.readings.push_back(sorted);
  return decision;
}

// The classic table offers no readings to choose from.
bool HandRules::checkReading(LzCards&, const LzCards&, const LzCards&) const { return false; }

void HandRules::sendPlay(const LzCards&, const LzCards& reading, DDZ_Server* guide) const {
  // With a guide set, the play is a direct local call and no network message is built.
  if (guide != nullptr) {
    guide->OutCard(reading.data(), reading.count);
    return;
  }
  auto* msg = new net_send::CGameCOutCard();
  msg->body.bCardCount = reading.count;
  // The whole array is cleared before the copy, so the slots after the played cards go out as
  // zeros: a play of 5 fills the first five only.
  std::memset(msg->body.bCardData, 0, sizeof(msg->body.bCardData));
  std::memcpy(msg->body.bCardData, reading.data(), reading.count);
  msg->SendSelfToNetwork();
}
