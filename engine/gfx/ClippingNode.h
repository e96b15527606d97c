// ClippingNode: draws its children only inside its stencil's box (or, inverted, only
// outside it). The stencil is a node that is not drawn; its content box, placed by its
// own transform in the clipping node's space, is the clip. A picture's transparent parts
// do not cut holes: the box is the clip.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static std::shared_ptr<ClippingNode> create(std::shared_ptr<Node> stencil = nullptr);

  void setStencil(std::shared_ptr<Node> stencil) { stencil_ = std::move(stencil); }
  const std::shared_ptr<Node>& getStencil() const { return stencil_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }

  // The stencil's box in design space (empty without a stencil).
  Rect getStencilWorldBox() const;

  void visit(RenderTarget& target, const DrawState& parent) override;

 private:
  std::shared_ptr<Node> stencil_;
  bool inverted_ = false;
};

}  // namespace engine
