// Calls a function once with the node the action runs on (the node stays alive during
// the call even when the function removes it from its parent).
#pragma once

#include <functional>
#include <memory>

#include "engine/gfx/actions/ActionInstant.h"

namespace engine {

class CallFuncN : public ActionInstant {
 public:
  using Function = std::function<void(Node* node)>;
  static std::shared_ptr<CallFuncN> create(Function fn) {
    return std::make_shared<CallFuncN>(std::move(fn));
  }
  explicit CallFuncN(Function fn) : fn_(std::move(fn)) {}

 protected:
  void execute() override;

 private:
  Function fn_;
};

}  // namespace engine
