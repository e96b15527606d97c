// UiTestDriver: drives the running scene the way a player would, for UI tests and the
// desktop autoplay: find a widget by name, tap it, sweep a finger across nodes, press
// back, step game time, save a screenshot. Touches go through the real dispatchers, so
// priorities, swallowing and hidden widgets behave as on a device.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Node.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class UiTestDriver {
 public:
  // `touchId`: the id the driver's finger uses (0, like the desktop mouse).
  explicit UiTestDriver(int touchId = 0) : touchId_(touchId) {}

  // The running scene's root node, or null.
  static Node* sceneRoot();

  // The first widget named `name` below `scope` (the running scene when null).
  std::shared_ptr<Widget> find(const std::string& name, const Node* scope = nullptr) const;

  // Touches down and up at the centre of the named widget (or node); false when it is not
  // found. Whether anything took the touch is for the test to check.
  bool tap(const std::string& name, const Node* scope = nullptr);
  void tap(const Node& node);
  void tapAt(const Vec2& design);

  // A finger put down at the first point, moved through the others in `stepsPerLeg` moves
  // per leg, and lifted at the last.
  void sweep(const std::vector<Vec2>& points, int stepsPerLeg = 4);
  // The same through the centres of `nodes`.
  void sweepAcross(const std::vector<const Node*>& nodes, int stepsPerLeg = 4);

  void touchDown(const Vec2& design);
  void touchMove(const Vec2& design);
  void touchUp(const Vec2& design);

  void pressBack();

  // Steps the director frame by frame (1/60 s) for `seconds` of game time.
  void step(float seconds);

  // Draws the running scene into the current render target and saves it as PNG.
  // False (logged) without a scene or a render target.
  bool saveScreenshot(const std::string& path) const;

  // The centre of a node's box in design points.
  static Vec2 centreOf(const Node& node);

 private:
  int touchId_;
};

}  // namespace engine::ui
