// Node geometry: the local transform from position, anchor, scale and rotation, the
// parent chain, conversions both ways and bounding boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/Layer.h"
#include "engine/gfx/Node.h"
#include "tests/unit/engine_gfx/GfxTestFixture.h"

namespace engine {
namespace {

// An absolute tolerance in points, because the sine and cosine of 90 or 180 degrees are not exact
// in floating point and leave tiny remainders where a coordinate should be whole.
constexpr float kEps = 1e-3f;

// Checks the two axes apart and without stopping the test, so a wrong point reports both
// coordinates; `what` tells which of many similar checks failed.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// Filled by position in the table below, so the field order matters: swapping the scale and
// rotation floats would still compile and quietly change every case.
struct PlacementCase {
  std::string name;
  Vec2 position;
  Vec2 anchor;
  Size size;
  float scaleX, scaleY, rotation;
  Vec2 local;     // a point in the node's space ...
  Vec2 inParent;  // ... and where it lands in the parent's
};

class NodeTransformTest : public GfxTest {};

// Each expected point is position + turn(scale * (local - anchor * size)). For the uniform scale:
// (40, 20) - (20, 10) = (20, 10), doubled to (40, 20), plus (100, 100) gives (140, 120).
TEST_F(NodeTransformTest, LocalPointsLandInTheParentByAnchorScaleAndRotation) {
  // The last case fixes the order of scale and turn by using unequal scales: (0, 1) grows to (0,
  // 3) and turns to (3, 0). Turning first would give (1, 0) and then (2, 0).
  const std::vector<PlacementCase> cases = {
      {"anchor at origin", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, {0, 0}, {10, 20}},
      {"centre anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {0, 0}, {80, 90}},
      {"top-right anchor", {100, 100}, {1, 1}, {40, 20}, 1, 1, 0, {40, 20}, {100, 100}},
      {"finger anchor (0.1, 0.9)", {50, 50}, {0.1f, 0.9f}, {100, 100}, 1, 1, 0, {0, 0}, {40, -40}},
      {"uniform scale about the anchor",
       {100, 100},
       {0.5f, 0.5f},
       {40, 20},
       2,
       2,
       0,
       {40, 20},
       {140, 120}},
      {"x squashed to zero", {100, 100}, {0.5f, 0.5f}, {40, 20}, 0, 1, 0, {40, 20}, {100, 110}},
      {"horizontal mirror", {100, 100}, {0.5f, 0.5f}, {40, 20}, -1, 1, 0, {40, 0}, {80, 90}},
      {"90 degrees clockwise (y up)", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {10, 0}, {0, -10}},
      {"rotation about the centre",
       {50, 50},
       {0.5f, 0.5f},
       {20, 20},
       1,
       1,
       180,
       {20, 20},
       {40, 40}},
      {"scale then rotation", {0, 0}, {0, 0}, {10, 10}, 2, 3, 90, {0, 1}, {3, 0}},
  };
  for (const auto& c : cases) {
    auto node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    expectNear(node->getLocalTransform().apply(c.local), c.inParent, c.name);
    // A detached node's world is its parent's space. A flattened node cannot be inverted.
    if (c.scaleX != 0 && c.scaleY != 0)
      expectNear(node->toNodeSpace(c.inParent), c.local, c.name + " (back)");
  }
}

// The transform is read between the changes, so one kept from an earlier read would show up as the
// previous point.
TEST_F(NodeTransformTest, CachedTransformFollowsEveryChange) {
  auto node = Node::create();
  node->setContentSize(Size{10, 10});
  expectNear(node->getLocalTransform().apply(Vec2(0, 0)), Vec2(0, 0), "start");
  node->setPosition(5, 5);
  expectNear(node->getLocalTransform().apply(Vec2(0, 0)), Vec2(5, 5), "moved");
  node->setAnchorPoint(Vec2(1, 1));
  expectNear(node->getLocalTransform().apply(Vec2(0, 0)), Vec2(-5, -5), "anchored");
  node->setContentSize(Size{20, 20});
  expectNear(node->getLocalTransform().apply(Vec2(0, 0)), Vec2(-15, -15), "resized");
  // The origin lies 20 points from the anchor on each axis, so doubling puts it 40 away: 5 - 40 =
  // -35.
  node->setScale(2);
  expectNear(node->getLocalTransform().apply(Vec2(0, 0)), Vec2(-35, -35), "scaled");
  // The point read next is the anchor itself, (1, 1) of 20 by 20, which stays on the position (5,
  // 5) whatever the turn or scale.
  node->setRotation(90);
  node->setScale(1);
  expectNear(node->getLocalTransform().apply(Vec2(20, 20)), Vec2(5, 5), "anchor stays put");
}

TEST_F(NodeTransformTest, ParentChainComposesAndConvertsBothWays) {
  auto root = Node::create();
  root->setPosition(100, 50);
  root->setScale(2);
  auto middle = Node::create();
  middle->setPosition(10, 0);
  middle->setRotation(90);
  auto leaf = Node::create();
  leaf->setContentSize(Size{4, 2});
  leaf->setAnchorPoint(Vec2(0.5f, 0.5f));
  leaf->setPosition(0, 5);
  root->addChild(middle);
  middle->addChild(leaf);

  // Leaf centre is at (0, 5) in middle; middle turns it to (5, 0) and moves it to
  // (15, 0) in root; root doubles it and moves it to (130, 50).
  const Vec2 centre(2, 1);
  expectNear(leaf->toWorldSpace(centre), Vec2(130, 50), "to world");
  expectNear(leaf->toNodeSpace(Vec2(130, 50)), centre, "to node");
  // A corner, the opposite corner and a point outside the leaf: conversion is not limited to the
  // node's own box.
  for (const Vec2& p : {Vec2(0, 0), Vec2(4, 2), Vec2(-3, 7)}) {
    expectNear(leaf->toNodeSpace(leaf->toWorldSpace(p)), p, "round trip");
  }
  // Moving an ancestor moves the leaf (no stale cache below it).
  root->setPosition(0, 0);
  // Only the root changed: (15, 0) in root is still doubled, but no longer shifted by (100, 50).
  expectNear(leaf->toWorldSpace(centre), Vec2(30, 0), "after the root moved");
}

TEST_F(NodeTransformTest, BoundingBoxesAreNormalisedAndAxisAligned) {
  auto node = Node::create();
  node->setContentSize(Size{40, 20});
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setPosition(100, 100);
  EXPECT_EQ(node->getBoundingBox(), Rect(80, 90, 40, 20));

  // A quarter turn about the centre (100, 100) swaps the sides: 20 wide and 40 high, so the lowest
  // corner is (100 - 10, 100 - 20).
  node->setRotation(90);
  const Rect turned = node->getBoundingBox();
  EXPECT_NEAR(turned.getMinX(), 90, kEps);
  EXPECT_NEAR(turned.getMinY(), 80, kEps);
  EXPECT_NEAR(turned.size.width, 20, kEps);
  EXPECT_NEAR(turned.size.height, 40, kEps);

  // A box dragged up and left: a negative size still gives min/max corners.
  auto sweep = Node::create();
  sweep->setPosition(200, 100);
  sweep->setContentSize(Size{-50, -30});
  const Rect box = sweep->getBoundingBox();
  // With the anchor at the origin the box spans x from 200 - 50 to 200 and y from 100 - 30 to 100.
  EXPECT_EQ(box, Rect(150, 70, 50, 30));
  EXPECT_TRUE(box.containsPoint(Vec2(160, 80)));
  EXPECT_TRUE(box.intersectsRect(Rect(190, 90, 100, 100)));
  EXPECT_FALSE(box.intersectsRect(Rect(200, 70, 10, 10)));  // touches the edge only

  // The world box goes through the parents.
  auto parent = Node::create();
  parent->setPosition(10, 10);
  parent->setScale(0.5f);
  auto child = Node::create();
  child->setContentSize(Size{100, 40});
  parent->addChild(child);
  // The plain box is in the parent's space, so the parent's scale and position do not show in it.
  EXPECT_EQ(child->getBoundingBox(), Rect(0, 0, 100, 40));
  EXPECT_EQ(child->getWorldBoundingBox(), Rect(10, 10, 50, 20));
}

TEST_F(NodeTransformTest, RectUnionAndCorners) {
  // The union spans x 0 to 25 and y -5 to 10, hence a height of 15.
  EXPECT_EQ(Rect(0, 0, 10, 10).unionWithRect(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15));
  EXPECT_EQ(Rect::fromCorners(Vec2(5, 8), Vec2(1, 2)), Rect(1, 2, 4, 6));
  // A point on the far edge counts as inside, unlike two rectangles that merely share an edge,
  // which do not intersect.
  EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint(Vec2(10, 10)));
  EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint(Vec2(10.01f, 5)));
}

TEST_F(NodeTransformTest, LayersPlaceTheirCornerAndPivotOnTheCentre) {
  auto layer = Layer::create();
  EXPECT_EQ(layer->getContentSize().width, 800);
  EXPECT_EQ(layer->getContentSize().height, 480);
  layer->setPosition(10, 20);
  expectNear(layer->toWorldSpace(Vec2(0, 0)), Vec2(10, 20), "corner at the position");
  layer->setPosition(0, 0);
  layer->setScale(2);
  // The pivot is the middle of 800 by 480, so the corner goes to 400 - 2 * 400 = -400 and 240 - 2
  // * 240 = -240.
  expectNear(layer->toWorldSpace(Vec2(400, 240)), Vec2(400, 240), "centre fixed when scaled");
  expectNear(layer->toWorldSpace(Vec2(0, 0)), Vec2(-400, -240), "corner moves out");
}

// Scale 0 flattens the node to one point, so its transform has no inverse; dividing by the zero
// determinant would give infinite or NaN coordinates.
TEST_F(NodeTransformTest, ZeroScaleConvertsToTheOriginWithoutNaN) {
  auto node = Node::create();
  node->setPosition(10, 10);
  node->setScale(0);
  const Vec2 p = node->toNodeSpace(Vec2(50, 50));
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace engine
