/*
 * Limits the drawing of a node and its subtree to a rectangle, or to everything outside it, by
 * wrapping Node::visit() in pushClip() and popClip(). The rectangle is the stencil's content box
 * taken through the stencil's local transform and then this node's world transform. The stencil
 * itself is never visited, so it needs no parent.
 */
#include "engine/gfx/ClippingNode.h"

#include "engine/gfx/RenderTarget.h"

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create(std::shared_ptr<Node> stencil) {
  auto node = std::make_shared<ClippingNode>();
  node->setStencil(std::move(stencil));
  return node;
}

Rect ClippingNode::getStencilWorldBox() const {
  if (!stencil_) return Rect();
  const Size& s = stencil_->getContentSize();
  return (getWorldTransform() * stencil_->getLocalTransform()).apply(Rect(0, 0, s.width, s.height));
}

void ClippingNode::visit(RenderTarget& target, const DrawState& parent) {
  if (!isVisible()) return;
  if (!stencil_) {
    // Nothing to show through, unless inverted (then nothing is cut away).
    if (inverted_) Node::visit(target, parent);
    return;
  }
  // Built from the state passed to visit(), whereas getStencilWorldBox() starts from the node's
  // own world transform.
  const AffineTransform world = parent.world * getLocalTransform();
  const Size& s = stencil_->getContentSize();
  const Rect box = (world * stencil_->getLocalTransform()).apply(Rect(0, 0, s.width, s.height));
  if (!inverted_) {
    target.pushClip(box);
    Node::visit(target, parent);
    target.popClip();
    return;
  }
  // Outside the box: four bands around it, each drawn once.
  const float far = 1e5f;
  // For a box from x 100 to 300, left ends at 100, right starts at 300, and below and above span
  // only 100 to 300. Overlapping bands would blend translucent content twice.
  const Rect bands[4] = {
      Rect::fromCorners(Vec2(-far, -far), Vec2(box.getMinX(), far)),                     // left
      Rect::fromCorners(Vec2(box.getMaxX(), -far), Vec2(far, far)),                      // right
      Rect::fromCorners(Vec2(box.getMinX(), -far), Vec2(box.getMaxX(), box.getMinY())),  // below
      Rect::fromCorners(Vec2(box.getMinX(), box.getMaxY()), Vec2(box.getMaxX(), far)),   // above
  };
  for (const Rect& band : bands) {
    target.pushClip(band);
    // Inverted, the whole subtree is visited four times per frame, so a child's visit() or draw()
    // must not advance any state.
    Node::visit(target, parent);
    target.popClip();
  }
}

}  // namespace engine
