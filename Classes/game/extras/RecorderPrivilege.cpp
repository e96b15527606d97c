/*
 * Runs the purchase of the recorder privilege and the countdown that follows it. Touches lead from
 * choose to buy, which sends the request and closes the offer; the answer arrives later through
 * Notify, and a successful one starts the clock. chosenItem_ links the two halves, because the
 * bought time is derived from it and not from the answer. secondsLeft_ is the one mark of
 * ownership: while it is above 0, a props answer leaves the running clock alone. wireWidgets needs
 * the stage's widgets in place, as it attaches the touches and looks for a privilege already
 * owned.
 */
#include "game/extras/RecorderPrivilege.h"

#include <cstdio>
#include <ctime>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/DeviceBridge.h"
#include "base/SoundSwitches.h"
#include "database/CExchangeData.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"
#include "game/IHandTimers.h"
#include "game/TableStage.h"
#include "game/TableToast.h"
#include "web/CHTTPRequest.h"
#include "web/PercentEncoding.h"
#include "web/WebAction.h"
#include "web/ui/UserWebAction.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;
constexpr const char* kClockTimer = "privilegeClock";
// Where the recorder button and the clock stand while the clock runs, and after.
constexpr float kButtonXRunning = 693, kButtonXIdle = 764;
// Button and clock both shift by 71 (764 - 693 and 819 - 748), so they keep their distance of 55
// in either state.
constexpr float kClockXRunning = 748, kClockXIdle = 819;
// The web error a refused purchase for lack of credit (code 1) is shown with.
constexpr int kNotEnoughCreditText = 91;

// The constructor and the destructor both walk this list, so an id added here is registered and
// removed alike.
const EN_NOTIFY_ID kListened[] = {EN_NOTIFY_WEB_EXCHANGE_PRIVILEGE, EN_NOTIFY_PRIVILEGE_INFO,
                                  EN_NOTIFY_PROPS_READY};

// The format may hold at most two integer placeholders; one with a single placeholder ignores b. A
// result longer than 127 characters is cut.
std::string Format(const std::string& format, int a, int b = 0) {
  char text[128];
  std::snprintf(text, sizeof(text), format.c_str(), a, b);
  return text;
}

}  // namespace

int RecorderPrivilege::SecondsOf(int item) {
  switch (item) {
    case kItemOneDay: return kSecondsPerDay;
    case kItemThreeDays: return 3 * kSecondsPerDay;
    case kItemSevenDays: return 7 * kSecondsPerDay;
    // startClock ignores 0, so an unknown item starts no clock.
    default: return 0;
  }
}

// 5430 seconds give 1 hour and 30 minutes (5430 % 3600 = 1830, 1830 / 60 = 30). 200000 seconds
// give 2 days; the other 27200 seconds are dropped. Exactly 86400 already counts as 1 day.
std::string RecorderPrivilege::ClockText(int seconds) {
  CGlobal* global = CGlobal::getInstance();
  if (seconds < kSecondsPerDay) {
    return Format(global->GetText("remainHours"), seconds / kSecondsPerHour,
                  seconds % kSecondsPerHour / 60);
  }
  return Format(global->GetText("remainDays"), seconds / kSecondsPerDay);
}

RecorderPrivilege::RecorderPrivilege(TableStage& stage, IHandTimers& timers,
                                     std::function<void()> privilegeEnded)
    : stage_(stage), timers_(timers), privilegeEnded_(std::move(privilegeEnded)) {
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->AddListenner(id, this);
}

RecorderPrivilege::~RecorderPrivilege() {
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

void RecorderPrivilege::wireWidgets() {
  const int items[] = {kItemOneDay, kItemThreeDays, kItemSevenDays};
  const char* const names[] = {"btn_privilege1", "btn_privilege3", "btn_privilege7"};
  for (int i = 0; i < 3; ++i) {
    Widget* button = stage_.widget(names[i]);
    if (button == nullptr) {
      engine::log("RecorderPrivilege: the offer has no \"%s\"", names[i]);
      continue;
    }
    button->setTag(kFirstButtonTag + i);
    // The listener runs long after the loop has ended, so it captures its own copy of the item.
    const int item = items[i];
    button->addTouchEventListener([this, item](Widget*, TouchEventType type) {
      if (type == TouchEventType::Ended) choose(item);
    });
  }
  // The offer's own "Yes" (other panels of the table have one too).
  if (auto yes = engine::ui::findWidget(stage_.widget("content2"), "Yes")) {
    yes->addTouchEventListener([this](Widget*, TouchEventType type) {
      if (type == TouchEventType::Ended) buy();
    });
  }
  if (Widget* offer = stage_.widget("Panel_Privilege")) {
    offer->addTouchEventListener([this](Widget*, TouchEventType type) {
      if (type == TouchEventType::Ended) closeOffer();
    });
  }
  // The idle position comes first: takeFromProps may start the clock at once, and placing it idle
  // afterwards would hide it until the next tick.
  placeClock(false);
  takeFromProps();
}

void RecorderPrivilege::takeFromProps() {
  CPropsData* props = CPropsData::getInstance();
  if (owned() || !props->isHasJPQ()) return;
  // The props answer gave the seconds left when it arrived.
  long seconds = props->getPropsRemainTimes(CPropsData::kPropCardRecorder);
  // The time since the answer is taken off: 7200 seconds left in an answer 600 seconds old start
  // the clock at 6600. A privilege that has run out meanwhile gives 0 or less and starts nothing.
  if (props->getCurrentTimeSecond() > 0) seconds -= std::time(nullptr) - props->getCurrentTimeSecond();
  if (seconds > 0) startClock(static_cast<int>(seconds));
}

void RecorderPrivilege::openOffer() {
  Widget* offer = stage_.widget("Panel_Privilege");
  if (offer == nullptr) return;
  offer->setVisible(true);
  offer->setTouchEnabled(true);
  stage_.enableHandTouch(false);
  stage_.show("privilegebg", true);
  stage_.show("content1", true);
  // "Yes" lies in this part, so it stays out of reach until choose has set an item and shown its
  // price.
  stage_.show("content2", false);
}

void RecorderPrivilege::closeOffer() {
  stage_.show("Panel_Privilege", false);
  if (Widget* offer = stage_.widget("Panel_Privilege")) offer->setTouchEnabled(false);
  // Gives back the hand touch that openOffer took away; each way of closing the offer has to pass
  // here.
  stage_.enableHandTouch(true);
}

void RecorderPrivilege::choose(int item) {
  PlaySEffect("EFFECTFILE_BTNCLICK");
  chosenItem_ = item;
  std::string price;
  // The loop does not stop at a match, so the last entry with this id sets the price. With no
  // match the label is emptied and the case is logged.
  for (const tagRedeemPrivilegeItem& offer : CExchangeData::getInstance()->getRedeemPrivilegeList()) {
    if (offer.id == item) price = offer.title + "：" + std::to_string(offer.price) + "积分";
  }
  if (price.empty()) engine::log("RecorderPrivilege: the configuration has no price for item %d", item);
  stage_.setText("label_price", price);
  stage_.show("content2", true);
}

void RecorderPrivilege::buy() {
  if (chosenItem_ == 0) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  const WebAction& action = web_action::kRedeemProp;
  // The encoded channel id is a temporary that lives until this whole statement ends, so its
  // c_str() holds while the parameters are formatted.
  CHTTPRequest::getInstance()->SendAction(
      action, FormatWebParameters(action.format, user_web::UserId(), user_web::Session(),
                                  PercentEncode(getChannelId()).c_str(), chosenItem_));
  closeOffer();
}

// Handles the answer to buy. On a refusal it only shows the error text and leaves credit and clock
// as they were.
void RecorderPrivilege::onBought(const void* data) {
  if (data == nullptr) return;
  const auto& json = *static_cast<const engine::JsonDocument*>(data);
  const int code = CHTTPRequest::GetIntFromJsonByKey(json, "ErrorCode");
  if (code != 0) {
    ShowTableToast(CGlobal::getInstance()->GetWebError(code == 1 ? kNotEnoughCreditText : code));
    return;
  }
  if (const rapidjson::Value* answer = engine::jsonObject(json, "Data")) {
    CGamePlayer::getInstance()->m_lCredit = engine::jsonInt(*answer, "Credit");
  }
  // Sent after the new credit is stored, so listeners that read it find the new value.
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_REFRESH_WEALTH, nullptr, false, 0));
  startClock(SecondsOf(chosenItem_));
  ShowTableToast(CGlobal::getInstance()->GetText("ESS_ExPrivilegeSuccess"));
}

// Ticks once right away, so the text does not wait a second. With 3 seconds, the first tick shows
// 3 and leaves 2, the next two show 2 and 1, and the fourth finds 0 and ends the clock.
void RecorderPrivilege::startClock(int seconds) {
  if (seconds <= 0) return;
  secondsLeft_ = seconds;
  tick();
  timers_.every(kClockTimer, 1.0f, [this] { tick(); });
}

void RecorderPrivilege::tick() {
  if (secondsLeft_ <= 0) {
    timers_.cancel(kClockTimer);
    secondsLeft_ = 0;
    placeClock(false);
    if (privilegeEnded_) privilegeEnded_();
    return;
  }
  placeClock(true);
  stage_.setText("label_cardrec", ClockText(secondsLeft_));
  --secondsLeft_;
}

void RecorderPrivilege::placeClock(bool running) {
  if (Widget* button = stage_.widget("btn_cardrec")) {
    button->setPositionX(running ? kButtonXRunning : kButtonXIdle);
  }
  if (Widget* clock = stage_.widget("cardrecbg")) {
    clock->setPositionX(running ? kClockXRunning : kClockXIdle);
    clock->setVisible(running);
  }
}

void RecorderPrivilege::Notify(CNotification* n) {
  if (n == nullptr) return;
  if (n->id == EN_NOTIFY_WEB_EXCHANGE_PRIVILEGE) {
    onBought(n->data);
  } else {
    takeFromProps();
  }
}
