// Calls a function once, when a sequence reaches it. The function may stop the node's
// actions or remove the node: the running sequence notices and goes no further.
#pragma once

#include <functional>
#include <memory>

#include "engine/gfx/actions/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
  }
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

 protected:
  void execute() override;

 private:
  std::function<void()> fn_;
};

}  // namespace engine
