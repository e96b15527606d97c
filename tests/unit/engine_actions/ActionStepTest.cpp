// Each concrete action stepped frame by frame at 60 frames a second: where it stands at
// checkpoints, that it lands exactly on its end value and that it finishes on the frame
// its duration ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/actions/Blink.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/EaseAction.h"
#include "engine/gfx/actions/FadeIn.h"
#include "engine/gfx/actions/FadeOut.h"
#include "engine/gfx/actions/FadeTo.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/gfx/actions/Repeat.h"
#include "engine/gfx/actions/RotateBy.h"
#include "engine/gfx/actions/RotateTo.h"
#include "engine/gfx/actions/ScaleBy.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/gfx/actions/Show.h"
#include "engine/gfx/actions/TintBy.h"
#include "engine/gfx/actions/TintTo.h"
#include "tests/unit/engine_actions/ActionTestFixture.h"

namespace engine {
namespace {

struct Checkpoint {
  int frame;     // frames stepped from the start
  float value;   // expected reading; the last checkpoint must match exactly
};

// One row of the table. The start state and the action are given as functions, not as finished
// objects, because the test plays each case twice on separate nodes and needs a new action each
// time.
struct StepCase {
  std::string name;
  std::function<void(Node&)> setUp;
  std::function<std::shared_ptr<Action>()> make;
  std::function<float(const Node&)> read;
  std::vector<Checkpoint> checkpoints;  // ascending frames
  int finishFrame;                      // the frame after which the action is gone
};

// These readers turn positions, colour bytes and flags alike into a float, so a single loop can
// compare every case.
float posX(const Node& n) { return n.getPositionX(); }
float posY(const Node& n) { return n.getPositionY(); }
float scaleX(const Node& n) { return n.getScaleX(); }
float scaleY(const Node& n) { return n.getScaleY(); }
float rotation(const Node& n) { return n.getRotation(); }
float opacity(const Node& n) { return n.getOpacity(); }
float red(const Node& n) { return n.getColor().r; }
float blue(const Node& n) { return n.getColor().b; }
float visible(const Node& n) { return n.isVisible() ? 1.0f : 0.0f; }
// For cases that start from a new node's own state: position 0, scale 1, rotation 0, full opacity,
// white and visible.
void nothing(Node&) {}

// Frame numbers are duration times 60, so 0.5 s ends at frame 30. Values between are the linear
// share: FadeOut at frame 20 of 60 stands at 255 * 2/3 = 170, and TintTo at frame 10 of 30 at 255
// - 127/3 = 212.67, which must read as 213. A sum above the byte range is clamped: 150 + 200 reads
// as 255.
std::vector<StepCase> stepCases() {
  // The sine of 45 degrees, which is what the SineOut curve gives at half of its time.
  const float kSqrtHalf = std::sqrt(0.5f);
  // Eased rows multiply the distance by the curve's value at that moment: ExponentialOut at half
  // time is 1 - 1/32 = 0.96875, so a move of 690 stands at 668.4375. Hide and Show have no
  // duration and are finished after a single frame.
  return {
      {"MoveTo", nothing, [] { return MoveTo::create(0.5f, {100, 40}); }, posX,
       {{15, 50}, {29, 100 * 29 / 30.0f}, {30, 100}}, 30},
      {"MoveToY", nothing, [] { return MoveTo::create(0.5f, {100, 40}); }, posY,
       {{15, 20}, {30, 40}}, 30},
      {"MoveBy", [](Node& n) { n.setPosition(10, 20); },
       [] { return MoveBy::create(0.2f, {0, -30}); }, posY, {{6, 5}, {12, -10}}, 12},
      {"ScaleToUniform", [](Node& n) { n.setScale(0.8f); },
       [] { return ScaleTo::create(0.1f, 1.0f); }, scaleX, {{3, 0.9f}, {6, 1.0f}}, 6},
      {"ScaleToSeparateX", nothing, [] { return ScaleTo::create(0.25f, 0.0f, 1.0f); }, scaleX,
       {{6, 0.6f}, {15, 0.0f}}, 15},
      {"ScaleToSeparateY", nothing, [] { return ScaleTo::create(0.25f, 0.0f, 1.0f); }, scaleY,
       {{6, 1.0f}, {15, 1.0f}}, 15},
      {"ScaleBy", [](Node& n) { n.setScale(2.0f); }, [] { return ScaleBy::create(0.5f, 0.5f); },
       scaleY, {{15, 1.5f}, {30, 1.0f}}, 30},
      {"RotateTo", nothing, [] { return RotateTo::create(1.0f, 90); }, rotation,
       {{30, 45}, {60, 90}}, 60},
      {"RotateByNegative", [](Node& n) { n.setRotation(10); },
       [] { return RotateBy::create(2.0f, -360); }, rotation, {{60, -170}, {120, -350}}, 120},
      {"FadeOut", nothing, [] { return FadeOut::create(1.0f); }, opacity, {{20, 170}, {60, 0}}, 60},
      {"FadeIn", [](Node& n) { n.setOpacity(0); }, [] { return FadeIn::create(0.5f); }, opacity,
       {{10, 85}, {30, 255}}, 30},
      {"FadeTo", [](Node& n) { n.setOpacity(200); }, [] { return FadeTo::create(1.0f, 100); },
       opacity, {{30, 150}, {60, 100}}, 60},
      {"TintTo", nothing, [] { return TintTo::create(0.5f, {128, 128, 128}); }, red,
       {{10, 213}, {30, 128}}, 30},
      {"TintByDown", [](Node& n) { n.setColor({150, 150, 150}); },
       [] { return TintBy::create(0.5f, -100, 0, 50); }, red, {{15, 100}, {30, 50}}, 30},
      {"TintByClampsAt255", [](Node& n) { n.setColor({150, 150, 150}); },
       [] { return TintBy::create(0.5f, 0, 0, 200); }, blue, {{30, 255}}, 30},
      // Two blinks in a second: hidden for the first quarter second of each half.
      {"Blink", nothing, [] { return Blink::create(1.0f, 2); }, visible,
       {{6, 0}, {20, 1}, {33, 0}, {50, 1}, {60, 1}}, 60},
      {"DelayTime", [](Node& n) { n.setPosition(7, 7); }, [] { return DelayTime::create(0.5f); },
       posX, {{15, 7}, {30, 7}}, 30},
      {"Hide", nothing, [] { return Hide::create(); }, visible, {{1, 0}}, 1},
      {"Show", [](Node& n) { n.setVisible(false); }, [] { return Show::create(); }, visible,
       {{1, 1}}, 1},
      {"EaseSineOut", nothing,
       [] { return EaseAction::create(Easing::SineOut, MoveTo::create(0.5f, {100, 0})); }, posX,
       {{15, 100 * kSqrtHalf}, {30, 100}}, 30},
      {"EaseExponentialOut", nothing,
       [] { return EaseAction::create(Easing::ExponentialOut, MoveBy::create(3.0f, {0, 690})); },
       posY, {{90, 690 * 0.96875f}, {180, 690}}, 180},
      {"EaseBounceOut", [](Node& n) { n.setPosition(0, 50); },
       [] { return EaseAction::create(Easing::BounceOut, MoveBy::create(0.5f, {0, -50})); },
       posY, {{15, 50 - 50 * 0.765625f}, {30, 0}}, 30},
      // Ten turns of 2 s each: the angle is not wrapped.
      {"RepeatRotateBy", nothing, [] { return Repeat::create(RotateBy::create(2.0f, 360), 10); },
       rotation, {{60, 180}, {120, 360}, {1200, 3600}}, 1200},
  };
}

class ActionStepTest : public ActionTestFixture {};

// Plays each case twice: the first node is read at the checkpoints, and the second shows the frame
// on which the action ends. Every case gets fresh nodes, so no position or colour carries over
// from the one before.
TEST_F(ActionStepTest, EachActionLandsOnItsValuesFrameByFrame) {
  for (const StepCase& c : stepCases()) {
    SCOPED_TRACE(c.name);
    auto node = addNode();
    c.setUp(*node);
    node->runAction(c.make());
    int frame = 0;
    for (size_t i = 0; i < c.checkpoints.size(); ++i) {
      const Checkpoint& point = c.checkpoints[i];
      // Checkpoints count from the start, so only the difference is stepped, for example 29 - 15 =
      // 14 frames. This is why they must be listed in ascending order.
      step(point.frame - frame);
      frame = point.frame;
      SCOPED_TRACE("frame " + std::to_string(frame));
      if (i + 1 == c.checkpoints.size()) {
        // No tolerance at the end: the action has to set its exact final value, not whatever the
        // rounded steps add up to.
        EXPECT_EQ(c.read(*node), point.value);
      } else {
        // The tolerance grows with the value but never falls below 0.001: an expected 0.9 allows
        // 0.001 and an expected -170 allows 0.17.
        EXPECT_NEAR(c.read(*node), point.value, 1e-3f * std::max(1.0f, std::fabs(point.value)));
      }
    }
    // Still running one frame before its end, gone on the frame its duration ends.
    auto again = addNode();
    c.setUp(*again);
    again->runAction(c.make());
    // For a case with finishFrame 1 this steps nothing, so the action is counted before it has run
    // at all.
    step(c.finishFrame - 1);
    EXPECT_EQ(again->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(again->getNumberOfRunningActions(), 0u);
    // Nothing moves after the end.
    float ended = c.read(*again);
    // Steps past the end, so an action that kept changing the node after its last frame would show
    // up here.
    step(10);
    EXPECT_EQ(c.read(*again), ended);
  }
}

TEST(EasingTest, CurvesAtKnownPoints) {
  struct Point {
    Easing easing;
    float t;
    float expected;
  };
  // The values follow from the curves' formulas: SineOut at a third is the sine of 30 degrees,
  // 0.5, and ExponentialOut at 0.1 is 1 - 2^-1 = 0.5. ExponentialInOut is symmetric around its
  // middle, so 0.015625 at a quarter pairs with 0.984375 at three quarters. BounceOut starts as
  // the parabola 7.5625 * t * t, which gives 0.3025 at 0.2.
  const Point points[] = {
      {Easing::Linear, 0.25f, 0.25f},
      {Easing::SineOut, 0.5f, 0.70710678f},
      {Easing::SineOut, 1.0f / 3.0f, 0.5f},
      {Easing::ExponentialOut, 0.5f, 0.96875f},
      {Easing::ExponentialOut, 0.1f, 0.5f},
      {Easing::ExponentialInOut, 0.25f, 0.015625f},
      {Easing::ExponentialInOut, 0.5f, 0.5f},
      {Easing::ExponentialInOut, 0.75f, 0.984375f},
      {Easing::BounceOut, 1.0f / 2.75f, 1.0f},  // the first touch of the end value
      {Easing::BounceOut, 0.5f, 0.765625f},
      {Easing::BounceOut, 0.2f, 0.3025f},
  };
  for (const Point& p : points) {
    EXPECT_NEAR(ease(p.easing, p.t), p.expected, 1e-5f) << int(p.easing) << " at " << p.t;
  }
}

// The ends are compared exactly, because an eased action can land on its exact end value only if
// the curve returns exactly 1 there.
TEST(EasingTest, EveryCurveStartsAtZeroEndsExactlyAtOneAndClamps) {
  for (Easing e : {Easing::Linear, Easing::SineOut, Easing::ExponentialOut,
                   Easing::ExponentialInOut, Easing::BounceOut}) {
    SCOPED_TRACE(int(e));
    EXPECT_EQ(ease(e, 0.0f), 0.0f);
    EXPECT_EQ(ease(e, 1.0f), 1.0f);
    EXPECT_EQ(ease(e, -0.5f), 0.0f);
    EXPECT_EQ(ease(e, 1.5f), 1.0f);
    // Comparisons with NaN are false, so a plain range check could let it through and pass it on
    // to the node; it has to count as the start instead.
    EXPECT_EQ(ease(e, std::nanf("")), 0.0f);
    // Zero is the curve's value at the start, already checked above, so the first sample at 0.01
    // has something to compare with.
    float previous = 0;
    for (int i = 1; i <= 100; ++i) {
      float value = ease(e, i / 100.0f);
      EXPECT_GE(value, 0.0f);
      EXPECT_LE(value, 1.0f);
      // BounceOut is left out because it falls back after touching the end value: it is 1 at
      // 1/2.75, about 0.364, but 0.765625 at 0.5. It must still stay between 0 and 1.
      if (e != Easing::BounceOut) {
        EXPECT_GE(value, previous) << "not monotonic at " << i;
      }
      previous = value;
    }
  }
}

}  // namespace
}  // namespace engine
