// The data of one skeletal-style animation file (format: ANIMATION_FORMAT.md beside this
// file): named movements, each a set of layers; a layer is a run of keys that show an
// atlas frame for a number of timeline frames, optionally tweening its placement towards
// the next key.
//
// Threads: any (plain data and pure functions).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where a layer's sprite stands, relative to the armature's origin.
struct AnimationPose {
  std::string frame;  // atlas frame name; "" shows nothing
  float x = 0, y = 0;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;  // degrees, clockwise
  uint8_t opacity = 255;
};

struct AnimationKey {
  AnimationPose pose;
  int duration = 1;    // timeline frames, at least 1
  bool tween = false;  // placement moves linearly towards the next key of the layer
};

struct AnimationLayer {
  std::string name;
  int z = 0;
  std::vector<AnimationKey> keys;
};

struct AnimationMovement {
  std::string name;
  int duration = 0;  // timeline frames: the longest layer, or more when the file says so
  bool loop = false;
  std::vector<AnimationLayer> layers;
};

struct AnimationData {
  std::string name;
  float frameRate = 24;               // timeline frames per second
  std::vector<std::string> textures;  // atlas property lists, as the file names them
  std::vector<AnimationMovement> movements;

  // The movement of that name or index, or null.
  const AnimationMovement* findMovement(const std::string& name) const;
  const AnimationMovement* movementAt(int index) const;
};

// Parses an animation file. On a malformed file returns nothing and sets `error` to the
// reason (which movement, layer or key, and what is wrong).
std::optional<AnimationData> parseAnimationData(const std::string& text, std::string* error);

// The pose of `layer` at timeline time `frameTime` (frames from the movement's start,
// fractions allowed). Past the layer's last key it keeps the last key's pose; a layer
// with no keys shows nothing.
AnimationPose sampleLayer(const AnimationLayer& layer, float frameTime);

}  // namespace engine
