/*
 * Keeps two things going from one tick: closing a dead connection and showing the offline panel. A
 * break only sets flags in netBreak; the socket is closed on the next everySecond outside guide
 * mode. The counters count calls, so they are seconds only while the caller ticks once a second.
 */
#include "game/TableConnectionWatch.h"

#include <string>

#include "base/net/CHeartbeatWatch.h"
#include "base/net/CNetProxy.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "engine/ui/WidgetLookup.h"
#include "game/TableStage.h"

using engine::ui::Widget;

namespace {

constexpr float kHeartbeatTimeout = 40;
constexpr int kOfflinePanelAfter = 15;

}  // namespace

void TableConnectionWatch::netBreak() {
  closeRequested_ = true;
  offline_ = true;
}

void TableConnectionWatch::reset() {
  offline_ = false;
  offlineSeconds_ = offlinePhase_ = 0;
}

void TableConnectionWatch::requestClose() {
  if (!closeRequested_) return;
  // Cleared first, so one request closes the socket once, however many ticks follow.
  closeRequested_ = false;
  CNetProxy::getInstance()->CloseSocket(HertBreak);
  offline_ = true;
  engine::log("GameScene: connection closed for user %u", CGamePlayer::getInstance()->CurrentUserID());
}

void TableConnectionWatch::everySecond(const TableStage& stage, bool guideMode) {
  if (!guideMode) {
    requestClose();
    // The watch runs from the connection's start, so a server silent from the first
    // moment is noticed too.
    CHeartbeatWatch* watch = CHeartbeatWatch::getInstance();
    if (watch->TimedOut(kHeartbeatTimeout)) {
      if (tagUserData* me = CLandlordGame::Game()->MeGameInfo()) me->cbUserStatus = US_OFFLINE;
      engine::log("---- heart break is timeout -----");
      engine::log("---- heart break is timeout close socket -----");
      watch->Stop();
      // Goes through the same request path as a break, but closes within this tick.
      closeRequested_ = true;
      requestClose();
    }
  }
  Widget* panel = stage.widget("imgoffline");
  if (offline_ && CLandlordGame::Game()->m_bGameStatus != STATUS_FREE) {
    ++offlineSeconds_;
    if (offlineSeconds_ >= kOfflinePanelAfter && panel != nullptr) {
      panel->setVisible(true);
      for (int i = 0; i < 4; ++i) {
        if (auto dot = engine::ui::findWidget(panel, "dian" + std::to_string(i))) {
          // The 15th offline tick shows one dot, the 18th all four, and the 19th starts again with
          // one.
          dot->setVisible(offlinePhase_ >= i);
        }
      }
      offlinePhase_ = (offlinePhase_ + 1) % 4;
    }
  } else {
    // Also reached while offline with no hand running: offline_ stays set, but the next hand
    // counts its 15 ticks from zero.
    if (panel != nullptr) panel->setVisible(false);
    offlineSeconds_ = offlinePhase_ = 0;
  }
}
