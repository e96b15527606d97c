/*
 * Carries a complaint from the button to its answer. The constructor builds the widgets with the
 * button and the confirmation hidden; setPlayers stores whom to name and reveals the button, the
 * button opens the confirmation, and confirm sends the web request and hides both. The reply comes
 * back later as EN_NOTIFY_WEB_COMPLAIN, for which the layer is registered from construction to
 * destruction, and Notify turns it into a toast.
 */
#include "game/extras/ComplainLayer.h"

#include <ctime>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/DeviceBridge.h"
#include "base/SoundSwitches.h"
#include "database/CLandlordGame.h"
#include "engine/core/Director.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/WidgetLookup.h"
#include "game/TableToast.h"
#include "web/CHTTPRequest.h"
#include "web/PercentEncoding.h"
#include "web/WebAction.h"
#include "web/ui/UserWebAction.h"

using engine::ui::Widget;

std::shared_ptr<ComplainLayer> ComplainLayer::create() { return std::make_shared<ComplainLayer>(); }

ComplainLayer::ComplainLayer() {
  group_ = engine::ui::TouchGroup::create();
  group_->setTouchPriority(-2);  // above the table's own buttons
  addChild(group_);
  std::string error;
  root_ = engine::ui::LayoutLoader::loadFile("notify_complain.json", &error);
  if (!root_) {
    engine::log("ComplainLayer: notify_complain.json cannot be loaded: %s", error.c_str());
    // An empty widget stands in for a layout that failed to load, so the placing below and
    // widget() need no null check on root_. Lookups by name then give null, which each caller
    // tests for.
    root_ = Widget::create();
  }
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Size size = root_->getContentSize();
  root_->setPosition((win.width - size.width) * 0.5f, (win.height - size.height) * 0.5f);
  group_->addWidget(root_);
  // Wraps an action so that it runs, after the click sound, only on the Ended event; other touch
  // events are ignored.
  auto onEnded = [](std::function<void()> action) {
    return [action](Widget*, engine::ui::TouchEventType type) {
      if (type != engine::ui::TouchEventType::Ended) return;
      PlaySEffect("EFFECTFILE_BTNCLICK");
      action();
    };
  };
  if (Widget* button = widget("BtnComplain")) {
    button->setVisible(false);
    button->addTouchEventListener(onEnded([this] { showConfirmation(true); }));
  }
  if (Widget* base = widget("BasePanel")) {
    base->setVisible(false);
    // A touch on the panel itself closes the confirmation, just as "No" does.
    base->addTouchEventListener(onEnded([this] { showConfirmation(false); }));
  }
  if (Widget* no = widget("No")) no->addTouchEventListener(onEnded([this] { showConfirmation(false); }));
  if (Widget* yes = widget("Yes")) yes->addTouchEventListener(onEnded([this] { confirm(); }));
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_WEB_COMPLAIN, this);
}

ComplainLayer::~ComplainLayer() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_WEB_COMPLAIN, this);
}

Widget* ComplainLayer::widget(const std::string& name) const {
  return engine::ui::findWidget(root_.get(), name).get();
}

void ComplainLayer::setPlayers(uint32_t ownUserId, const std::string& others) {
  ownUserId_ = ownUserId;
  others_ = others;
  if (Widget* button = widget("BtnComplain")) button->setVisible(true);
}

void ComplainLayer::showConfirmation(bool on) {
  if (Widget* base = widget("BasePanel")) base->setVisible(on);
}

void ComplainLayer::confirm() {
  // Without names nothing is sent, and the confirmation stays open behind the toast.
  if (others_.empty()) {
    ShowTableToast(CGlobal::getInstance()->GetText("GAS_ComplainErr"));
    return;
  }
  const tagGameServer* room = CLandlordGame::Game()->CurRoom();
  const int serverId = room != nullptr ? room->wServerID : 0;
  const WebAction& action = web_action::kRecordCheatComplaint;
  // The arguments must match action.format in order and type. The strings behind the c_str() calls
  // are temporaries that live until this whole statement ends, so the pointers must not be stored
  // for later. Without a current room the server id goes out as 0.
  CHTTPRequest::getInstance()->SendAction(
      action, FormatWebParameters(action.format, static_cast<int>(ownUserId_), serverId,
                                  user_web::Session(), PercentEncode(getChannelId()).c_str(),
                                  PercentEncode(others_).c_str(),
                                  static_cast<unsigned>(std::time(nullptr))));
  showConfirmation(false);
  // The button goes at sending, without waiting for the answer, and comes back with the next
  // setPlayers; even a failed complaint is not offered again before that.
  if (Widget* button = widget("BtnComplain")) button->setVisible(false);
}

void ComplainLayer::Notify(CNotification* n) {
  if (n == nullptr || n->id != EN_NOTIFY_WEB_COMPLAIN || n->data == nullptr) return;
  const auto* json = static_cast<const engine::JsonDocument*>(n->data);
  const bool stored = CHTTPRequest::GetIntFromJsonByKey(*json, "ErrorCode") == 0;
  ShowTableToast(CGlobal::getInstance()->GetText(stored ? "GAS_ComplainResultSucess"
                                                        : "GAS_ComplainResultFail"));
}
