/*
 * Builds the settings dialog and applies its switches to the process-wide sound and vibration
 * flags. AppendSettingLayer creates the layer through init, which loads the layout and binds the
 * widgets; onEnter then enables the back key and, for the lobby, the logout button. The close
 * button and the back key both end in close, which hides the dialog and removes it a frame later
 * through RemoveSettingLayer. The about and help notices are attached beside the dialog, not
 * inside it.
 */
#include "lobby/SettingLayer.h"

#include <cstring>
#include <string>

#include "SceneRouter.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/SoundSwitches.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "web/data/CGameConfig.h"
#include "dialogs/CNotificationLayer.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "lobby/UserSoundConfig.h"

using engine::ui::CheckBox;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr float kHiddenHelpShift = 48;

// A failed write is only logged; the switch already changed in memory keeps its new value for this
// run.
void Store(const char* key, bool on, const char* failure) {
  if (!saveDataByKeyValue(key, on ? "1" : "0")) engine::log("%s", failure);
}

}  // namespace

std::shared_ptr<SettingLayer> SettingLayer::create(int kind) {
  auto layer = std::make_shared<SettingLayer>();
  // A layer whose init fails is dropped here, so callers never hold a dialog without its layout.
  if (!layer->init(kind)) return nullptr;
  return layer;
}

SettingLayer::SettingLayer() { setEnteringTouch(dialog::kPriorityPassThrough, false); }

std::shared_ptr<Widget> SettingLayer::widget(const char* name) const {
  return engine::ui::findWidget(root_.get(), name);
}

// Only a layout that cannot be loaded makes this fail. A missing panel, check box or button is
// logged and the rest of the dialog still works.
bool SettingLayer::init(int kind) {
  kind_ = kind;
  ModalLayer::init(engine::Color4B{0, 0, 0, 150});
  // The back key stays off until onEnter, so the dialog cannot be closed before it is on stage.
  setKeypadEnabled(false);
  if (!AttachCenteredLayout(this, kLayoutFile, "SettingLayer", group_, root_)) return false;
  panel_ = widget("img_setting");
  if (!panel_) engine::log("SettingLayer: %s has no \"img_setting\"", kLayoutFile);

  auto check = [this](const char* name, bool on, bool bright,
                      void (SettingLayer::*handler)(CheckBox*, bool)) {
    auto box = engine::ui::findWidgetAs<CheckBox>(root_.get(), name);
    if (!box) {
      engine::log("SettingLayer: %s has no check box \"%s\"", kLayoutFile, name);
      return;
    }
    // The state is set before the listener is added, so showing the stored choice cannot run the
    // handler and write the setting again.
    box->setSelected(on);
    // Music and effects also show their state through brightness, which their handlers keep up to
    // date. Vibration passes false here, and its handler leaves brightness alone too.
    if (bright) box->setBright(on);
    box->addEventListener([this, handler](CheckBox* sender, bool selected) {
      (this->*handler)(sender, selected);
    });
  };
  check("chk_music", g_EnableMusic, true, &SettingLayer::MusicChk);
  check("chk_effect", g_EffectState, true, &SettingLayer::EffectChk);
  check("chk_voke", g_Vibrator, false, &SettingLayer::VibratorChk);

  auto bind = [this](const char* name, void (SettingLayer::*handler)(Widget*, TouchEventType)) {
    auto button = widget(name);
    if (!button) {
      engine::log("SettingLayer: %s has no button \"%s\"", kLayoutFile, name);
      return;
    }
    button->addTouchEventListener(
        [this, handler](Widget* sender, TouchEventType type) { (this->*handler)(sender, type); });
  };
  bind("btn_close", &SettingLayer::menuClose);
  bind("btn_about", &SettingLayer::menuShowAbout);
  bind("btn_help", &SettingLayer::menuShowHelp);
  // Both start hidden and untouchable. onEnter brings logout back for kind 0; nothing in this
  // class shows the feedback button again.
  for (const char* name : {"btn_logout", "btn_feedback"}) {
    SetWidgetVisibleStatus(widget(name).get(), false, false);
  }

  // Without scores the help row is hidden, and the logout and about rows are shifted by 48 to make
  // up for it. The parents are moved rather than the buttons, so whatever else sits in a row goes
  // with it.
  if (!CGameConfig::getInstance()->isShowScore()) {
    auto parentOf = [this](const char* name) -> engine::Node* {
      auto w = widget(name);
      return w ? w->getParent() : nullptr;
    };
    if (engine::Node* help = parentOf("btn_help")) help->setVisible(false);
    for (const char* name : {"btn_logout", "btn_about"}) {
      if (engine::Node* row = parentOf(name)) {
        row->setPosition(row->getPosition() + engine::Vec2(0, kHiddenHelpShift));
      }
    }
  }

  if (auto nick = engine::ui::findWidgetAs<engine::ui::Text>(root_.get(), "UserNick")) {
    const CGamePlayer* player = CGamePlayer::getInstance();
    // The nickname is a fixed buffer that may be full without a terminator, so the length is
    // bounded by its size. It is GBK and must be converted before the label can show it.
    std::string name(player->m_szNickName, strnlen(player->m_szNickName, sizeof player->m_szNickName));
    GBKToUTF8(name);
    nick->setText(name);
  }
  return true;
}

void SettingLayer::onEnter() {
  ModalLayer::onEnter();
  if (panel_) WidgetAction_ScaleTo(panel_.get());
  setKeypadEnabled(true);
  // Logout is bound here and not in init, so for other openers the button has no handler at all
  // besides being hidden.
  if (kind_ == 0) {
    if (auto logout = widget("btn_logout")) {
      logout->addTouchEventListener(
          [this](Widget* sender, TouchEventType type) { LogoutBtnClick(sender, type); });
      SetWidgetVisibleStatus(logout.get(), true, false);
    }
  }
}

void SettingLayer::keyBackClicked() { close(); }

void SettingLayer::MusicChk(CheckBox* sender, bool selected) {
  if (sender) sender->setBright(selected);
  // The flag is set before any music is started, so PlayMusic already finds the new choice.
  g_EnableMusic = selected;
  Store(kKeyUserConfigMusic, selected, "Save Music State Failure...");
  if (!selected) {
    CGlobal::getInstance()->StopMusic();
    return;
  }
  // The music the current scene wants; nothing when no scene has asked for any.
  if (const char* key = MusicKeyOfState(g_MusicState)) PlayMusic(key);
}

void SettingLayer::EffectChk(CheckBox* sender, bool selected) {
  if (sender) sender->setBright(selected);
  g_EffectState = selected;
  Store(kKeyUserConfigEffect, selected, "Save Effect State Failure...");
}

// Unlike the two handlers above, this one stores nothing; only the flag in memory changes.
void SettingLayer::VibratorChk(CheckBox*, bool selected) { g_Vibrator = selected; }

void SettingLayer::menuClose(Widget*, TouchEventType) {
  // Closes as soon as the finger goes down. The dialog is hidden at once (so the rest of
  // this touch finds nothing to press) and taken off on the next frame, never while its
  // own widget is still handling the touch.
  close();
}

// Both the close button and the back key lead here, and a single touch can report several phases.
// closing_ lets only the first call schedule the removal.
void SettingLayer::close() {
  if (closing_) return;
  closing_ = true;
  setVisible(false);
  scheduleOnce(
      "close", [this](float) { RemoveSettingLayer(getParent()); }, 0.0f);
}

void SettingLayer::LogoutBtnClick(Widget*, TouchEventType type) {
  // A tap that arrives between close and the removal on the next frame must not log the player
  // out.
  if (type != TouchEventType::Ended || closing_) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  engine::log("SettingLayer: logging out");
  // No member is used after the scene switch, so this code does not depend on the dialog outliving
  // it.
  SceneRouter::ShowStart();
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOGOUT, nullptr, false, 0));
}

void SettingLayer::menuShowAbout(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // The notice becomes a sibling of this dialog, so removing the dialog does not take the notice
  // with it.
  AppendNotificationLayer(getParent(), CNotificationLayer::kKindAbout, "", 0x7D000000u);
}

void SettingLayer::menuShowHelp(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  AppendNotificationLayer(getParent(), CNotificationLayer::kKindHelp, "", 0x7D000000u);
}

std::shared_ptr<SettingLayer> AppendSettingLayer(engine::Node* parent, int kind) {
  if (!parent) parent = engine::SceneNode::getRunning().get();
  if (!parent) {
    engine::log("AppendSettingLayer: no parent and no running scene");
    return nullptr;
  }
  // A second request returns null although a dialog is showing, so callers cannot read null as a
  // failure alone.
  if (parent->getChildByTag(dialog::kTagSettingLayer)) return nullptr;
  auto layer = SettingLayer::create(kind);
  if (!layer) return nullptr;
  parent->addChild(layer, dialog::kZDialog, dialog::kTagSettingLayer);
  return layer;
}

void RemoveSettingLayer(engine::Node* parent) {
  if (parent && parent->getChildByTag(dialog::kTagSettingLayer)) {
    parent->removeChildByTag(dialog::kTagSettingLayer, true);
  }
}
