// CLobbyScene, part three: the notifications the lobby reacts to.
#include <cstdint>
#include <string>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "database/CAppStatus.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "database/CTaskData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/EaseAction.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/WidgetLookup.h"
#include "lobby/CLobbyScene.h"
#include "dialogs/CNotificationLayer.h"
#include "dialogs/DialogAttach.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "dialogs/ReliefOffer.h"
#include "lobby/LobbySceneSupport.h"
#include "protocol/CPureNetOutMessage.h"
#include "web/CHTTPRequest.h"
#include "web/WebAction.h"
#include "web/data/CGameConfig.h"

using engine::ui::Button;
using engine::ui::TouchEventType;
using engine::ui::Widget;
using namespace lobby_support;

// ---- Notifications ----------------------------------------------------------------------

void CLobbyScene::Notify(CNotification* notification) {
  // Without root_ there are no widgets to update, so a notification that comes before the layout
  // is dropped, whatever its id.
  if (notification == nullptr || !root_) return;
  CNotification& n = *notification;
  switch (n.id) {
    case EN_NOTIFY_USER_WEALTH_CHANGED:
      showChips();
      return;
    case EN_NOTIFY_TASK_TIPS:
      onTaskTips();
      return;
    case EN_NOTIFY_MISSION_LIST:
      // The size field serves as a plain code here, not as a byte count. The same two values lead
      // to the relief check in onCreditInfo.
      if (n.size == 20 || n.size == 4) bankruptcyCheck();
      return;
    case EN_NOTIFY_MISSION_REWARD:
      // A task reward's answer is the task screen's; only the relief's is answered here.
      if (!relief_offer::TakeClaimAnswer()) return;
      // A non-zero size sends the follow-up message and asks for the new balance, so the chips
      // change when that answer arrives. Zero just shows the text.
      if (n.size != 0) {
        (new net_send::CPureNetOutMessage<21, 1>())->SendSelfToNetwork();
        CGamePlayer::getInstance()->requestUpdateUserWealthInfo();
      } else {
        MessageBox(Text("GetRelief"));
      }
      return;
    case EN_NOTIFY_PRIVILEGE_INFO: {
      if (!CPropsData::getInstance()->isVIP()) return;
      if (auto name = find<engine::ui::Text>("lab_usrname")) name->setTextColor(kVipNameColour);
      SetWidgetVisibleStatus(widget("img_vipicon").get(), true, false);
      const int seconds = CPropsData::getInstance()->getVipRemainTimes();
      // Whole days win over hours: 90000 seconds give 1 day and 0 hours, while 7200 seconds give 0
      // days and 2 hours.
      const int days = seconds / 86400;
      const std::string remain = Format("VIP_VIPRemainDay", {days, days > 0 ? 0 : seconds / 3600});
      if (auto time = find<Button>("btn_username")) {
        time->setTitleText(remain);
        SetWidgetVisibleStatus(time.get(), true, false);
      }
      if (auto tips = widget("img_viptips")) {
        if (auto label = engine::ui::findWidgetAs<engine::ui::Text>(tips.get(), "lab_viptips")) {
          label->setText(remain);
        }
        SetWidgetVisibleStatus(tips.get(), true, false);
        // The tip hides itself after three seconds. The callback looks the widget up again instead
        // of holding on to the pointer from this call.
        scheduleOnce(
            "vipTips",
            [this](float) { SetWidgetVisibleStatus(widget("img_viptips").get(), false, false); },
            3.0f);
      }
      return;
    }
    case EN_NOTIFY_LOBBY_ENTERED:
      // From here the lobby counts the VIP time down by itself, one second per tick, without
      // asking CPropsData again.
      vipSeconds_ = CPropsData::getInstance()->getVipRemainTimes();
      if (vipSeconds_ <= 1800) removeChildByTag(dialog::kTagNotificationLayer, true);
      schedule(
          "vipCountdown",
          [this](float) {
            // Starting at 1802, the first tick leaves 1801 and returns; the second leaves 1800,
            // stores it and stops the timer. A start at or below 1800 ends on the first tick.
            if (--vipSeconds_ > 1800) return;
            CPropsData::getInstance()->setCurrVipTimeSeds(vipSeconds_);
            unschedule("vipCountdown");
            engine::log("lobby: the VIP renewal offer is not part of this client");
          },
          1.0f);
      return;
    case EN_NOTIFY_WEB_CREDIT_INFO:
      onCreditInfo(n);
      return;
    case EN_NOTIFY_REFRESH_WEALTH:
      showChips();
      showCredit();
      return;
    case EN_NOTIFY_LOGIN_BONUS_READY:
      showChips();
      showCredit();
      // The size field carries the stage of the login bonus. The labels are refreshed first, so
      // the new balance is already on screen when the gain is announced.
      onLoginBonus(n.size);
      return;
    case EN_NOTIFY_SYSTEM_MESSAGE:
      broadcast_.show();
      return;
    case EN_NOTIFY_WEB_EXCHANGE_RANK:
      fillExchangeRankList(n);
      return;
    case EN_NOTIFY_WEB_REBATE_INFO:
      onRebateInfo(n);
      return;
    case EN_NOTIFY_WEB_FIRST_LOGIN:
      onFirstLoginAnswer(n);
      return;
    case EN_NOTIFY_NOTICE_CLOSED:
      // Only the notice that closes with code 10 leads on to the rebate query, whose answer comes
      // back through onRebateInfo.
      if (n.size == 10) SendUserAction(web_action::kQueryRebateInfo);
      return;
    case EN_NOTIFY_CARD_RECORD_CHANGED:
      SendUserAction(web_action::kIsFirstTimeLogin);
      return;
    case EN_NOTIFY_ACTIVITIES_READY:
      if (auto notice = widget("btn_pubnotice")) {
        auto tips = engine::ui::findWidget(notice.get(), "tips");
        auto num = engine::ui::findWidgetAs<engine::ui::Text>(notice.get(), "num");
        // The count is one less than the size: 4 shows "3" with the badge visible, and 1 gives "0"
        // with the badge hidden. The cast comes before the subtraction, so a size of 0 gives -1
        // instead of wrapping to a huge number.
        if (num) num->setText(std::to_string(static_cast<int>(n.size) - 1));
        if (tips) tips->setVisible(n.size > 1);
      }
      return;
    case EN_NOTIFY_THIRD_LOGOUT:
      // The scene change waits one second and comes before the logout notice. If the lobby is
      // already leaving, leaveToStartScene does nothing, but the notice is still sent.
      scheduleOnce(
          "thirdLogout",
          [this](float) {
            leaveToStartScene();
            CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOGOUT, nullptr, false, 0));
          },
          1.0f);
      return;
    case EN_NOTIFY_WEBVIEW_CLOSED:
      // The player may have spent or gained something in the web page, so both the balance and the
      // props are asked for anew.
      CGamePlayer::getInstance()->requestUpdateUserWealthInfo();
      CPropsData::getInstance()->requestProps();
      CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_SPRING_ACTIVE, nullptr, false,
                                                       static_cast<unsigned>(-1)));
      return;
    case EN_NOTIFY_LOGIN_ROOM_OK:
      onRoomLoginAnswer(n.size);
      return;
    case EN_NOTIFY_LOGIN_ROOM_FAILED:
      // Once the lobby is being left, a late failure has no room button or dialog left to serve
      // and is ignored.
      if (!leaving_) onRoomLoginFailed();
      return;
    case EN_NOTIFY_INFO_CHANGED:
      refreshUserInfo();
      return;
    case EN_NOTIFY_WEB_PHYSICAL_LIST:
    case EN_NOTIFY_WEB_LOTTERY_ORDERS:
    case EN_NOTIFY_BUY_RESULT:
      // The exchange and shop screens that use these are not part of this client.
      return;
    case EN_NOTIFY_MATCH_LIST:
    case EN_NOTIFY_MATCH_COME:
    case EN_NOTIFY_MATCH_SIGNUP:
      // The match part may not exist; its notifications are then dropped.
      if (matches_) matches_->Notify(n);
      return;
    default:
      return;
  }
}

// Does two separate jobs: it updates the finished-task badge, then brings up the first-recharge
// offer if scores are shown and the offer has not ended.
void CLobbyScene::onTaskTips() {
  auto task = widget("btn_task");
  if (task) {
    const int finished = CTaskData::getInstance()->checkAllTaskFinishTips();
    if (auto tips = engine::ui::findWidget(task.get(), "tips")) tips->setVisible(finished > 0);
    if (auto num = engine::ui::findWidgetAs<engine::ui::Text>(task.get(), "num")) {
      num->setText(std::to_string(finished));
    }
  }
  // The first-recharge offer, while it runs.
  if (!ScoresShown() || CTaskData::getInstance()->checkFirstRechargeEnd()) return;
  auto offer = widget("img_frechargebg");
  // A visible offer has been set up before. Stopping here keeps repeated task notifications from
  // adding the listener and the two animations again.
  if (!offer || offer->isVisible()) return;
  SetWidgetVisibleStatus(offer.get(), true, false);
  if (auto pay = widget("btn_firstrecharge")) {
    pay->addTouchEventListener([this](Widget*, TouchEventType type) {
      if (type != TouchEventType::Ended) return;
      PlaySEffect("EFFECTFILE_BTNCLICK");
      AppendFirstPayLayer(this);
    });
  }
  // One animation lies on the offer's background and the other on the button, shifted by (3, -3),
  // so that the button sits between them.
  AddArmature(offer.get(), "lobby/firstrecharge/", "firstrecharge", engine::Vec2(), 0, "below");
  AddArmature(widget("btn_firstrecharge").get(), "lobby/firstrecharge/", "firstrecharge",
              engine::Vec2(3, -3), 0, "above");
}

// Measures the bonus as a difference between two calls. With 5000 chips at stage 1 and 8000 at
// stage 2, the message names 3000; no gain or a loss shows nothing.
void CLobbyScene::onLoginBonus(unsigned int stage) {
  CGameConfig* config = CGameConfig::getInstance();
  if (stage == 1 && config->getLoginBonusCount() > 0) {
    // The balance has to be noted before the request, since afterwards it may already include the
    // bonus.
    chipsBeforeBonus_ = CGamePlayer::getInstance()->m_lGold;
    config->requestLoginBonusConfig();
    return;
  }
  if (stage == 2) {
    const int64_t gained = CGamePlayer::getInstance()->m_lGold - chipsBeforeBonus_;
    if (gained > 0) MessageBox(Format(kTextLoginBonus, {gained}));
  }
}

// Moves the guide state on from 1. A good first-logon answer sets it to 3 and starts the delayed
// move to the guide table; other answers set it to 0.
void CLobbyScene::onFirstLoginAnswer(const CNotification& n) {
  CGameConfig* config = CGameConfig::getInstance();
  if (ScoresShown() && ErrorCode(n) == 0 && config->getGuideState() == 1) {
    MessageBox(Text("NewUserPrize"));
    // Must be 3 before the timer fires, because the timer checks the state again and gives up on
    // another value. A later answer that sets 0 therefore cancels a move still waiting.
    config->setGuideState(3);
    takeToGuideTable();
  } else {
    config->setGuideState(0);
  }
}

void CLobbyScene::onRebateInfo(const CNotification& n) {
  const engine::JsonDocument* json = Answer(n);
  const rapidjson::Value* data = json ? engine::jsonArray(*json, "Data") : nullptr;
  if (data == nullptr) return;
  for (const rapidjson::Value& entry : data->GetArray()) {
    // Entries that are not strings are skipped, so one odd entry does not stop the rest.
    if (entry.IsString()) MessageBox(entry.GetString());  // only the first one shows
  }
}

// A good answer stores the credit and shows it. A failed one is still useful with code 20 or 4,
// which lead to the relief check.
void CLobbyScene::onCreditInfo(const CNotification& n) {
  const int code = ErrorCode(n);
  if (code == 0) {
    CGamePlayer::getInstance()->m_lCredit = CHTTPRequest::GetIntFromJsonByKey(*Answer(n), "Data");
    showCredit();
  } else if (n.size == 20 || n.size == 4) {
    bankruptcyCheck();
  }
}

// Offers relief to a poor player unless something more pressing is open. It can be called freely,
// since both notifications that lead here may arrive close together.
void CLobbyScene::bankruptcyCheck() {
  if (!relief_offer::IsPoor()) return;
  // The offer would cover the task or package screen the player is busy with, so it is held back.
  if (getChildByTag(kTagTaskScene) || getChildByTag(dialog::kTagPackageLayer)) return;
  // A non-zero value means there is a server to rejoin, and that goes before the offer.
  if (CAppStatus::App()->GetRejoinServer() != 0) return;
  // One relief notice at a time: a second check while one is up adds nothing.
  if (getChildByTag(dialog::kTagNotificationLayerRelief) ||
      getChildByTag(dialog::kTagNotificationLayer)) {
    return;
  }
  relief_offer::Open(this);
}

void CLobbyScene::showEmptyRanking() {
  SetWidgetVisibleStatus(widget("img_emptylogo").get(), true, false);
  if (auto list = widget("leftListView")) {
    list->stopAllActions();
    // MoveBy is relative, so the list is stopped and put back home first. Without that, a second
    // call would start from the shifted place and end another 260 units off.
    list->setPosition(rankListHome_);
    list->runAction(engine::EaseAction::create(
        engine::Easing::SineOut, engine::MoveBy::create(0.5f, engine::Vec2(0, -260))));
  }
}

void CLobbyScene::fillExchangeRankList(const CNotification& n) {
  auto list = find<engine::ui::ListView>("leftListView");
  const engine::JsonDocument* json = Answer(n);
  const rapidjson::Value* data = json ? engine::jsonArray(*json, "Data") : nullptr;
  // All checks come before the list is emptied, so a failed or malformed answer leaves the rows
  // that are already there.
  if (!list || data == nullptr || ErrorCode(n) != 0) return;
  list->removeAllItems();
  for (const rapidjson::Value& entry : data->GetArray()) {
    if (!entry.IsObject()) continue;
    // The new row is a copy of the list's default item and is appended, so it is fetched again as
    // the last index to be filled in.
    list->pushBackDefaultItem();
    Widget* row = list->getItem(list->getItemCount() - 1);
    if (row == nullptr) break;
    const int rank = CHTTPRequest::GetIntFromJsonByKey(entry, "Rank");
    auto medal = engine::ui::findWidgetAs<engine::ui::ImageView>(row, "numch");
    auto number = engine::ui::findWidgetAs<engine::ui::Text>(row, "num");
    // Ranks 1 to 3 get a picture, and the rank is tested before the file is loaded. Rank 2 loads
    // "lobby/2.png" and blanks the number; rank 4, or a medal picture that fails to load, falls
    // back to the number.
    const bool medalled = rank >= 1 && rank <= 3 && medal &&
                          medal->loadTexture("lobby/" + std::to_string(rank) + ".png");
    if (medal) medal->setVisible(medalled);
    if (number) number->setText(medalled ? "" : std::to_string(rank));
    const int face = CHTTPRequest::GetIntFromJsonByKey(entry, "FaceID");
    // A face without a picture keeps the image of the default item.
    if (auto head = engine::ui::findWidgetAs<engine::ui::ImageView>(row, "userhead");
        head && HasFacePicture(face)) {
      head->loadTexture(FacePath(face));
    }
    if (auto name = engine::ui::findWidgetAs<engine::ui::Text>(row, "labelname")) {
      name->setText(CHTTPRequest::GetStringFromJsonByKey(entry, "NickName"));
    }
    if (auto info = engine::ui::findWidgetAs<engine::ui::Text>(row, "labelinfo")) {
      info->setText(CHTTPRequest::GetStringFromJsonByKey(entry, "Info"));
    }
  }
  // The logo follows the number of rows added, so an empty array, or one holding no objects, shows
  // it.
  SetWidgetVisibleStatus(widget("img_emptylogo").get(), list->getItemCount() == 0, false);
  list->stopAllActions();
  // The same reset as in showEmptyRanking, here before a slide of 297 units.
  list->setPosition(rankListHome_);
  list->runAction(engine::EaseAction::create(engine::Easing::SineOut,
                                             engine::MoveBy::create(0.5f, engine::Vec2(0, -297))));
}
