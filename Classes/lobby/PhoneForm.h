// What the phone dialogs (registration, password recovery, phone binding) share: the
// three text fields "txtfield_phone", "txtfield_password" and "txtfield_pincode", the
// "get code" button fed by the phone field, the code request, the close button and the
// buttons bound to their owner's handlers.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "lobby/PinCodeButton.h"

class PhoneForm {
 public:
  // `owner` names the dialog in log lines and `layoutFile` its layout.
  PhoneForm(const char* owner, const char* layoutFile) : owner_(owner), layoutFile_(layoutFile) {}

  // Finds the fields and the code button under `panel`; `timerOwner` runs the code
  // button's countdown (see PinCodeButton::attach).
  void attach(engine::Node* timerOwner, const engine::Node* panel, bool hideWhenIncomplete);
  // Calls `onTap` when the button `name` under `scope` is released; a missing button is
  // logged.
  void bindButton(const engine::Node* scope, const char* name, std::function<void()> onTap) const;
  // The close button "btnback" under `scope`: `remove` takes the dialog `self` off its
  // parent, which is kept alive until the removal is done.
  void bindClose(const engine::Node* scope, const std::shared_ptr<engine::Node>& self,
                 void (*remove)(engine::Node* parent)) const;

  std::string phone() const { return textOf(phone_); }
  std::string password() const { return textOf(password_); }
  std::string code() const { return textOf(code_); }
  // Asks the web service to send a code of `kind` to the phone text.
  void requestCode(int kind) const;
  // The dialog leaves: a field of the form that holds the keyboard gives it up.
  void releaseFocus();

  PinCodeButton& pin() { return pin_; }
  const PinCodeButton& pin() const { return pin_; }

 private:
  static std::string textOf(const std::shared_ptr<engine::ui::TextField>& field);

  const char* owner_;
  const char* layoutFile_;
  std::shared_ptr<engine::ui::TextField> phone_;
  std::shared_ptr<engine::ui::TextField> password_;
  std::shared_ptr<engine::ui::TextField> code_;
  PinCodeButton pin_;
};
