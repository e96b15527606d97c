/*
 * Stores one wheel factory for the whole program and calls it when a parent without a wheel asks
 * for one.
 */
#include "dialogs/TurnTableAttach.h"

#include <utility>

#include "dialogs/DialogTags.h"
#include "engine/core/Log.h"

namespace {

TurnTableFactory& Factory() {
  // A local static is built on first use, so a factory can be installed even during static
  // initialisation.
  static TurnTableFactory factory;
  return factory;
}

}  // namespace

void SetTurnTableFactory(TurnTableFactory factory) { Factory() = std::move(factory); }

std::shared_ptr<engine::Node> AppendTurnTableLayer(engine::Node* parent) {
  if (parent == nullptr || parent->getChildByTag(dialog::kTagTurnTableLayer)) return nullptr;
  if (!Factory()) {
    engine::log("AppendTurnTableLayer: no wheel installed");
    return nullptr;
  }
  auto layer = Factory()();
  if (layer) parent->addChild(layer, dialog::kZDialog, dialog::kTagTurnTableLayer);
  return layer;
}
