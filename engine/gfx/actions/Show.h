// Makes the node visible (a step of a sequence: "hide, wait, show").
#pragma once

#include <memory>

#include "engine/gfx/actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
 public:
  static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }

 protected:
  void execute() override;
};

}  // namespace engine
