/*
 * Puts this deal's wildcard on the table, asking rules_ for the rank at each call and storing none
 * here. Until the reveal that byte is 0, so markWildcard leaves a view without a wildcard rank.
 * Played cards pass through readingOf, which swaps in the model's reading when they are its
 * current turn, and ShowLzReading draws the result.
 */
#include "game/LzTableStage.h"

#include "database/CLandlordGame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/WidgetLookup.h"
#include "game/LazaLayer.h"
#include "game/LzReadingFaces.h"

LzTableStage::LzTableStage(engine::Layer& layer, bool guideMode, const LzHandRules& rules)
    : TableStage(layer, guideMode), rules_(rules) {}

// Right of the wildcard card the reveal leaves in the top bar (a small card centred on
// kShrunkX), with a small gap.
float LzTableStage::chipsButtonMinX() const {
  // 175 + 18 + 6 puts the limit at x 199.
  constexpr float kSmallCardHalfWidth = 18.0f;
  constexpr float kGap = 6.0f;
  return LazaLayer::kShrunkX + kSmallCardHalfWidth + kGap;
}

void LzTableStage::markWildcard(UIPoker* view) const {
  if (view == nullptr) return;
  view->ClearLaiZi();
  const uint8_t rank = rules_.wildcardByte() & 0x0F;
  if (rank >= 1 && rank <= 13) view->AddLaiZi(rank);
}

void LzTableStage::showWildcardMark(bool on) {
  engine::ui::Widget* card = widget("lzCard");
  if (card == nullptr) return;
  card->setVisible(on);
  if (!on) return;
  auto face = engine::ui::findWidgetAs<engine::ui::ImageView>(card, "lzValue");
  if (!face) return;
  const std::string path = LazaLayer::facePath(rules_.wildcardByte() & 0x0F);
  // A rank outside 1..13 has no picture, so the face is hidden rather than left showing an earlier
  // one.
  face->setVisible(!path.empty());
  if (!path.empty()) face->loadTexture(path);
}

void LzTableStage::showPlayedCards(int seat, uint16_t chair, const uint8_t* cards, int count) {
  UIPoker* view = playedView(seat);
  if (view == nullptr) return;
  const uint32_t layout = seat == 0 ? PK_FLAG_PLAY_CENTRED
                                    : (seat == 1 ? PK_FLAG_PLAY_LEFTWARD : PK_FLAG_PLAY_RIGHTWARD);
  const bool landlord = chair == CLandlordGame::Game()->GetGameTable().m_wBankerUser;
  const LzCards held = LzCards::of(cards, count);
  ShowLzReading(*view, held, rules_.readingOf(held), rules_.wildcardByte(),
                [seat, layout, landlord](int i, int n) {
                  uint32_t flags = layout | PK_FLAG_NORMAL;
                  // Seat 1 is laid out leftward with its first card on top, the others with their
                  // last: of five cards, index 0 or index 4 carries the landlord flag.
                  const bool top = seat == 1 ? i == 0 : i == n - 1;
                  if (landlord && top) flags |= PK_FLAG_LANDLORD;
                  return flags;
                });
}
