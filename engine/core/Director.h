// Director: the frame loop, the frame interval, the design resolution and the running
// scene. The loop either paces itself in real time (run()) or is stepped by hand with a
// fixed time step (step()); tests only step, they never sleep.
//
// Scene changes (runWithScene, replaceScene) take effect at the start of the next frame:
// the old scene's onExit, then the new scene's onEnter and onEnterTransitionDidFinish.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scheduler.h"

namespace engine {

struct Size {
  float width = 0;
  float height = 0;
};

enum class ResolutionPolicy {
  ExactFit,   // stretch in both directions: no borders, aspect not kept
  Letterbox,  // keep the aspect: as large as fits, centred, bars on the two spare sides
};

// Where the design picture lies in a frame, in the frame's units (origin top left, y
// down). Exact fit covers the whole frame; a letterbox leaves the bars outside it.
struct DesignFit {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  // Whether a frame point lies on the picture rather than on a bar.
  bool contains(float frameX, float frameY) const {
    return frameX >= x && frameX < x + width && frameY >= y && frameY < y + height;
  }
};

// The design picture of `design` in a frame of `frame` under `policy`. A letterbox starts
// its picture on a whole pixel, so the bars have clean edges.
DesignFit FitDesign(const Size& frame, const Size& design, ResolutionPolicy policy);

// What the director runs. The graphics layer's scene derives from this; the core only
// needs the lifecycle and a way to draw one frame.
class Scene {
 public:
  virtual ~Scene() = default;
  virtual void onEnter() {}
  virtual void onEnterTransitionDidFinish() {}
  virtual void onExit() {}
  virtual void render() {}
  virtual std::string sceneName() const { return "Scene"; }
};

class Director {
 public:
  static Director* getInstance();
  // Returns the director to its first state (no scene, 1/60 s, animating, fresh
  // scheduler). Test fixtures call it between cases.
  static void resetForTests();

  Scheduler& getScheduler();

  void setAnimationInterval(double seconds);
  double getAnimationInterval() const;
  // While stopped, frames still advance the scheduler but do not draw.
  void startAnimation();
  void stopAnimation();
  bool isAnimating() const;

  void setDisplayStats(bool on);
  bool isDisplayStats() const;

  // The surface (window) size in pixels, and the design resolution it is fitted to.
  void setFrameSize(float width, float height);
  Size getFrameSize() const;
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getWinSize() const;  // the design size
  // A host may show the same design another way than the application asked (the desktop
  // window keeps the aspect); the design size stays.
  void setResolutionPolicy(ResolutionPolicy policy) { policy_ = policy; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // The design picture within the frame.
  DesignFit getDesignFit() const;
  // Frame pixels per design point, per axis.
  float getScaleX() const;
  float getScaleY() const;

  void runWithScene(std::shared_ptr<Scene> scene);
  void replaceScene(std::shared_ptr<Scene> scene);
  std::shared_ptr<Scene> getRunningScene() const;

  // One frame with time step dt: scene switch if pending, scheduler update, render.
  void step(float dt);
  // Steps `frames` frames of the current frame interval.
  void stepFrames(int frames);
  // Real-time loop paced at the frame interval until end() is called or `maxSeconds`
  // (when positive) have passed.
  void run(double maxSeconds = 0);
  // Asks run() to return after the current frame.
  void end();
  bool isEnding() const;

  uint64_t getTotalFrames() const;
  // Seconds of game time stepped so far.
  double getTotalTime() const;

  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

 private:
  Director();
  void applyPendingScene();

  // The scheduler object lives as long as the process, so references to it stay valid
  // across resetForTests (which only clears it).
  Scheduler scheduler_;
  double interval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool displayStats_ = false;
  Size frameSize_{800, 480};
  Size designSize_{800, 480};
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
  std::shared_ptr<Scene> runningScene_;
  std::shared_ptr<Scene> pendingScene_;
  bool ending_ = false;
  uint64_t totalFrames_ = 0;
  double totalTime_ = 0;
};

}  // namespace engine
