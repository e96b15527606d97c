/*
 * Feeds the cards played by the other players into the shared card counters and decides what a
 * press of the recorder button does. Played cards arrive as notifications, independent of whether
 * the panel is open or the privilege is owned. The button path checks the hand first, then the
 * privilege, and ends in the tip, the panel or the offer. When the privilege clock runs out, it
 * calls back into this class to hide the panel.
 */
#include "game/extras/TableCardRecorder.h"

#include "base/CMessageCenter.h"
#include "database/CCardRecordData.h"
#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "engine/ui/Widget.h"
#include "game/IHandTimers.h"
#include "game/TableSeats.h"
#include "game/TableStage.h"
#include "game/extras/CCardRecordLayer.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr float kTipSeconds = 2.0f;

// The own user is in a hand from "playing" (5) to the last in-hand status (8).
bool OwnUserInHand(bool guideMode) {
  CLandlordGame* game = CLandlordGame::Game();
  if (guideMode) return game->m_bGameStatus != STATUS_FREE;
  const tagUserData* me = game->MeGameInfo();
  return me != nullptr && me->cbUserStatus >= 5 && me->cbUserStatus <= 8;
}

}  // namespace

TableCardRecorder::TableCardRecorder(TableStage& stage, IHandTimers& timers, bool guideMode)
    : stage_(stage), timers_(timers), guideMode_(guideMode),
      privilege_(stage, timers, [this] { hidePanel(); }) {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_OUT_CARD, this);
}

TableCardRecorder::~TableCardRecorder() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_OUT_CARD, this);
}

void TableCardRecorder::wireWidgets() {
  if (Widget* button = stage_.widget("btn_cardrec")) {
    button->setVisible(true);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](Widget*, TouchEventType type) {
      if (type == TouchEventType::Ended) onButton();
    });
  } else {
    engine::log("TableCardRecorder: the table has no \"btn_cardrec\"");
  }
  privilege_.wireWidgets();
}

void TableCardRecorder::reset() { CCardRecordData::getInstance()->resetCardRiverInfo(); }

void TableCardRecorder::Notify(CNotification* n) {
  if (n == nullptr || n->id != EN_NOTIFY_OUT_CARD) return;
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  // Chairs run from 0 to 2, so a larger value names no player. Own plays are not subtracted here.
  if (table.m_wLastOutUser > 2 || table.m_wLastOutUser == table_seats::OwnChair(guideMode_)) return;
  // The count is capped at kMaxHandCards before it is used as the length of the card data.
  const unsigned int count = table.m_bTurnCardCount > CGameTable::kMaxHandCards ? CGameTable::kMaxHandCards
                                                                    : table.m_bTurnCardCount;
  CCardRecordData::getInstance()->updateCardRiverInfo(table.m_bTurnCardData, count);
}

void TableCardRecorder::onButton() {
  if (!OwnUserInHand(guideMode_)) {
    stage_.show("privilegeTips", true);
    timers_.after("privilegeTips", kTipSeconds, [this] { stage_.show("privilegeTips", false); });
    return;
  }
  // Asked again before the ownership test, so a privilege listed in the props but not yet counting
  // opens the panel and not the offer.
  privilege_.takeFromProps();
  if (privilege_.owned()) {
    togglePanel();
  } else {
    privilege_.openOffer();
  }
}

bool TableCardRecorder::isPanelShown() const {
  Widget* bottom = stage_.widget("bottom");
  if (bottom == nullptr) return false;
  auto layer = bottom->getChildByTag(CCardRecordLayer::kTag);
  return layer != nullptr && layer->isVisible();
}

// The layer is created on the first call and afterwards only shown or hidden, so at most one is
// added under its tag. An existing layer is refreshed on each toggle.
void TableCardRecorder::togglePanel() {
  Widget* bottom = stage_.widget("bottom");
  if (bottom == nullptr) return;
  if (auto layer = bottom->getChildByTag(CCardRecordLayer::kTag)) {
    layer->setVisible(!layer->isVisible());
    if (auto* recorder = dynamic_cast<CCardRecordLayer*>(layer.get())) recorder->refresh();
    return;
  }
  auto layer = CCardRecordLayer::create();
  if (!layer) return;
  bottom->addChild(layer, 1);
}

// Hides the layer without removing it, so togglePanel finds it again by its tag.
void TableCardRecorder::hidePanel() {
  Widget* bottom = stage_.widget("bottom");
  if (bottom == nullptr) return;
  if (auto layer = bottom->getChildByTag(CCardRecordLayer::kTag)) layer->setVisible(false);
}
