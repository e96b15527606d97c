/*
 * Redraws the table at the end of a hand and before the next one by switching widgets and card
 * views that the stage owns. Scores are read by chair and drawn by view seat, with SeatOf as the
 * link between the two. The opponents' remaining cards go from the table model through
 * showCardsLeft and showRevealedRow into the played views, while showRevealedHands fills a
 * separate pair of views. clearAfterResult empties the played views and also undoes the row width
 * set here.
 */
#include "game/TableResultView.h"

#include <string>

#include "database/CLandlordGame.h"
#include "game/HandRules.h"
#include "game/TableSeats.h"
#include "game/TableStage.h"

using engine::ui::Widget;

namespace {

// The opponents' cards left at the end of a hand are laid in rows of this many cards, so
// that the two hands stay on their own sides of the own result plate.
constexpr int kRevealedPerRow = 8;

}  // namespace

TableResultView::TableResultView(TableStage& stage, bool guideMode)
    : stage_(stage), guideMode_(guideMode) {}

void TableResultView::clearForNewHand() const {
  stage_.hideActionButtons();
  stage_.resetVoices();
  stage_.setText("leftnum1", "0");
  stage_.setText("leftnum2", "0");
  stage_.enableHandTouch(false);
  stage_.show("btncanceltrust", false);
  stage_.show("imgtimer", false);
  for (int seat = 0; seat < 3; ++seat) {
    if (Widget* badge = stage_.headPart(seat, "loadlandtips")) badge->setVisible(false);
    if (Widget* mark = stage_.headPart(seat, "imgTrustee")) mark->setVisible(false);
  }
}

// Auto-centring goes off before the own hand is emptied; the stage's beginDeal, layDealtHand and
// relayHand switch it on again.
void TableResultView::clearAfterResult() const {
  if (UIPoker* hand = stage_.handView()) {
    hand->setAutoCenter(false);
    hand->clear();
  }
  if (UIPoker* bottom = stage_.bottomView()) bottom->clear();
  stage_.clearPlayedViews();
  stage_.show("imgcardbg1", false);
  stage_.show("imgcardbg2", false);
}

void TableResultView::showHandResult(const CMD_S_GameEnd& end, uint16_t own) const {
  stage_.show("btntrust", false);
  stage_.showCardBacks(false);
  stage_.hideActionButtons();
  for (const char* tip : {"imgnobig", "imgnoreasonable", "img_waitbrighttips"}) stage_.show(tip, false);
  stage_.resetVoices();
  stage_.setText("leftnum1", "0");
  stage_.setText("leftnum2", "0");
  stage_.enableHandTouch(false);
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = table_seats::SeatOf(chair, guideMode_);
    if (seat > 2) continue;
    // Widened to 64 bits below before the sign is dropped, because the lowest int32_t has no
    // positive counterpart: -2147483648 is shown as 2147483648.
    const int32_t score = end.lGameScore[chair];
    const std::string s = std::to_string(seat);
    // The sign is the picture; the number beside it is the amount.
    stage_.setText("endscore" + s, std::to_string(score < 0 ? -static_cast<int64_t>(score) : score));
    Widget* flag = stage_.widget("endflag" + s);
    stage_.loadImage(flag, score >= 1 ? "game/+.png" : "game/-.png");
    // A score of 0 has picked the minus picture above, so the sign is hidden and the plate reads a
    // plain 0.
    if (flag != nullptr) flag->setVisible(score != 0);
  }
  // An unknown own chair (0xFFFF) skips the animation instead of indexing past the three scores.
  if (own < 3) stage_.effects().playResult(end.lGameScore[own] >= 1);
  // Smaller than in play, to make room for the cards left; beginDeal sets the scale back to 0.5.
  for (int seat = 0; seat < 3; ++seat) {
    if (UIPoker* view = stage_.playedView(seat)) view->setScale(0.35f);
  }
  stage_.setHandDark(false);
  stage_.show("btncanceltrust", false);
}

// The width is set before the cards are laid: 17 cards make rows of 8, 8 and 1. A count of 0
// empties the view, so that the last play of an opponent who went out does not stay on the table.
void TableResultView::showRevealedRow(int seat, uint16_t chair, const uint8_t* cards, int count) const {
  UIPoker* view = stage_.playedView(seat);
  if (count > 0) {
    if (view) view->setWidthNum(kRevealedPerRow);
    stage_.showPlayedCards(seat, chair, cards, count);
  } else if (view) {
    view->clear();
  }
}

void TableResultView::hideOpenHandAndBadges() const {
  // The landlord's open hand is among the revealed cards now; its panel would lie on them.
  stage_.show("imgcardbg1", false);
  stage_.show("imgcardbg2", false);
  for (int seat = 0; seat < 3; ++seat) {
    if (Widget* badge = stage_.headPart(seat, "loadlandtips")) badge->setVisible(false);
    if (Widget* mark = stage_.headPart(seat, "imgTrustee")) mark->setVisible(false);
  }
}

void TableResultView::clearRevealedHands() const {
  for (int side = 0; side < 2; ++side) {
    if (UIPoker* view = stage_.revealedView(side)) view->clear();
  }
}

// The modulo keeps both chairs within 0 to 2: own chair 2 gives chair 1 on the left and chair 0 on
// the right.
void TableResultView::showRevealedHands(uint16_t own) const {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  for (int side = 0; side < 2; ++side) {
    // Side 0 is the left seat (previous chair), side 1 the right (next chair).
    const uint16_t chair = static_cast<uint16_t>(side == 0 ? (own + 2) % 3 : (own + 1) % 3);
    UIPoker* view = stage_.revealedView(side);
    if (view == nullptr) continue;
    view->clear();
    for (uint8_t card : table.m_AllCards.bCardData[chair]) {
      if (card != 0) view->AddPoker(card, PK_FLAG_NORMAL);
    }
  }
}

// The counts come from the settlement but the cards from the table model, which must still hold
// them. Zero bytes are squeezed out: a count of 3 over 5, 0, 9 leaves 5, 9 with n = 2.
void TableResultView::showCardsLeft(const CMD_S_GameEnd& end, const HandRules& rules) const {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = table_seats::SeatOf(chair, guideMode_);
    if (seat == 0 || seat > 2) continue;
    uint8_t left[20] = {};
    uint8_t n = 0;
    for (int i = 0; i < end.bCardCount[chair] && i < 20; ++i) {
      if (table.m_bHandCardData[chair][i] != 0) left[n++] = table.m_bHandCardData[chair][i];
    }
    if (n > 0) rules.sortForView(left, n);
    showRevealedRow(seat, chair, left, n);
  }
}
