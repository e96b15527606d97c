// The base of actions that act once and take no time (show, hide, call a function). Inside
// a sequence they act when the sequence reaches them; run alone, on their first frame.
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class ActionInstant : public ActionInterval {
 public:
  ActionInstant() : ActionInterval(0) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  // Runs once per start, with a target bound.
  virtual void execute() = 0;

 private:
  bool executed_ = false;
};

}  // namespace engine
