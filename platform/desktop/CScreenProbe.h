// What the player sees now: which scene runs (start, lobby, table), whether it is built
// (its layout root is there) or still a stand-in, and which named controls a touch would
// reach. The autoplay, the screenshots and the start-up timer read the screen through it.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CAutoPlayDecider.h"
#include "engine/gfx/Node.h"
#include "engine/ui/Widget.h"

class GameScene;

struct ScreenInfo {
  AutoScreen screen = AutoScreen::Unknown;
  // The scene's layout root is present (false for a stand-in scene).
  bool built = false;
  const engine::Node* root = nullptr;  // the scene the player sees
  GameScene* table = nullptr;          // the table's layer, for the table screen
};

class CScreenProbe {
 public:
  // The scene the player sees: the running scene, or the one a transition brings in.
  static ScreenInfo Probe();
  // The scene the director drew in its last frame (no transition's incoming scene).
  static ScreenInfo ProbeDrawn();

  // The layout root a built scene of this kind has ("panel_start", ...); empty otherwise.
  static std::string RootName(AutoScreen screen);
  // A short name for messages and file names: "start", "lobby", "table".
  static std::string ScreenName(AutoScreen screen);

  // The named controls among `names` that a touch would reach now: present below
  // `scope`, touch enabled, enabled and shown with all their ancestors, and with their
  // centre inside every clipping ancestor (not on another page of a page view).
  static std::set<std::string> Touchable(const engine::Node* scope,
                                         const std::vector<std::string>& names);
  // Every widget named `name` below `scope`, in drawing order.
  static std::vector<std::shared_ptr<engine::ui::Widget>> FindAll(const engine::Node* scope,
                                                                  const std::string& name);
  // Whether a touch at the widget's centre would reach it (see Touchable).
  static bool Reachable(const engine::ui::Widget& widget);
};
