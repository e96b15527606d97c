/*
 * Shows the movement its ArmatureAnimation picks, with one child sprite per layer. Each update()
 * goes to the animation, which calls back into showFrame() with a movement and a time; showFrame()
 * samples every layer and applies the poses. layers_, layerFrames_ and the movement's own layers
 * share one index, so rebuildLayers() renews the first two together when another movement is
 * shown.
 */
#include "engine/gfx/actions/Armature.h"

#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/actions/ArmatureDataManager.h"

namespace engine {
namespace {

const std::string kNoName;

}  // namespace

std::shared_ptr<Armature> Armature::create(const std::string& name) {
  std::shared_ptr<const AnimationData> data = ArmatureDataManager::getInstance()->getAnimationData(name);
  if (!data) log("armature: no animation \"%s\" is registered; the armature stays empty", name.c_str());
  return std::make_shared<Armature>(std::move(data));
}

// data_ is declared before animation_ and so is built first, from a copy; only then is the
// argument moved from.
Armature::Armature(std::shared_ptr<const AnimationData> data)
    : data_(data), animation_(this, std::move(data)) {}

const std::string& Armature::getArmatureName() const { return data_ ? data_->name : kNoName; }

void Armature::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void Armature::update(float dt) {
  // A movement callback may remove this armature from its parent, its last owner.
  std::shared_ptr<Node> keepAlive = weak_from_this().lock();
  animation_.update(dt);
}

void Armature::rebuildLayers(const AnimationMovement& movement) {
  for (const auto& sprite : layers_) removeChild(sprite.get());
  layers_.clear();
  // Empty names match the new sprites, which have no picture yet, so the first named frame counts
  // as a change.
  layerFrames_.assign(movement.layers.size(), std::string());
  for (const AnimationLayer& layer : movement.layers) {
    auto sprite = Sprite::create();
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setVisible(false);
    addChild(sprite, layer.z);
    layers_.push_back(std::move(sprite));
  }
  shown_ = &movement;
}

void Armature::showFrame(const AnimationMovement& movement, float frameTime) {
  // Compared by address: the movements live in the shared data this armature holds, so replaying
  // one keeps its sprites.
  if (shown_ != &movement) rebuildLayers(movement);
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimationPose pose = sampleLayer(movement.layers[i], frameTime);
    Sprite& sprite = *layers_[i];
    // The cache is searched only when the name changes; placement below is applied on every call.
    if (pose.frame != layerFrames_[i]) {
      layerFrames_[i] = pose.frame;
      if (!pose.frame.empty()) {
        const SpriteFrame* frame = SpriteFrameCache::getInstance()->findFrame(pose.frame);
        if (frame != nullptr) {
          sprite.setFrame(*frame);
        } else {
          if (missingFrames_.insert(pose.frame).second) {
            log("armature \"%s\": no atlas frame \"%s\"", getArmatureName().c_str(),
                pose.frame.c_str());
          }
          // Without this the picture of the previous frame would stay on the sprite.
          sprite.setTexture(nullptr);
        }
      }
    }
    sprite.setVisible(!pose.frame.empty() && sprite.hasPicture());
    sprite.setPosition(pose.x, pose.y);
    sprite.setScale(pose.scaleX, pose.scaleY);
    sprite.setRotation(pose.rotation);
    sprite.setOpacity(pose.opacity);
  }
}

Sprite* Armature::getLayerSprite(size_t index) const {
  return index < layers_.size() ? layers_[index].get() : nullptr;
}

}  // namespace engine
