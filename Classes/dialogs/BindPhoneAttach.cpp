/*
 * Opens and closes the phone-binding notice, with the tagged child of the parent as the only
 * record that it is open.
 */
#include "dialogs/BindPhoneAttach.h"

#include "engine/gfx/SceneNode.h"
#include "dialogs/CUnavailableLayer.h"
#include "dialogs/DialogTags.h"

void AppendBindPhoneLayer(engine::Node* parent) {
  if (!parent) parent = engine::SceneNode::getRunning().get();
  // While the tag is present a further call adds nothing.
  if (!parent || parent->getChildByTag(dialog::kTagBindPhoneLayer)) return;
  if (auto layer = CUnavailableLayer::create("CBindPhoneLayer")) {
    parent->addChild(layer, dialog::kZDialog, dialog::kTagBindPhoneLayer);
  }
}

void RemoveBindPhoneLayer(engine::Node* parent) {
  if (parent && parent->getChildByTag(dialog::kTagBindPhoneLayer)) {
    parent->removeChildByTag(dialog::kTagBindPhoneLayer, true);
  }
}
