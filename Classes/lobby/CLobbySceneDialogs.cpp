// CLobbyScene, part two: the exit box, the back key, the horn sender and the task screen.
#include <cstring>
#include <string>

#include "base/CGlobal.h"
#include "SceneRouter.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "engine/ui/TextField.h"
#include "lobby/CLobbyScene.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/CUnavailableLayer.h"
#include "dialogs/DialogTags.h"
#include "lobby/HornMessage.h"
#include "lobby/LobbySceneSupport.h"
#include "protocol/SendMessages.h"
#include "web/ui/CTaskScene.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;
using namespace lobby_support;

namespace {

// The children the back key closes, first found first: (tag, with clean-up).
const std::pair<int, bool> kBackKeyChildren[] = {
    {dialog::kTagLoadingLayer, true},      {dialog::kTagSpringActive, true},
    {dialog::kTagHelpLayer, false},        {dialog::kTagShareLayer, true},
    {dialog::kTagShareRankLayer, true},    {dialog::kTagNotificationLayer, true},
    {dialog::kTagSettingLayer, true},      {CLobbyScene::kTagMyInfoScene, true},
    {CLobbyScene::kTagTaskScene, true},    {CLobbyScene::kTagActivityScene, true},
    {CLobbyScene::kTagShopScene, true},    {CLobbyScene::kTagExchangeScene, false},
    {dialog::kTagSpringActive, false},     {dialog::kTagMoreGameLayer, true},
    {dialog::kTagRechargeTipsLayer, true}, {dialog::kTagTurnTableLayer, true},
};

}  // namespace

// ---- Exit box, back key, logout ---------------------------------------------------------

void CLobbyScene::showExitBox(bool visible) {
  SetWidgetVisibleStatus(widget("panel_exitbg").get(), visible, false);
  SetWidgetVisibleStatus(widget("panel_exit").get(), visible, visible);
}

// Works as a toggle: with the box already up, a second back key press lands here and closes it
// again. The buttons are bound on each opening, and btnExit and btnCancel share one handler
// because both merely close the box.
void CLobbyScene::showExitMessageBox() {
  auto box = widget("panel_exit");
  if (box && box->isVisible()) {
    showExitBox(false);
    return;
  }
  showExitBox(true);
  bind("btnExit", &CLobbyScene::menuCallbackExitLayerClose);
  bind("btnCancel", &CLobbyScene::menuCallbackExitLayerClose);
  bind("btnok", &CLobbyScene::menuCallbackExitLayerExit);
  bind("btn2", &CLobbyScene::menuCallbackGoto2);
  if (auto exchange = widget("btn1")) {
    exchange->addTouchEventListener([this](Widget*, TouchEventType type) {
      if (type != TouchEventType::Ended) return;
      PlaySEffect("EFFECTFILE_BTNCLICK");
      showExitBox(false);
      // The tag test keeps a second tap from stacking another exchange layer. The same tag is in
      // the back key table, so the back key can close the layer.
      if (!getChildByTag(CLobbyScene::kTagExchangeScene)) {
        if (auto layer = CUnavailableLayer::create("exchange")) {
          addChild(layer, dialog::kZDialog, CLobbyScene::kTagExchangeScene);
        }
      }
    });
  }
}

void CLobbyScene::menuCallbackTask(Widget*, TouchEventType type) {
  // The tag doubles as the one-at-a-time guard, and bankruptcyCheck looks for it too, to hold back
  // the relief offer while the tasks are up.
  if (type != TouchEventType::Ended || getChildByTag(kTagTaskScene)) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  if (auto tasks = CTaskScene::create()) addChild(tasks, dialog::kZDialog, kTagTaskScene);
}

void CLobbyScene::menuCallbackExitLayerClose(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  showExitBox(false);
}

void CLobbyScene::menuCallbackExitLayerExit(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  setKeypadEnabled(false);
  showExitBox(false);
  leaveToStartScene();
}

// Both the exit button and the delayed third-party logout end here. leaving_ is set before the
// scene change and not cleared here, so the later caller returns at once, and the back key and a
// failed room login are ignored from then on.
void CLobbyScene::leaveToStartScene() {
  if (leaving_) return;
  leaving_ = true;
  setKeypadEnabled(false);
  SceneRouter::ShowStart();
}

// One press undoes one thing, from the front backwards: the horn sender, then a child dialog, then
// the current mode, and the exit box when nothing else is left.
void CLobbyScene::keyBackClicked() {
  if (leaving_) return;
  if (auto sender = widget("Panel_send"); sender && sender->isVisible()) {
    showHornSender(false);
    return;
  }
  // The relief notice swallows the key: it stays up and nothing beneath it reacts.
  if (getChildByTag(dialog::kTagNotificationLayerRelief)) return;
  // Table order decides what goes first. With the loading overlay above the settings, the first
  // press removes the overlay and the second the settings.
  for (const auto& [tag, cleanup] : kBackKeyChildren) {
    if (getChildByTag(tag)) {
      // Closing the overlay by hand ends the wait for a room, so the room button is released with
      // it; the other children leave that button alone.
      if (tag == dialog::kTagLoadingLayer) releaseRoomButton();
      removeChildByTag(tag, cleanup);
      return;
    }
  }
  if (mode_ != kModeMain) {
    // Acts as a finished tap on the panel's own back button. The sender is null, so that handler
    // must not rely on it.
    backNormalPanelClick(nullptr, TouchEventType::Ended);
    return;
  }
  showExitMessageBox();
}

// ---- Horn -------------------------------------------------------------------------------

void CLobbyScene::showHornSender(bool visible) {
  SetWidgetVisibleStatus(widget("Panel_send").get(), visible, false);
  if (!visible) {
    // Hiding the panel does not by itself take the focus from the field, so it is dropped here for
    // each way of closing.
    if (auto input = find<engine::ui::TextField>("chatInput")) input->didNotSelectSelf();
  }
}

// Toggles the sender panel. The horn count is read at opening, so it shows the stock of that
// moment.
void CLobbyScene::OnUserClickPanel(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  if (auto sender = widget("Panel_send"); sender && sender->isVisible()) {
    showHornSender(false);
    return;
  }
  showHornSender(true);
  bind("btncancel", &CLobbyScene::menuCallbackExitLayerSendClose);
  bind("btn_send", &CLobbyScene::OnUserChat);
  if (auto count = find<engine::ui::Text>("Label_HornNum")) {
    count->setText(Format("LBS_HornNum", {CPropsData::getInstance()->getHornNumber()}));
  }
  SetWidgetVisibleStatus(widget("img_allsend").get(), true, true);
}

void CLobbyScene::menuCallbackExitLayerSendClose(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  showHornSender(false);
}

void CLobbyScene::OnUserChat(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  auto input = find<engine::ui::TextField>("chatInput");
  if (!input) return;
  std::string text = input->getText();
  // A refusal carries the text to show and whether the typed message is thrown away; otherwise the
  // player can edit it and try again.
  if (const auto refusal = horn::Judge(text)) {
    MessageBox(Text(refusal->textKey));
    if (refusal->clearInput) input->setText("");
    return;
  }
  // On failure the text stays and the panel remains open. Clearing and closing are kept for a horn
  // that went out.
  if (!horn::SendOwnHorn(text)) {
    MessageBox(Text("GAS_UserChat"));  // no horn to use
    return;
  }
  input->setText("");
  showHornSender(false);
}
