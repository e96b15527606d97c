/*
 * Fills and shows the detail card for one seat. wire() ties the three heads to open() and the
 * panel to close(); open() asks the hooks for the seat's user and whether a hand is running, lets
 * fill() write either the real or the masked values, then drops the card in. While the card is
 * open during a hand, touches on the player's own cards are switched off, and close() switches
 * them on again. The panel's visibility is the only record of being open.
 */
#include "game/extras/PlayerDetails.h"

#include <cstring>
#include <memory>

#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/tagUserData.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/EaseAction.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/TableStage.h"

using engine::ui::Widget;

namespace {

// The member orders above 0 are the VIP grades.
bool IsVip(const tagUserData& user) { return user.cbMemberOrder > 0; }

}  // namespace

std::string PlayerDetails::WinRate(uint32_t wins, uint32_t losses) {
  // The sum is widened to 64 bits so that two large counters cannot wrap, and the product below is
  // widened for the same reason: in 32 bits, wins * 100 would overflow from 42,949,673 wins on.
  // The division cuts off the fraction: 2 wins and 1 loss give 200 / 3, shown as "66%".
  const uint64_t games = uint64_t{wins} + losses;
  if (games == 0) return "100%";
  return std::to_string(uint64_t{wins} * 100 / games) + "%";
}

std::string PlayerDetails::EscapeRate(uint32_t escapes, uint32_t wins, uint32_t losses) {
  const uint64_t games = uint64_t{wins} + losses;
  if (games == 0) return "0%";
  return std::to_string(uint64_t{escapes} * 100 / games) + "%";
}

PlayerDetails::PlayerDetails(TableStage& stage, bool guideMode, Hooks hooks)
    : stage_(stage), guideMode_(guideMode), hooks_(std::move(hooks)) {}

void PlayerDetails::wire() {
  for (int seat = 0; seat < 3; ++seat) {
    Widget* head = stage_.seatWidget("imgheadbg", seat);
    if (head == nullptr) continue;
    // The seat is captured by value, since the loop variable is gone when the touch arrives.
    head->addTouchEventListener([this, seat](Widget*, engine::ui::TouchEventType type) {
      if (type == engine::ui::TouchEventType::Ended) open(seat);
    });
  }
  if (Widget* panel = stage_.widget("panel_detail")) {
    panel->addTouchEventListener([this](Widget*, engine::ui::TouchEventType type) {
      if (type == engine::ui::TouchEventType::Ended) close();
    });
  }
}

bool PlayerDetails::isOpen() const {
  Widget* panel = stage_.widget("panel_detail");
  return panel != nullptr && panel->isVisible();
}

void PlayerDetails::open(int seat) {
  if (guideMode_) return;
  // A hook that is not set counts as an empty seat here, and as no running hand below.
  const tagUserData* user = hooks_.userAtSeat ? hooks_.userAtSeat(seat) : nullptr;
  Widget* panel = stage_.widget("panel_detail");
  Widget* card = stage_.widget("btnbg");
  if (user == nullptr || panel == nullptr || card == nullptr) {
    engine::log("PlayerDetails: seat %d has nobody to show", seat);
    return;
  }
  const bool inHand = hooks_.handRunning && hooks_.handRunning();
  fill(*user, inHand);
  panel->setVisible(true);
  panel->setTouchEnabled(true);
  // A drop still running from an earlier opening is stopped and the start position set anew,
  // because MoveBy is relative: the card falls from y 350 to 300 on every opening instead of
  // sinking 50 further each time. Seat 1 gets the card at x 550, the other seats at 250.
  card->stopAllActions();
  card->setPosition(seat == 1 ? 550.0f : 250.0f, 350.0f);
  card->runAction(engine::EaseAction::create(engine::Easing::BounceOut,
                                             engine::MoveBy::create(0.5f, {0, -50})));
  if (inHand) stage_.enableHandTouch(false);
}

void PlayerDetails::close() {
  Widget* panel = stage_.widget("panel_detail");
  if (panel == nullptr || !panel->isVisible()) return;
  panel->setVisible(false);
  panel->setTouchEnabled(false);
  // The hook is asked again rather than remembered from open(), so what counts is whether a hand
  // is running at closing time.
  if (hooks_.handRunning && hooks_.handRunning()) stage_.enableHandTouch(true);
}

void PlayerDetails::fill(const tagUserData& user, bool inHand) {
  CGlobal* texts = CGlobal::getInstance();
  auto name = dynamic_cast<engine::ui::Text*>(stage_.widget("name"));
  if (!inHand) {
    if (name != nullptr) {
      name->setText(texts->GetText("GAS_AntiCheatNick"));
      name->setTextColor({0, 0, 0});
    }
    // Each field is overwritten, since the widgets keep what the last opening wrote; one left out
    // here would show an earlier player's data.
    stage_.show("vipicon", false);
    for (const char* field : {"gold", "win", "run", "score", "warrecord"}) stage_.setText(field, "--");
    if (auto head = dynamic_cast<engine::ui::ImageView*>(stage_.widget("head"))) {
      head->loadTexture("common/userface/0.png");
    }
    return;
  }
  const bool vip = IsVip(user);
  if (name != nullptr) {
    // strnlen stops at the array's size, so a name that fills the array without a terminator is
    // not read past its end. The bytes are GBK and are converted before the label gets them.
    std::string nick(user.szNickName, strnlen(user.szNickName, sizeof user.szNickName));
    GBKToUTF8(nick);
    name->setText(nick);
    name->setTextColor(vip ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 0, 0});
  }
  stage_.show("vipicon", vip);
  const uint32_t wins = user.dwWinCount;
  const uint32_t losses = user.dwLostCount;
  const uint32_t escapes = user.dwRecord[0];  // the arrival's escape count
  stage_.setText("gold", std::to_string(user.dwGold));
  stage_.setText("win", WinRate(wins, losses));
  stage_.setText("run", EscapeRate(escapes, wins, losses));
  // The credit comes from the local player's own record, not from `user`, so it is the same number
  // whichever seat was touched.
  stage_.setText("score", std::to_string(CGamePlayer::getInstance()->m_lCredit));
  // The language text names wins and losses, and may name the escapes as a third number.
  std::string record;
  const std::string format = texts->GetText("MYS_WarRecord");
  // The three-number form is tried first, then the two-number form; when the text fits neither,
  // the record is written plainly, such as "10/5" for 10 wins and 5 losses.
  if (!FormatIntegers(format, {wins, losses, escapes}, record) &&
      !FormatIntegers(format, {wins, losses}, record)) {
    record = std::to_string(wins) + "/" + std::to_string(losses);
  }
  stage_.setText("warrecord", record);
  if (auto head = dynamic_cast<engine::ui::ImageView*>(stage_.widget("head"))) {
    head->loadTexture("common/userface/" + std::to_string(user.wFaceID) + ".png");
  }
}
