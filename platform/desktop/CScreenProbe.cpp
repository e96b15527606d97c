/*
 * Reads the scene tree afresh on each call and keeps no state of its own. Probe and ProbeDrawn
 * differ just in the scene they pick; both hand it to Describe, which recognises the screen by the
 * C++ type of a node near the top and then looks for that screen's layout root. FindAll gathers
 * widgets by name, and Touchable filters them through Reachable. The pointers in a ScreenInfo own
 * nothing, so a caller uses them while the scene lives and probes again next frame.
 */
#include "CScreenProbe.h"

#include "engine/core/Director.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "lobby/CLobbyScene.h"
#include "lobby/CStartScene.h"

namespace {

// The scene classes hold one layer each; a layer may sit a level or two down.
constexpr int kLayerDepth = 3;

// Writes `table` for a GameScene alone. A LazaScene also counts as the table screen but leaves the
// pointer as it was, so callers must expect AutoScreen::Table with a null table.
AutoScreen ScreenOfNode(const engine::Node& node, GameScene** table) {
  if (dynamic_cast<const CStartScene*>(&node) != nullptr) return AutoScreen::Start;
  if (dynamic_cast<const CLobbyScene*>(&node) != nullptr) return AutoScreen::Lobby;
  if (auto* game = dynamic_cast<const GameScene*>(&node)) {
    *table = const_cast<GameScene*>(game);
    return AutoScreen::Table;
  }
  if (dynamic_cast<const LazaScene*>(&node) != nullptr) return AutoScreen::Table;
  return AutoScreen::Unknown;
}

// Depth-first search in which the first recognised node wins. `depth` counts the levels still
// allowed below `node`: starting at 3, the scene itself, its children, grandchildren and
// great-grandchildren are tested, and nothing deeper.
AutoScreen FindScreen(const engine::Node& node, int depth, GameScene** table) {
  const AutoScreen own = ScreenOfNode(node, table);
  if (own != AutoScreen::Unknown || depth == 0) return own;
  for (const std::shared_ptr<engine::Node>& child : node.getChildren()) {
    const AutoScreen found = FindScreen(*child, depth - 1, table);
    if (found != AutoScreen::Unknown) return found;
  }
  return AutoScreen::Unknown;
}

ScreenInfo Describe(const engine::SceneNode* scene) {
  ScreenInfo info;
  // A null scene yields the defaults: Unknown, not built, no root.
  if (scene == nullptr) return info;
  info.root = scene;
  info.screen = FindScreen(*scene, kLayerDepth, &info.table);
  const std::string rootName = CScreenProbe::RootName(info.screen);
  // An unrecognised screen has an empty root name, so it is never reported as built.
  info.built = !rootName.empty() && engine::ui::findWidget(scene, rootName) != nullptr;
  return info;
}

void Collect(const engine::Node& node, const std::string& name,
             std::vector<std::shared_ptr<engine::ui::Widget>>& out) {
  for (const std::shared_ptr<engine::Node>& child : node.getChildren()) {
    // Inner parts (a button's title, a page view's page holder) are searched through but
    // never returned, as the engine's own lookup does.
    auto widget = std::dynamic_pointer_cast<engine::ui::Widget>(child);
    if (widget && !widget->isInnerPart() && widget->getName() == name) out.push_back(widget);
    // Descends into every child, also below a match or a node that is no widget, so nested widgets
    // of the same name are all returned, parent first. `node` itself is not tested.
    Collect(*child, name, out);
  }
}

}  // namespace

ScreenInfo CScreenProbe::Probe() {
  std::shared_ptr<engine::SceneNode> scene = engine::SceneNode::getRunning();
  if (!scene) {
    ScreenInfo info;
    std::shared_ptr<engine::Scene> core = engine::Director::getInstance()->getRunningScene();
    // The placeholder is not a SceneNode and is known by its scene name alone; root stays null and
    // built stays false.
    if (core && core->sceneName() == "PlaceholderStartScene") {
      info.screen = AutoScreen::PlaceholderStart;
    }
    return info;
  }
  return Describe(scene.get());
}

ScreenInfo CScreenProbe::ProbeDrawn() {
  std::shared_ptr<engine::Scene> running = engine::Director::getInstance()->getRunningScene();
  // With no running scene, or one that is no SceneNode, the cast gives null and Describe reports
  // Unknown. The placeholder is therefore not told apart here, as it is in Probe.
  return Describe(dynamic_cast<const engine::SceneNode*>(running.get()));
}

std::string CScreenProbe::RootName(AutoScreen screen) {
  switch (screen) {
    case AutoScreen::Start:
      return "panel_start";
    case AutoScreen::Lobby:
      return "panel_lobby";
    case AutoScreen::Table:
      return "panel_game";
    case AutoScreen::PlaceholderStart:
    case AutoScreen::Unknown:
      break;
  }
  return {};
}

std::string CScreenProbe::ScreenName(AutoScreen screen) {
  switch (screen) {
    case AutoScreen::Start:
      return "start";
    case AutoScreen::Lobby:
      return "lobby";
    case AutoScreen::Table:
      return "table";
    case AutoScreen::PlaceholderStart:
      return "placeholder start";
    case AutoScreen::Unknown:
      break;
  }
  return "no scene";
}

std::vector<std::shared_ptr<engine::ui::Widget>> CScreenProbe::FindAll(const engine::Node* scope,
                                                                       const std::string& name) {
  std::vector<std::shared_ptr<engine::ui::Widget>> found;
  if (scope != nullptr) Collect(*scope, name, found);
  return found;
}

bool CScreenProbe::Reachable(const engine::ui::Widget& widget) {
  if (!widget.isTouchable()) return false;
  const engine::Rect box = widget.getWorldBoundingBox();
  const engine::Vec2 centre(box.getMidX(), box.getMidY());
  const engine::Size screen = engine::Director::getInstance()->getWinSize();
  // The edges count as inside: on a screen 800 wide a centre at x = 800 passes and one at 801
  // fails.
  if (centre.x < 0 || centre.y < 0 || centre.x > screen.width || centre.y > screen.height) {
    return false;
  }
  return widget.hitTest(centre);
}

std::set<std::string> CScreenProbe::Touchable(const engine::Node* scope,
                                              const std::vector<std::string>& names) {
  std::set<std::string> out;
  for (const std::string& name : names) {
    for (const auto& widget : FindAll(scope, name)) {
      // One reachable widget is enough for a name, even when others of that name are hidden.
      if (Reachable(*widget)) {
        out.insert(name);
        break;
      }
    }
  }
  return out;
}
