// InputTranslator: turns SDL events into InputSink calls. Pure translation, so it is
// tested with made-up events and no window.
//
// Window points map into design points as the picture is drawn (the resolution policy).
// A press on a letterbox's bar begins no touch: the bars show nothing to press. A touch
// begun on the picture and dragged over a bar keeps its true point, outside the design
// size, as one dragged past the edge of a stretched picture.
//
// Threads: main thread only.
#pragma once

#include <map>

#include "engine/gfx/Geometry.h"
#include "engine/gfx/InputSink.h"

union SDL_Event;

namespace engine {

class InputTranslator {
 public:
  // `windowSize`: the window in the units of mouse events; `designSize` and `policy`: the
  // director's.
  void setSizes(const Size& windowSize, const Size& designSize,
                ResolutionPolicy policy = ResolutionPolicy::ExactFit);
  void setSink(InputSink* sink) { sink_ = sink; }
  InputSink* getSink() const { return sink_; }

  // Mouse-event units (origin top left, y down) -> design points.
  Vec2 windowToDesign(float x, float y) const;
  // Whether the window point shows the picture (not a bar).
  bool isOnPicture(float x, float y) const;

  // Delivers the event to the sink; true when it meant something to the engine.
  bool translate(const SDL_Event& event);

 private:
  Vec2 fingerToDesign(float nx, float ny) const;

  InputSink* sink_ = nullptr;
  Size window_{800, 480};
  Size design_{800, 480};
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
  bool mouseDown_ = false;
  std::map<long long, int> fingers_;  // SDL finger id -> touch id
  int nextFingerTouch_ = 1;
  bool background_ = false;
};

}  // namespace engine
