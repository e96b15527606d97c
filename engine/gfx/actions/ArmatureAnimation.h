// ArmatureAnimation: plays the movements of an armature's animation, by name or by
// index, once or looping, and reports movement events.
//
// Events, each with the movement's name, are delivered from update() (never from inside
// play()), in this order: Start when a play begins, LoopComplete at the end of every pass
// of a looping play, Complete when a play that does not loop reaches its end (the last
// frame stays shown). A callback may play another movement, stop the armature or remove
// it from its parent; the events of the movement it left are then dropped.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/actions/AnimationData.h"

namespace engine {

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

class ArmatureAnimation {
 public:
  using MovementEventCallback =
      std::function<void(Armature* armature, MovementEventType type, const std::string& movementId)>;

  ArmatureAnimation(Armature* armature, std::shared_ptr<const AnimationData> data);

  // Plays the named movement from its first frame. `loop`: 0 once, 1 looping, negative
  // for the movement's own setting. `durationTo` is the blend time in frames from the
  // current pose; frames switch at once (our movements are frame animations), so it is
  // accepted and ignored. An unknown name is logged and changes nothing.
  void play(const std::string& movement, int durationTo = -1, int loop = -1);
  // The same for the movement at `index` in file order.
  void playWithIndex(int index, int durationTo = -1, int loop = -1);
  // Shows `frame` of the movement (0 the first) without playing it, and sends no event.
  void gotoAndPause(const std::string& movement, int frame = 0);
  // Stops playing; the current frame stays shown. No event is sent.
  void stop();
  void pause();
  void resume();

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // The movement shown now ("" before the first play).
  const std::string& getCurrentMovementID() const;
  // Timeline frames into the current movement.
  float getCurrentFrame() const { return static_cast<float>(frameTime_); }
  int getMovementCount() const;

  void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }

  // Advances the playing movement by dt seconds and sends its events. The armature calls
  // it every frame from its scheduled update.
  void update(float dt);

 private:
  void startMovement(const AnimationMovement* movement, int loop, bool playing);
  // Sends one event; false when the callback changed the animation (stop processing).
  bool emit(MovementEventType type, const std::string& movementId);

  Armature* armature_;
  std::shared_ptr<const AnimationData> data_;
  const AnimationMovement* movement_ = nullptr;
  double frameTime_ = 0;  // double: sums of many frame steps stay on the frame grid
  bool loop_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool startPending_ = false;
  unsigned generation_ = 0;  // bumped by every play, goto and stop
  MovementEventCallback callback_;
};

}  // namespace engine
