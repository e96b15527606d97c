/*
 * Ties a node tree to the director's scene calls: render() brackets drawTree with beginFrame and
 * endFrame on the current target.
 */
#include "engine/gfx/SceneNode.h"

#include "engine/gfx/RenderTarget.h"

namespace engine {

std::shared_ptr<SceneNode> SceneNode::create() { return std::make_shared<SceneNode>(); }

SceneNode::SceneNode() {
  setContentSize(Director::getInstance()->getWinSize());
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setAnchorIsPivotOnly(true);
}

std::shared_ptr<SceneNode> SceneNode::getRunning() {
  // A running scene of another type makes the cast give null, as does no scene.
  auto scene = std::dynamic_pointer_cast<SceneNode>(Director::getInstance()->getRunningScene());
  return scene ? scene->getTargetScene() : nullptr;
}

std::shared_ptr<SceneNode> SceneNode::getTargetScene() {
  // shared_from_this needs a shared_ptr owner, so a scene is made with create(), not on the stack.
  return std::static_pointer_cast<SceneNode>(shared_from_this());
}

void SceneNode::onEnter() {
  if (isRunning()) return;
  Node::onEnter();
}

void SceneNode::onEnterTransitionDidFinish() { Node::onEnterTransitionDidFinish(); }

void SceneNode::onExit() {
  if (!isRunning()) return;
  Node::onExit();
}

void SceneNode::drawTree(RenderTarget& target) { visit(target, DrawState{}); }

void SceneNode::render() {
  RenderTarget* target = RenderTarget::getCurrent();
  if (!target) return;
  target->beginFrame();
  drawTree(*target);
  target->endFrame();
}

}  // namespace engine
