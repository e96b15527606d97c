// LoadingLayer: the loading overlay. A dark shade with a looping animation; mode 1 adds
// the full loading panel ("loading.json"), any other mode (callers use 2) shows the
// spinner alone. While shown it swallows every touch (priority -128). It has no
// time-out: whoever attaches it removes it (RemoveLoadingLayer).
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/ColorLayer.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/TouchLayer.h"

namespace engine {
class Armature;
}

class LoadingLayer : public engine::ui::TouchLayer {
 public:
  static constexpr int kModeFullPanel = 1;
  static constexpr int kModeSpinner = 2;

  static std::shared_ptr<LoadingLayer> create();
  LoadingLayer();

  // Takes effect when the layer is built (its first entering).
  void setModel(int mode) { mode_ = mode; }
  int getModel() const { return mode_; }

  // The animation node: the armature, or the turning placeholder picture when the
  // animation files are missing.
  engine::Node* getAnimationNode() const { return animation_.get(); }
  engine::ui::TouchGroup* getTouchGroup() const { return group_.get(); }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  bool onTouchBegan(const engine::ui::Touch& touch) override;

 private:
  void build();

  int mode_ = kModeSpinner;
  bool built_ = false;
  std::shared_ptr<engine::ColorLayer> shade_;
  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::Node> animation_;
  engine::Armature* armature_ = nullptr;  // animation_ when it is an armature
};
