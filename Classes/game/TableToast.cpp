#include "game/TableToast.h"

#include "base/Utils.h"
#include "engine/gfx/SceneNode.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"

namespace {

// The toast's middle at the table: on the tip line, clear above the own clock.
constexpr float kToastCentreY = 390.0f;
// The toast's text strip (a widget of its layout).
const char* const kToastStrip = "PanelExit1";

engine::Node* FindNode(engine::Node* node, const std::string& name) {
  if (node->getName() == name) return node;
  for (const auto& child : node->getChildren()) {
    if (engine::Node* found = FindNode(child.get(), name)) return found;
  }
  return nullptr;
}

}  // namespace

void ShowTableToast(const std::string& text, bool tapToClose) {
  MessageBox(text, nullptr, tapToClose);
  auto scene = engine::SceneNode::getRunning();
  auto toast = scene ? scene->getChildByTag(dialog::kTagMessageLayer) : nullptr;
  engine::Node* strip = toast ? FindNode(toast.get(), kToastStrip) : nullptr;
  if (strip == nullptr) return;
  // Only the strip moves: the toast's tint still covers the whole window.
  const float up = kToastCentreY - strip->getWorldBoundingBox().getMidY();
  strip->setPosition(strip->getPosition() + engine::Vec2{0, up});
}

void ShowTableToastGBK(const std::string& text) {
  std::string utf8 = text;
  GBKToUTF8(utf8);
  ShowTableToast(utf8);
}
