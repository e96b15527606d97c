/*
 * Each Append function describes its screen as a name, a tag and optional settings and hands it to
 * Attach, which settles the parent, checks the tag and adds a notice layer. No record of open
 * screens is kept here: the tag on the parent's children is the only sign that one is up, and
 * Remove and Shows look there too. Callers must therefore use the same parent to open, test and
 * close a screen.
 */
#include "dialogs/DialogAttach.h"

#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "dialogs/DialogTags.h"

namespace {

// A brace list that stops after the tag gets z-order 9999 and the fall-back to the running scene.
struct Screen {
  const char* name;
  int tag;
  int z = dialog::kZDialog;
  bool needsParent = false;  // no fall-back to the running scene
};

UnavailablePtr Attach(engine::Node* parent, const Screen& screen, int kind = 0,
                      const std::string& text = "") {
  if (!parent && !screen.needsParent) parent = engine::SceneNode::getRunning().get();
  if (!parent) {
    engine::log("Append %s: no parent", screen.name);
    return nullptr;
  }
  // The caller gets null here, not the layer already up, so a null result does not prove that the
  // screen is absent.
  if (parent->getChildByTag(screen.tag)) return nullptr;  // already shown
  auto layer = CUnavailableLayer::create(screen.name, kind, text);
  if (!layer) return nullptr;
  parent->addChild(layer, screen.z, screen.tag);
  return layer;
}

// Does nothing when the tag is not there, so closing twice is harmless. There is no fall-back to
// the running scene: a screen attached with an empty parent is closed by passing that scene.
void Remove(engine::Node* parent, int tag) {
  if (parent && parent->getChildByTag(tag)) parent->removeChildByTag(tag, true);
}

// Whether the parent (the running scene when empty) has a child with `tag`.
bool Shows(engine::Node* parent, int tag) {
  if (!parent) parent = engine::SceneNode::getRunning().get();
  return parent && parent->getChildByTag(tag);
}

}  // namespace

UnavailablePtr AppendRechargeLayer(engine::Node* parent) {
  return Attach(parent, {"RechargeTipsLayer", dialog::kTagRechargeTipsLayer});
}
UnavailablePtr AppendPhysicalLayer(engine::Node* parent, const std::string& text) {
  // With the last field true, an empty parent is logged and gives null. At z 8888 the dialog lies
  // below ordinary ones (9999) on the same parent.
  return Attach(parent,
                {"CExchangePhysicalLayer", dialog::kTagPhysicalLayer, dialog::kZExchangeDialog, true},
                0, text);
}
void RemovePhysicalLayer(engine::Node* parent) { Remove(parent, dialog::kTagPhysicalLayer); }
UnavailablePtr AppendExchangeMyInfoLayer(engine::Node* parent, int kind, const std::string& text) {
  return Attach(parent,
                {"CExchangeMyInfoLayer", dialog::kTagExchangeMyInfoLayer, dialog::kZExchangeDialog,
                 true},
                kind, text);
}
void RemoveExchangeMyInfoLayer(engine::Node* parent) {
  Remove(parent, dialog::kTagExchangeMyInfoLayer);
}
UnavailablePtr AppendExchangeChooseLayer(engine::Node* parent, int kind) {
  return Attach(parent, {"CExchangeChooseLayer", dialog::kTagExchangeChooseLayer}, kind);
}
void RemoveExchangeChooseLayer(engine::Node* parent) {
  Remove(parent, dialog::kTagExchangeChooseLayer);
}
UnavailablePtr AppendGetScoreLayer(engine::Node* parent) {
  return Attach(parent, {"CGetScoreLayer", dialog::kTagGetScoreLayer});
}
void RemoveGetScoreLayer(engine::Node* parent) { Remove(parent, dialog::kTagGetScoreLayer); }
UnavailablePtr AppendActiveTipsLayer(engine::Node* parent, int kind) {
  // This check and the one in AppendLuckyLayer keep the two screens from being up together, but
  // only on the same parent, since Shows looks at direct children of one node.
  if (kind == 0 || Shows(parent, dialog::kTagLuckyLayer)) return nullptr;
  return Attach(parent, {"ActiveTipsLayer", dialog::kTagActiveTipsLayer}, kind);
}
UnavailablePtr AppendLuckyLayer(engine::Node* parent) {
  if (Shows(parent, dialog::kTagActiveTipsLayer)) return nullptr;
  return Attach(parent, {"CLuckyCardAndVIPLayer", dialog::kTagLuckyLayer});
}
UnavailablePtr AppendShareLayer(engine::Node* parent) {
  return Attach(parent, {"CShareLayer", dialog::kTagShareLayer});
}
UnavailablePtr AppendShareRankLayer(engine::Node* parent) {
  return Attach(parent, {"CShareRankLayer", dialog::kTagShareRankLayer});
}
UnavailablePtr AppendPackageLayer(engine::Node* parent) {
  return Attach(parent, {"CPackageLayer", dialog::kTagPackageLayer});
}
UnavailablePtr AppendPrizeResultLayer(engine::Node* parent) {
  return Attach(parent, {"PrizeResultLayer", dialog::kTagPrizeResultLayer});
}
UnavailablePtr AppendMoreGame(engine::Node* parent) {
  return Attach(parent, {"CMoreGameLayer", dialog::kTagMoreGameLayer});
}
UnavailablePtr AppendSpringActive(engine::Node* parent) {
  return Attach(parent, {"SpringActiveScene", dialog::kTagSpringActive});
}
UnavailablePtr AppendVipRenewalLayer(engine::Node* parent) {
  return Attach(parent, {"VipRenewalLayer", dialog::kTagVipRenewalLayer});
}
UnavailablePtr AppendShenFuTongLayer(engine::Node* parent) {
  return Attach(parent, {"ShenFuTongLayer", dialog::kTagShenFuTongLayer});
}
UnavailablePtr AppendFirstPayLayer(engine::Node* parent) {
  return Attach(parent, {"FirstPayLayer", dialog::kTagFirstPayLayer});
}
void AppendDebugServerLayer(engine::Node*, bool) {}
