/*
 * Keeps at most one notice per tag under a parent. Both dialogs share the two helpers below and
 * differ only in screen name, tag and kind, so the tagged child is the only record that a dialog
 * is open.
 */
#include "dialogs/AccountDialogAttach.h"

#include "engine/gfx/SceneNode.h"
#include "dialogs/CUnavailableLayer.h"
#include "dialogs/DialogTags.h"

namespace {

void AttachUnavailable(engine::Node* parent, const char* screen, int tag, int kind) {
  // A null parent means the running scene here, but Remove does nothing for null, so closing needs
  // the scene itself.
  if (!parent) parent = engine::SceneNode::getRunning().get();
  if (!parent || parent->getChildByTag(tag)) return;
  if (auto layer = CUnavailableLayer::create(screen, kind)) {
    parent->addChild(layer, dialog::kZDialog, tag);
  }
}

void Remove(engine::Node* parent, int tag) {
  if (parent && parent->getChildByTag(tag)) parent->removeChildByTag(tag, true);
}

}  // namespace

void AppendBindPhoneLayer(engine::Node* parent) {
  AttachUnavailable(parent, "CBindPhoneLayer", dialog::kTagBindPhoneLayer, 0);
}
void RemoveBindPhoneLayer(engine::Node* parent) { Remove(parent, dialog::kTagBindPhoneLayer); }
void AppendRegisterLayer(engine::Node* parent, int mode) {
  AttachUnavailable(parent, "CRegisterLayer", dialog::kTagRegisterLayer, mode);
}
void RemoveRegisterLayer(engine::Node* parent) { Remove(parent, dialog::kTagRegisterLayer); }
