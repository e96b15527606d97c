// Hides the node (a step of a sequence: "hide, wait, show").
#pragma once

#include <memory>

#include "engine/gfx/actions/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
 public:
  static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }

 protected:
  void execute() override;
};

}  // namespace engine
