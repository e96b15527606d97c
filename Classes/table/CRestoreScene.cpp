/*
 * Builds the byte records that bring a returning player back to the table, from a HandState and
 * the player's chair. Scene picks the record by status and game kind, fills it and returns its raw
 * bytes; CardRiver counts the cards the chair has seen. Records start zeroed and only permitted
 * hands are copied in, so a hidden hand shows as zeros beside its true card count.
 */
#include "table/CRestoreScene.h"

#include <algorithm>
#include <cstring>

#include "protocol/records/FrameRecords.h"
#include "protocol/records/WildcardRecords.h"

namespace {

// Copies the record's memory as it lies, so the struct's layout and padding are the format sent. T
// must be a plain struct without pointers.
template <class T>
std::vector<uint8_t> Bytes(const T& record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  return std::vector<uint8_t>(p, p + sizeof(T));
}

// Narrowing by cast alone would wrap: 300 would arrive as 44, whereas here it becomes 255.
uint8_t Clamp8(uint32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }
uint16_t Clamp16(uint32_t v) { return static_cast<uint16_t>(v > 0xFFFF ? 0xFFFF : v); }

// A chair outside 0..2 gets no cards, and its rows stay zero.
void OwnRow(const HandState& s, uint16_t chair, uint8_t rows[3][20]) {
  if (chair < 3) std::memcpy(rows[chair], s.hands[chair], s.counts[chair]);
}

template <class T>
void CopyCommonPlay(const HandState& s, uint16_t chair, T& r) {
  r.wLandUser = s.landlord;
  r.wLastOutUser = s.lastActor;
  r.wCurrentUser = s.current;
  std::memcpy(r.bBackCard, s.bottom, 3);
  OwnRow(s, chair, r.bCardData);
  // A shown landlord's hand goes to each chair. The bound matters because landlord indexes the
  // hands here.
  if (s.bright && s.landlord < 3)
    std::memcpy(r.bCardData[s.landlord], s.hands[s.landlord], s.counts[s.landlord]);
  std::memcpy(r.bCardCount, s.counts, 3);
  r.bTurnCardCount = s.turnCount;
  std::memcpy(r.bTurnCardData, s.turnCards, s.turnCount);
}

}  // namespace

std::vector<uint8_t> CRestoreScene::Option(const HandState& state) {
  CMD_GF_Option option{};
  option.bGameStatus = state.status;
  return Bytes(option);
}

std::vector<uint8_t> CRestoreScene::Scene(const HandState& s, uint16_t chair, bool wildcard,
                                          int32_t baseScore) {
  // Normalised to 0 or 1 once, since the branches below copy the three flags as bytes.
  uint8_t trustee[3];
  for (int c = 0; c < 3; ++c) trustee[c] = s.trustee[c] ? 1 : 0;

  switch (s.status) {
    case STATUS_SCORE:
      if (wildcard) {
        CMD_LZ_S_StatusScore r{};
        r.wLandScore = Clamp16(s.multiple);
        r.lBaseScore = baseScore;
        r.wCurrentUser = s.current;
        std::memcpy(r.bScoreInfo, s.callStates, 3);
        OwnRow(s, chair, r.bCardData);
        std::memcpy(r.bUserTrustee, trustee, 3);
        return Bytes(r);
      } else {
        CMD_S_StatusScore r{};
        r.bLandScore = Clamp8(s.multiple);
        r.lBaseScore = baseScore;
        r.wCurrentUser = s.current;
        std::memcpy(r.bScoreInfo, s.callStates, 3);
        OwnRow(s, chair, r.bCardData);
        std::memcpy(r.bUserTrustee, trustee, 3);
        return Bytes(r);
      }
    case STATUS_DOUBLE_SCORE:
      if (wildcard) {
        CMD_LZ_S_StatusDoubleScore r{};
        r.lBaseScore = baseScore;
        r.wCurrentUser = s.current;
        std::memcpy(r.bScoreInfo, s.callStates, 3);
        OwnRow(s, chair, r.bCardData);
        std::memcpy(r.bUserTrustee, trustee, 3);
        r.wLandScore = Clamp16(s.multiple);
        return Bytes(r);
      } else {
        CMD_S_StatusDoubleScore r{};
        r.wLandUser = s.firstCaller;
        r.lBaseScore = baseScore;
        r.bLandScore = Clamp8(s.multiple);
        r.wCurrentUser = s.current;
        std::memcpy(r.bScoreInfo, s.callStates, 3);
        OwnRow(s, chair, r.bCardData);
        std::memcpy(r.bUserTrustee, trustee, 3);
        return Bytes(r);
      }
    case STATUS_BRIGHT:
    case STATUS_PLAYING:
      if (wildcard) {
        CMD_LZ_S_StatusPlay r{};
        CopyCommonPlay(s, chair, r);
        r.lBaseScore = baseScore;
        r.wLandScore = Clamp16(s.multiple);
        // The turn as read goes beside the turn as held from CopyCommonPlay; both use turnCount,
        // so the two rows match in length.
        std::memcpy(r.bTurnChangeCardData, s.turnRead, s.turnCount);
        std::memcpy(r.bUserTrustee, trustee, 3);
        r.bLaiziCard = s.wildcardCard;
        return Bytes(r);
      } else {
        CMD_S_StatusPlay r{};
        CopyCommonPlay(s, chair, r);
        r.lBaseScore = baseScore;
        r.bLandScore = Clamp8(s.multiple);
        std::memcpy(r.bUserTrustee, trustee, 3);
        r.bBrightCard = s.bright ? 1 : 0;
        return Bytes(r);
      }
    // Any other status gets the free-table record, which carries the base score and no cards.
    default: {
      CMD_S_StatusFree r{};
      r.lBaseScore = baseScore;
      return Bytes(r);
    }
  }
}

CMD_S_CardRiver CRestoreScene::CardRiver(const HandState& s, uint16_t chair) {
  CMD_S_CardRiver river{};
  auto count = [&river](uint8_t card) {
    const int value = card & 0x0F;
    // Value 1 lands in slot 0 and value 15 in slot 14; a value nibble of 0 is not counted.
    if (value >= 1 && value <= 15) ++river.bCount[value - 1];
  };
  for (uint8_t i = 0; i < s.playedCount && i < sizeof(s.played); ++i) count(s.played[i]);
  // Until the bottom cards are taken, only played cards count.
  if (!s.bottomTaken) return river;
  auto contains = [](const uint8_t* cards, unsigned int n, uint8_t card) {
    return std::find(cards, cards + n, card) != cards + n;
  };
  // Adds a bottom card only if it is neither played, which would count it twice, nor in this
  // chair's own hand. If the bottom holds 05 and 2D (hex), 05 has been played and another chair
  // holds 2D, then 05 counts once through the played cards and 2D once here, in slot 12.
  for (uint8_t card : s.bottom) {
    if (card == 0 || contains(s.played, s.playedCount, card)) continue;
    if (chair < 3 && contains(s.hands[chair], s.counts[chair], card)) continue;
    count(card);
  }
  return river;
}
