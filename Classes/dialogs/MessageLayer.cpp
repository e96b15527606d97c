/*
 * Builds the toast from its layout, fills in the text and runs its timed end. init() loads the
 * layout and finds the panel; setMessageUTF8() looks up the label and so has to run before
 * setMessageWithCallBack() can show anything. Entering starts a timer, the timer starts the fade,
 * and the last step of the fade removes the node. A tap, the back key or a menu handler cuts that
 * path short by removing it earlier.
 */
#include "dialogs/MessageLayer.h"

#include "base/CGlobal.h"
#include "base/Utils.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/FadeOut.h"
#include "engine/gfx/actions/Sequence.h"
#include "dialogs/CenteredLayout.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/DialogTags.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {
constexpr const char* kLayoutFile = "msgbox.json";
constexpr const char* kFadeKey = "FadeOutMessageBox";
}  // namespace

std::shared_ptr<MessageLayer> MessageLayer::create() {
  auto layer = std::make_shared<MessageLayer>();
  if (!layer->init()) return nullptr;
  return layer;
}

std::shared_ptr<engine::SceneNode> MessageLayer::scene() {
  auto scene = engine::SceneNode::create();
  // When the layer cannot be made, the scene is still returned, without a child.
  if (auto layer = create()) scene->addChild(layer, 0, dialog::kTagMessageLayer);
  return scene;
}

// Set in the constructor because ModalLayer::onEnter() applies whatever registration is stored by
// then.
MessageLayer::MessageLayer() { setEnteringTouch(dialog::kPriorityPassThrough, false); }

bool MessageLayer::init() {
  ModalLayer::init(engine::Color4B{0, 0, 0, 165});
  setKeypadEnabled(false);  // switched on when the toast enters

  if (!AttachCenteredLayout(this, kLayoutFile, "MessageLayer", group_, root_)) return false;
  panel_ = engine::ui::findWidget(root_.get(), "panel_msg");
  // A missing panel is logged but does not fail init(): the later methods test panel_, so such a
  // toast shows no text yet still times out.
  if (!panel_) engine::log("MessageLayer: %s has no \"panel_msg\"", kLayoutFile);
  return true;
}

void MessageLayer::setMessageUTF8(const std::string& text) {
  message_panel_ = panel_ ? engine::ui::findWidget(panel_.get(), "PanelExit1") : nullptr;
  label_ = message_panel_ ? engine::ui::findWidgetAs<engine::ui::Text>(message_panel_.get(),
                                                                     "labtxt")
                          : nullptr;
  // Stored even when no label was found, so getMessage() answers with the text last asked for.
  message_ = text;
  if (label_) label_->setText(text);
  if (message_panel_) {
    message_panel_->setVisible(true);
    message_panel_->setEnabled(true);
  } else {
    engine::log("MessageLayer: no \"PanelExit1\"/\"labtxt\" to show \"%s\"", text.c_str());
  }
}

void MessageLayer::setMessageWithCallBack(const std::string& message, const std::string& title,
                                          int callbackId) {
  title_ = title.empty() ? CGlobal::getInstance()->GetText("ML_SystemTips") : title;
  callbackId_ = callbackId;
  // Only a title given by the caller is converted; the system-tips text is used as it comes.
  if (!title.empty()) GBKToUTF8(title_);
  message_ = message;
  GBKToUTF8(message_);
  if (label_) {
    label_->setText(message_);
  } else {
    engine::log("MessageLayer: setMessageWithCallBack before the label was found");
  }
}

void MessageLayer::onEnter() {
  ModalLayer::onEnter();
  setKeypadEnabled(true);
}

void MessageLayer::onEnterTransitionDidFinish() {
  ModalLayer::onEnterTransitionDidFinish();
  // Only a layer under the toast tag times out; under another tag it stays until something closes
  // it. The isScheduled() test keeps a repeated call from starting a second timer.
  if (getTag() != dialog::kTagMessageLayer || isScheduled(kFadeKey)) return;
  scheduleOnce(kFadeKey, [this](float dt) { FadeOutMessageBox(dt); }, kShowSeconds);
}

void MessageLayer::FadeOutMessageBox(float) {
  auto image = message_panel_ ? engine::ui::findWidget(message_panel_.get(), "imgbg") : nullptr;
  if (image) image->runAction(engine::FadeOut::create(kFadeSeconds));
  if (label_) label_->runAction(engine::FadeOut::create(kFadeSeconds));
  // The removal is timed by a separate sequence as long as the fades, so it still happens when the
  // picture or label is missing. Without a panel the layer runs it. From entry to removal it takes
  // 2 s + 1 s = 3 s.
  engine::Node* runner = panel_ ? static_cast<engine::Node*>(panel_.get()) : this;
  runner->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kFadeSeconds),
       engine::CallFunc::create([this] { FadeOutMessageBoxCallback(this); })}));
}

// Removes this toast only: a toast closed early must not take a later one with it.
void MessageLayer::FadeOutMessageBoxCallback(engine::Node*) {
  if (!getParent()) return;
  // Removal may drop the last owner, so this reference keeps the object alive until the method
  // returns.
  auto self = shared_from_this();
  removeFromParent(true);
}

void MessageLayer::close(bool withCompanion) {
  auto self = shared_from_this();
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // With clean-up, so the pending fade of this toast dies with it.
  if (getParent()) removeFromParent(true);
  if (!withCompanion) return;
  // The companion is held weakly: lock() gives null if it is already destroyed, and then there is
  // nothing to remove.
  if (auto companion = companion_.lock()) {
    if (companion->getParent()) companion->removeFromParent(true);
  }
  companion_.reset();
}

void MessageLayer::menuCallbackConfirm(Widget*, TouchEventType event) {
  if (event == TouchEventType::Ended) close(true);
}

void MessageLayer::menuCallbackCancel(Widget*, TouchEventType event) {
  if (event == TouchEventType::Ended) close(false);
}

void MessageLayer::keyBackClicked() {
  if (allowBack_) menuCallbackConfirm(nullptr, TouchEventType::Ended);
}

bool MessageLayer::onTouchBegan(const engine::ui::Touch&) { return isVisibleInTree(); }

void MessageLayer::onTouchEnded(const engine::ui::Touch&) {
  // A tap takes the same exit as the finished fade, so unlike close() it plays no sound and leaves
  // the companion in place.
  if (tapToClose_) FadeOutMessageBoxCallback(this);
}
