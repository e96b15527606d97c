/*
 * Turns animation JSON into an AnimationData and samples its layers at a point in time. Parsing
 * goes top down, from document to movement to layer to key, and the first fault ends it: whoever
 * finds it sets the reason through fail(), and the callers pass the failure up, so a half-read
 * animation is not returned. Frame counts travel the other way, summed per layer and then made
 * into the movement's duration. sampleLayer() runs later, on finished data, and relies on the key
 * durations of at least 1 that parsing enforces.
 */
#include "engine/gfx/actions/AnimationData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Json.h"

namespace engine {
namespace {

constexpr int kFormatVersion = 1;
constexpr int kMaxFrames = 100000;  // a bound that no real timeline reaches

// Returns false in every case, so a helper can report and leave in one statement. A null error
// drops the reason.
bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

bool parseKey(const rapidjson::Value& value, const std::string& where, AnimationKey& key,
              std::string* error) {
  if (!value.IsObject()) return fail(error, where + ": not an object");
  const auto frame = value.FindMember("frame");
  // A key may leave out "frame"; only a value of another type is refused.
  if (frame != value.MemberEnd() && !frame->value.IsString()) {
    return fail(error, where + ": \"frame\" is not a string");
  }
  key.pose.frame = jsonString(value, "frame");
  key.duration = jsonInt(value, "duration", 1);
  // The lower bound matters to sampleLayer(), which divides by the duration of a tweened key.
  if (key.duration < 1 || key.duration > kMaxFrames) {
    return fail(error, where + ": \"duration\" must be 1.." + std::to_string(kMaxFrames));
  }
  key.pose.x = static_cast<float>(jsonDouble(value, "x", 0));
  key.pose.y = static_cast<float>(jsonDouble(value, "y", 0));
  key.pose.scaleX = static_cast<float>(jsonDouble(value, "scaleX", 1));
  key.pose.scaleY = static_cast<float>(jsonDouble(value, "scaleY", 1));
  key.pose.rotation = static_cast<float>(jsonDouble(value, "rotation", 0));
  // Checked as an int before it is narrowed, since 256 cast to uint8_t would become 0, fully
  // transparent.
  int opacity = jsonInt(value, "opacity", 255);
  if (opacity < 0 || opacity > 255) return fail(error, where + ": \"opacity\" must be 0..255");
  key.pose.opacity = static_cast<uint8_t>(opacity);
  key.tween = jsonBool(value, "tween", false);
  return true;
}

// Sets frames to the sum of the key durations. An empty "keys" array is accepted and gives 0.
bool parseLayer(const rapidjson::Value& value, const std::string& where, AnimationLayer& layer,
                int& frames, std::string* error) {
  if (!value.IsObject()) return fail(error, where + ": not an object");
  layer.name = jsonString(value, "name");
  layer.z = jsonInt(value, "z", 0);
  const rapidjson::Value* keys = jsonArray(value, "keys");
  if (keys == nullptr) return fail(error, where + ": no \"keys\" array");
  frames = 0;
  for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
    AnimationKey key;
    if (!parseKey((*keys)[i], where + " key " + std::to_string(i), key, error)) return false;
    frames += key.duration;
    // Tested after every key: both the sum so far and the next key are at most 100000, so the int
    // cannot overflow however many keys follow.
    if (frames > kMaxFrames) return fail(error, where + ": longer than the frame limit");
    layer.keys.push_back(std::move(key));
  }
  return true;
}

bool parseMovement(const rapidjson::Value& value, int index, AnimationMovement& movement,
                   std::string* error) {
  std::string where = "movement " + std::to_string(index);
  if (!value.IsObject()) return fail(error, where + ": not an object");
  movement.name = jsonString(value, "name");
  if (movement.name.empty()) return fail(error, where + ": no \"name\"");
  where += " \"" + movement.name + "\"";
  movement.loop = jsonBool(value, "loop", false);
  const rapidjson::Value* layers = jsonArray(value, "layers");
  if (layers == nullptr || layers->Empty()) return fail(error, where + ": no \"layers\"");
  int longest = 0;
  for (rapidjson::SizeType i = 0; i < layers->Size(); ++i) {
    AnimationLayer layer;
    int frames = 0;
    if (!parseLayer((*layers)[i], where + " layer " + std::to_string(i), layer, frames, error)) {
      return false;
    }
    longest = std::max(longest, frames);
    movement.layers.push_back(std::move(layer));
  }
  int declared = jsonInt(value, "duration", 0);
  if (declared < 0 || declared > kMaxFrames) return fail(error, where + ": bad \"duration\"");
  // The file can lengthen a movement but not cut it short. Layers of 10 and 16 frames with a
  // declared 12 give 16; with a declared 20 they give 20, and the layers hold their last poses for
  // the rest.
  movement.duration = std::max(longest, declared);
  // ArmatureAnimation divides by the duration and clamps frames to duration - 1, so it must be at
  // least 1.
  if (movement.duration == 0) return fail(error, where + ": has no frames");
  return true;
}

float lerp(float a, float b, float t) { return a * (1 - t) + b * t; }

}  // namespace

// The result points into movements, so it is good only while this object lives and the vector is
// unchanged.
const AnimationMovement* AnimationData::findMovement(const std::string& movementName) const {
  for (const AnimationMovement& movement : movements) {
    if (movement.name == movementName) return &movement;
  }
  return nullptr;
}

const AnimationMovement* AnimationData::movementAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= movements.size()) return nullptr;
  return &movements[static_cast<size_t>(index)];
}

std::optional<AnimationData> parseAnimationData(const std::string& text, std::string* error) {
  std::string jsonError;
  std::unique_ptr<JsonDocument> doc = parseJson(text, &jsonError);
  if (!doc) {
    fail(error, "not JSON: " + jsonError);
    return std::nullopt;
  }
  if (!doc->IsObject()) {
    fail(error, "the top level is not an object");
    return std::nullopt;
  }
  int version = jsonInt(*doc, "version", 0);
  if (version != kFormatVersion) {
    fail(error, "unknown \"version\" " + std::to_string(version));
    return std::nullopt;
  }
  AnimationData data;
  data.name = jsonString(*doc, "name");
  if (data.name.empty()) {
    fail(error, "no \"name\"");
    return std::nullopt;
  }
  double rate = jsonDouble(*doc, "frameRate", 24);
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(rate > 0 && rate <= 1000)) {
    fail(error, "\"frameRate\" must be above 0 and at most 1000");
    return std::nullopt;
  }
  data.frameRate = static_cast<float>(rate);
  if (const rapidjson::Value* textures = jsonArray(*doc, "textures")) {
    for (const rapidjson::Value& texture : textures->GetArray()) {
      if (!texture.IsString()) {
        fail(error, "\"textures\" holds something that is not a file name");
        return std::nullopt;
      }
      // The length is passed along so that a name with an embedded NUL character is kept whole.
      data.textures.emplace_back(texture.GetString(), texture.GetStringLength());
    }
  }
  const rapidjson::Value* movements = jsonArray(*doc, "movements");
  if (movements == nullptr || movements->Empty()) {
    fail(error, "no \"movements\"");
    return std::nullopt;
  }
  std::set<std::string> names;
  for (rapidjson::SizeType i = 0; i < movements->Size(); ++i) {
    AnimationMovement movement;
    if (!parseMovement((*movements)[i], static_cast<int>(i), movement, error)) return std::nullopt;
    // findMovement() returns the first match, so a second movement of the same name could not be
    // reached by name.
    if (!names.insert(movement.name).second) {
      fail(error, "movement \"" + movement.name + "\" appears twice");
      return std::nullopt;
    }
    data.movements.push_back(std::move(movement));
  }
  return data;
}

AnimationPose sampleLayer(const AnimationLayer& layer, float frameTime) {
  if (layer.keys.empty()) return {};
  float start = 0;
  // Each key owns the time from start up to, but not including, end. With durations 2 and 3, time
  // 1.9 falls in the first key, 2 in the second, and 5 is past the last.
  for (size_t i = 0; i < layer.keys.size(); ++i) {
    const AnimationKey& key = layer.keys[i];
    float end = start + static_cast<float>(key.duration);
    if (frameTime < end) {
      // The last key has no next pose to move towards, so it holds its own even with tween set.
      if (!key.tween || i + 1 == layer.keys.size()) return key.pose;
      const AnimationPose& next = layer.keys[i + 1].pose;
      // In a key that starts at 2 and lasts 4 frames, time 3 gives t = 0.25. A negative frameTime
      // lands in the first key, and the clamp keeps it from moving away from the next pose.
      float t = std::max(0.0f, (frameTime - start) / static_cast<float>(key.duration));
      // The copy brings the frame name along: the picture does not change until the next key
      // begins.
      AnimationPose pose = key.pose;
      pose.x = lerp(key.pose.x, next.x, t);
      pose.y = lerp(key.pose.y, next.y, t);
      pose.scaleX = lerp(key.pose.scaleX, next.scaleX, t);
      pose.scaleY = lerp(key.pose.scaleY, next.scaleY, t);
      // Degrees are blended as plain numbers, so 350 to 10 passes through 180 rather than through
      // 0.
      pose.rotation = lerp(key.pose.rotation, next.rotation, t);
      // Rounded because the cast alone would cut the fraction: halfway from 0 to 255 is 127.5,
      // stored as 128.
      pose.opacity = static_cast<uint8_t>(
          std::lround(lerp(static_cast<float>(key.pose.opacity), next.opacity, t)));
      return pose;
    }
    start = end;
  }
  return layer.keys.back().pose;
}

}  // namespace engine
