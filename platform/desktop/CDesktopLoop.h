// The desktop program's frame loop: the director stepped in real time at its frame
// interval (1/60 s in the foreground, 0.25 s in the background; the interval is read
// again every frame), with a hook that runs after each frame has been drawn. It ends when
// the director is asked to end, when `stop` says so, or after `maxSeconds` of wall-clock
// time (when positive).
//
// Threads: main thread only.
#pragma once

#include <functional>

class CDesktopLoop {
 public:
  using AfterFrame = std::function<void(float dt)>;
  using StopCheck = std::function<bool()>;

  // Returns the wall-clock seconds the loop ran.
  static double Run(double maxSeconds, const AfterFrame& afterFrame, const StopCheck& stop);
};
