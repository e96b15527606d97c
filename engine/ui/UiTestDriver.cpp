/*
 * Turns scripted steps into direct calls on the touch and back-key dispatchers. Taps on names and
 * nodes are reduced to a design-space point, and every gesture then goes through touchDown,
 * touchMove and touchUp under the single touchId_. A gesture runs to its end without stepping the
 * director, so a test calls step() between actions when the interface needs frames to react.
 */
#include "engine/ui/UiTestDriver.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/BackKeyDispatcher.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/WidgetLookup.h"

namespace engine::ui {

Node* UiTestDriver::sceneRoot() {
  std::shared_ptr<SceneNode> scene = SceneNode::getRunning();
  return scene ? static_cast<Node*>(scene.get()) : nullptr;
}

std::shared_ptr<Widget> UiTestDriver::find(const std::string& name, const Node* scope) const {
  const Node* root = scope != nullptr ? scope : sceneRoot();
  return root != nullptr ? findWidget(root, name) : nullptr;
}

Vec2 UiTestDriver::centreOf(const Node& node) {
  const Rect box = node.getWorldBoundingBox();
  return Vec2(box.getMidX(), box.getMidY());
}

bool UiTestDriver::tap(const std::string& name, const Node* scope) {
  std::shared_ptr<Widget> widget = find(name, scope);
  if (!widget) {
    log("ui test driver: no widget \"%s\" to tap", name.c_str());
    return false;
  }
  tap(*widget);
  return true;
}

void UiTestDriver::tap(const Node& node) { tapAt(centreOf(node)); }

void UiTestDriver::tapAt(const Vec2& design) {
  touchDown(design);
  touchUp(design);
}

void UiTestDriver::sweep(const std::vector<Vec2>& points, int stepsPerLeg) {
  // A single point gives a touch down and up with no moves between.
  if (points.empty()) return;
  // At least one move per leg, which also keeps the division below valid.
  const int steps = std::max(1, stepsPerLeg);
  touchDown(points.front());
  for (size_t i = 1; i < points.size(); ++i) {
    const Vec2 from = points[i - 1];
    const Vec2 to = points[i];
    for (int s = 1; s <= steps; ++s) {
      // With 4 steps t runs 0.25, 0.5, 0.75, 1: the leg ends exactly on its point and its start is
      // not sent twice.
      const float t = float(s) / float(steps);
      touchMove(from + (to - from) * t);
    }
  }
  touchUp(points.back());
}

void UiTestDriver::sweepAcross(const std::vector<const Node*>& nodes, int stepsPerLeg) {
  // All centres are taken before the finger goes down, so a node that moves during the sweep is
  // not followed.
  std::vector<Vec2> points;
  for (const Node* n : nodes) {
    if (n != nullptr) points.push_back(centreOf(*n));
  }
  sweep(points, stepsPerLeg);
}

void UiTestDriver::touchDown(const Vec2& design) {
  TouchDispatcher::instance().touchBegan(touchId_, design);
}
void UiTestDriver::touchMove(const Vec2& design) {
  TouchDispatcher::instance().touchMoved(touchId_, design);
}
void UiTestDriver::touchUp(const Vec2& design) {
  TouchDispatcher::instance().touchEnded(touchId_, design);
}

void UiTestDriver::pressBack() { BackKeyDispatcher::instance().dispatchBack(); }

void UiTestDriver::step(float seconds) {
  Director* director = Director::getInstance();
  const double frame = director->getAnimationInterval();
  // Rounds to whole frames: at 1/60 s, 0.5 s is 30 frames and 0.02 s (1.2) is one. Zero seconds
  // still runs one frame.
  const int frames = std::max(1, static_cast<int>(std::lround(seconds / frame)));
  for (int i = 0; i < frames; ++i) director->step(static_cast<float>(frame));
}

bool UiTestDriver::saveScreenshot(const std::string& path) const {
  std::shared_ptr<SceneNode> scene = SceneNode::getRunning();
  RenderTarget* target = RenderTarget::getCurrent();
  if (!scene || target == nullptr) {
    log("ui test driver: no scene or render target for the screenshot \"%s\"", path.c_str());
    return false;
  }
  // Drawn here so the saved picture shows the scene as it is now, without waiting for the next
  // frame.
  scene->render();
  return target->saveScreenshot(path);
}

}  // namespace engine::ui
