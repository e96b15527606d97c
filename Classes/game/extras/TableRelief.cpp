/*
 * Carries the relief from a wealth check to a paid claim in three steps, each started from
 * outside: checkWealth() asks for the tasks, their list opens the offer, and the reward answer
 * settles it. waiting_ is set by an opened offer and cleared by a payment. Match rooms and the
 * guide table take no part, though their notifications still count as handled.
 */
#include "game/extras/TableRelief.h"

#include "base/CGlobal.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/tagUserData.h"
#include "dialogs/DialogTags.h"
#include "dialogs/ReliefOffer.h"
#include "engine/core/Log.h"
#include "game/TableToast.h"
#include "protocol/CPureNetOutMessage.h"

namespace {

constexpr float kReadyAfterRelief = 2.0f;

}  // namespace

const EN_NOTIFY_ID TableRelief::kHandled[2] = {EN_NOTIFY_MISSION_LIST, EN_NOTIFY_MISSION_REWARD};

TableRelief::TableRelief(engine::Node& scene, bool matchRoom, bool guideMode, Hooks hooks)
    : scene_(scene), matchRoom_(matchRoom), guideMode_(guideMode), hooks_(std::move(hooks)) {}

void TableRelief::checkWealth() {
  if (!active() || !relief_offer::IsPoor()) return;
  engine::log("TableRelief: the player is short of gold, asking for the relief");
  relief_offer::RequestTasks();
}

bool TableRelief::onNotify(const CNotification& n) {
  switch (n.id) {
    case EN_NOTIFY_MISSION_LIST:
      onTaskList(n.size);
      return true;
    case EN_NOTIFY_MISSION_REWARD:
      onReward(n.size);
      return true;
    default:
      return false;
  }
}

void TableRelief::onTaskList(unsigned int group) {
  if (group != 20 && group != 4) return;
  // The wealth is tested again here, as it may have changed since the request and a list can also
  // arrive unasked.
  if (!active() || !relief_offer::IsPoor()) return;
  if (scene_.getChildByTag(dialog::kTagNotificationLayerRelief)) return;
  // Waiting starts with an offer on screen: a server that offers nothing leaves the
  // table's ready countdown as it is.
  if (relief_offer::Open(&scene_)) waiting_ = true;
}

void TableRelief::onReward(unsigned int value) {
  if (!relief_offer::TakeClaimAnswer()) return;  // a task reward's answer
  if (!active()) return;
  if (value == 0) {
    ShowTableToast(CGlobal::getInstance()->GetText("GetRelief"));
    // waiting_ is left as it is, so after an empty answer the ready countdown stays held.
    return;
  }
  engine::log("TableRelief: the relief paid %u", value);
  CGamePlayer::getInstance()->requestUpdateUserWealthInfo();
  (new net_send::CPureNetOutMessage<21, 1>())->SendSelfToNetwork();
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  // Only a standing player (US_FREE) sits down; one who already has a seat keeps it.
  if (me != nullptr && me->cbUserStatus == US_FREE) CLandlordGame::Game()->setSitDown();
  waiting_ = false;
  // Both hooks are optional; without either one, ready is not offered from here.
  if (hooks_.after && hooks_.offerReady) {
    hooks_.after("reliefReady", kReadyAfterRelief, hooks_.offerReady);
  }
}
