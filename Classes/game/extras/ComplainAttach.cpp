/*
 * Uses the child tag as the only record of the layer: looking it up makes repeated attaching give
 * back the same layer, and removal needs no pointer to it.
 */
#include "game/extras/ComplainAttach.h"

#include "dialogs/DialogTags.h"
#include "game/extras/ComplainLayer.h"

std::shared_ptr<ComplainLayer> AppendComplainLayer(engine::Node* parent) {
  if (parent == nullptr) return nullptr;
  if (auto existing = std::dynamic_pointer_cast<ComplainLayer>(
          parent->getChildByTag(dialog::kTagComplainLayer))) {
    return existing;
  }
  auto layer = ComplainLayer::create();
  if (!layer) return nullptr;
  parent->addChild(layer, 9999, dialog::kTagComplainLayer);
  return layer;
}

void RemoveComplainLayer(engine::Node* parent) {
  if (parent != nullptr) parent->removeChildByTag(dialog::kTagComplainLayer, true);
}
