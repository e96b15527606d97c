// MyEditBox: the client's text edit box. It behaves exactly like the engine's text field
// (focus on tap, typed UTF-8 text, maximum length, password mask, placeholder); it exists
// so screens name one type of their own for typed input.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/TextField.h"

class MyEditBox : public engine::ui::TextField {
 public:
  static std::shared_ptr<MyEditBox> create();
  MyEditBox() = default;

 protected:
  std::shared_ptr<engine::ui::Widget> createCloneInstance() const override { return create(); }
};
