// Armature: a node that shows a registered animation (ArmatureDataManager). Each layer of
// the movement shown is a child sprite placed by the layer's pose; getAnimation() plays
// the movements. The animation advances with the director while the armature is in the
// running scene, and stops advancing while it is not.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/Node.h"
#include "engine/gfx/actions/AnimationData.h"
#include "engine/gfx/actions/ArmatureAnimation.h"

namespace engine {

class Sprite;

class Armature : public Node {
 public:
  // An armature of the animation registered under `name`. For an unknown name (logged)
  // the armature is empty: it shows and plays nothing, so callers need no special case.
  static std::shared_ptr<Armature> create(const std::string& name);
  explicit Armature(std::shared_ptr<const AnimationData> data);

  ArmatureAnimation* getAnimation() { return &animation_; }
  // The animation's name ("" for an empty armature).
  const std::string& getArmatureName() const;

  void onEnter() override;
  void update(float dt) override;

  // Shows every layer of `movement` at `frameTime` (timeline frames). ArmatureAnimation
  // calls it; it changes no playing state.
  void showFrame(const AnimationMovement& movement, float frameTime);
  // The sprite of layer `index` of the movement shown, or null.
  Sprite* getLayerSprite(size_t index) const;

 private:
  void rebuildLayers(const AnimationMovement& movement);

  std::shared_ptr<const AnimationData> data_;
  ArmatureAnimation animation_;
  const AnimationMovement* shown_ = nullptr;
  std::vector<std::shared_ptr<Sprite>> layers_;
  std::vector<std::string> layerFrames_;  // the frame each layer sprite shows now
  std::set<std::string> missingFrames_;   // logged once each
};

}  // namespace engine
