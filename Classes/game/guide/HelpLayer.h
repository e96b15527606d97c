// HelpLayer: the novice guide's overlay. It darkens the screen except for a hole around
// the nodes the player must touch next, points at them with an animated finger and shows
// a short help text. When the player makes the expected gesture there (a tap inside the
// frame, or a sweep over every highlighted node), it posts the step's notification once
// and the screen that showed the step acts on it.
//
// Unlike a plain guide overlay that claims every touch for as long as it lives, this one
// claims touches only while it is shown, so an earlier, hidden overlay of the same scene
// never swallows the touch meant for the current step. The hole is measured in screen
// space (each node's own box taken through its parents), so a card inside the hand view
// or a button inside a panel is framed where it is drawn.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <vector>

#include "base/CNotification.h"
#include "dialogs/ModalLayer.h"
#include "engine/gfx/Geometry.h"

namespace engine {
class ClippingNode;
class Label;
class NineSliceSprite;
class Sprite;
}  // namespace engine

class HelpLayer : public ModalLayer, public CNotifyMonitor {
 public:
  static constexpr int kTag = 14;
  static constexpr size_t kMaxNodes = 64;
  static constexpr int kNoStep = -1;
  enum Mode { kTap = 0, kSweepVertical = 1, kSweepHorizontal = 2 };

  static std::shared_ptr<HelpLayer> create();

  void Notify(CNotification*) override {}

  // The nodes to frame. Null nodes and nodes past the 64th are ignored. The overlay does
  // not keep them alive: a node removed meanwhile (a card played) is left out.
  void AddNode(engine::Node* node);
  void RemoveNode(engine::Node* node);
  void ClearNode();
  // The highlighted nodes that still exist.
  std::vector<engine::Node*> nodes() const;

  // Shows the step (nothing without a highlighted node).
  void ShowHelp(int mode, int step, int tip);
  // Hides everything and forgets the nodes; the current step stays as it is.
  void HideHelp();
  // Places and fills the bubble of the current step.
  void setTipText(int tip);

  int currentStep() const { return step_; }
  int mode() const { return mode_; }
  bool isShowing() const { return isVisible(); }
  // The framed box in screen space (empty before the first step).
  const engine::Rect& frameBox() const { return box_; }

  bool onTouchBegan(const engine::ui::Touch& touch) override;
  void onTouchMoved(const engine::ui::Touch& touch) override;
  void onTouchEnded(const engine::ui::Touch& touch) override;

 private:
  bool build();
  void measure(engine::Vec2& centre, engine::Rect& box) const;
  void animate(const engine::Vec2& centre);
  void answer();

  std::vector<std::weak_ptr<engine::Node>> nodes_;
  std::vector<bool> swept_;
  int step_ = kNoStep;
  int mode_ = kTap;
  engine::Rect box_;

  std::shared_ptr<engine::ClippingNode> cover_;
  std::shared_ptr<engine::Sprite> hole_;
  std::shared_ptr<engine::NineSliceSprite> frame_;
  std::shared_ptr<engine::Sprite> circle_;
  std::shared_ptr<engine::Sprite> finger_;
  std::shared_ptr<engine::Sprite> helpBubble_;
  std::shared_ptr<engine::Label> helpText_;
  std::shared_ptr<engine::Sprite> talkBubble_;
  std::shared_ptr<engine::Label> talkText_;
};
