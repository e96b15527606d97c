/*
 * Wires the widgets the phone dialogs have in common and reads their texts. A dialog calls attach
 * first, which hands the code button to pin_ and routes edits of the phone field to it; the text
 * getters and requestCode then read the fields as they stand. Missing widgets are logged and
 * otherwise tolerated.
 */
#include "lobby/PhoneForm.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"
#include "web/CHTTPRequest.h"
#include "web/PercentEncoding.h"
#include "web/WebAction.h"

using engine::ui::TextFieldEvent;
using engine::ui::TouchEventType;

void PhoneForm::attach(engine::Node* timerOwner, const engine::Node* panel,
                       bool hideWhenIncomplete) {
  // pin_ is attached before the phone listener exists, so its button is already set up when the
  // first edit arrives.
  pin_.attach(timerOwner, panel, hideWhenIncomplete);
  phone_ = engine::ui::findWidgetAs<engine::ui::TextField>(panel, "txtfield_phone");
  password_ = engine::ui::findWidgetAs<engine::ui::TextField>(panel, "txtfield_password");
  code_ = engine::ui::findWidgetAs<engine::ui::TextField>(panel, "txtfield_pincode");
  if (phone_) {
    // The listener holds a bare `this`, so the form must live as long as the field can report
    // edits.
    phone_->addEventListener([this](engine::ui::TextField* sender, TextFieldEvent event) {
      if (event != TextFieldEvent::InsertText && event != TextFieldEvent::DeleteBackward) return;
      pin_.phoneChanged(sender ? sender->getText() : std::string());
    });
  }
  if (!phone_ || !password_ || !code_)
    engine::log("%s: %s lacks a text field", owner_, layoutFile_);
}

void PhoneForm::bindButton(const engine::Node* scope, const char* name,
                           std::function<void()> onTap) const {
  auto button = engine::ui::findWidgetAs<engine::ui::Button>(scope, name);
  if (!button) {
    engine::log("%s: %s has no button \"%s\"", owner_, layoutFile_, name);
    return;
  }
  button->addTouchEventListener(
      [onTap = std::move(onTap)](engine::ui::Widget*, TouchEventType type) {
        // Acts on release only; the other touch phases are ignored.
        if (type == TouchEventType::Ended) onTap();
      });
}

void PhoneForm::bindClose(const engine::Node* scope, const std::shared_ptr<engine::Node>& self,
                          void (*remove)(engine::Node* parent)) const {
  // A strong pointer stored in a button of the dialog would make a cycle and keep the dialog alive
  // for good.
  std::weak_ptr<engine::Node> dialog = self;
  bindButton(scope, "btnback", [dialog, remove] {
    if (auto kept = dialog.lock())
      remove(kept->getParent());  // removal drops the parent's reference
  });
}

void PhoneForm::requestCode(int kind) const {
  // The encoded phone text is a temporary that lives until this statement ends, long enough for
  // the formatter to read it.
  const std::string params = FormatWebParameters(web_action::kRequestMobilePin.format,
                                                 PercentEncode(phone()).c_str(), kind);
  CHTTPRequest::getInstance()->SendAction(web_action::kRequestMobilePin, params);
}

void PhoneForm::releaseFocus() {
  if (engine::ui::TextField* field = engine::ui::TextField::focused()) {
    // The focused field is global, so it is compared with this form's own fields to leave another
    // form's keyboard alone.
    if (field == phone_.get() || field == password_.get() || field == code_.get())
      field->didNotSelectSelf();
  }
}

std::string PhoneForm::textOf(const std::shared_ptr<engine::ui::TextField>& field) {
  return field ? field->getText() : std::string();
}
