/*
 * Puts the phone-binding dialog on a node and takes it off again, finding it by its tag so that
 * callers need not keep a pointer.
 */
#include "lobby/BindPhoneAttach.h"

#include "dialogs/DialogTags.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "lobby/CBindPhoneLayer.h"

void AppendBindPhoneLayer(engine::Node* parent) {
  if (!parent) parent = engine::SceneNode::getRunning().get();
  if (!parent) {
    engine::log("AppendBindPhoneLayer: no parent and no running scene");
    return;
  }
  if (parent->getChildByTag(dialog::kTagBindPhoneLayer)) return;
  // create() returns null when the layout cannot be set up; nothing is attached then.
  if (auto layer = CBindPhoneLayer::create()) {
    parent->addChild(layer, dialog::kZDialog, dialog::kTagBindPhoneLayer);
  }
}

void RemoveBindPhoneLayer(engine::Node* parent) {
  if (parent && parent->getChildByTag(dialog::kTagBindPhoneLayer)) {
    parent->removeChildByTag(dialog::kTagBindPhoneLayer, true);
  }
}
