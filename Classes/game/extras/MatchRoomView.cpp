#include "game/extras/MatchRoomView.h"

#include <cstdlib>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"
#include "game/TableResultView.h"
#include "game/TableStage.h"
#include "protocol/records/LoginRecords.h"

using engine::ui::Widget;

namespace {
constexpr int kSeats = 3;
const char* ScoreLabelOf(int seat) { return seat == 0 ? "mymatchscore" : "matchScore"; }
}  // namespace

void MatchRoomView::apply(const tagGameServer& room) {
  stage_.loadImage(stage_.widget("imgbg"), "match/matchbg.jpg");
  stage_.show("panel_tool_match", true);
  stage_.show("panel_tool_1", false);
  // In a match room the rank layer tells the player's state (signing up, waiting for a
  // table, promoted); the table's "entering a table" hint would only show behind it.
  stage_.show("panel_comeintips", false);
  // The room's base score until the hands name theirs.
  stage_.setText("lab_matchscore", std::to_string(room.dwCellScore));
  for (int seat = 0; seat < kSeats; ++seat) {
    if (Widget* pea = stage_.headPart(seat, "imgpea")) pea->setVisible(seat != 0);
    drawSeatScore(seat, 0);
  }
}

void MatchRoomView::restart() {
  stage_.show("panel_comeintips", false);
  stage_.setText("lab_matchscore", "0");
  for (int seat = 0; seat < kSeats; ++seat) {
    drawSeatScore(seat, 0);
    if (Widget* head = stage_.seatWidget("imgheadbg", seat)) head->setTouchEnabled(false);
  }
  TableResultView(stage_, false).clearAfterResult();
  stage_.showCardBacks(false);
}

void MatchRoomView::drawSeatScore(int seat, long long score) {
  if (seat < 0 || seat >= kSeats) return;
  Widget* label = stage_.headPart(seat, ScoreLabelOf(seat));
  if (label == nullptr) return;
  label->setVisible(true);
  if (auto* text = dynamic_cast<engine::ui::Text*>(label)) {
    text->setText(std::to_string(std::llabs(score)));
  }
  // The sign is a child of the number, just left of it, on every seat.
  if (Widget* minus = engine::ui::findWidget(label, "jian").get()) minus->setVisible(score < 0);
}
