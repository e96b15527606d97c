/*
 * Converts window, mouse, finger, key and text events into calls on one sink. translate does the
 * dispatch, while setSizes supplies the sizes and policy from which each point is mapped. State
 * kept between events pairs them up: mouseDown_ and fingers_ let moves and releases through only
 * for a touch that began, and background_ merges repeated window events. This state and the return
 * value do not depend on a sink being set.
 */
#include "engine/gfx/InputTranslator.h"

#include <SDL.h>

namespace engine {

void InputTranslator::setSizes(const Size& windowSize, const Size& designSize,
                               ResolutionPolicy policy) {
  // A size that is not positive keeps the previous one, so the divisions by the window size stay
  // defined.
  if (windowSize.width > 0 && windowSize.height > 0) window_ = windowSize;
  if (designSize.width > 0 && designSize.height > 0) design_ = designSize;
  policy_ = policy;
}

Vec2 InputTranslator::windowToDesign(float x, float y) const {
  const DesignFit fit = FitDesign(window_, design_, policy_);
  // Both axes scale by design over fit, and y is flipped. With a fit of 1600x960 at (0, 0) and an
  // 800x480 design, the window point (400, 240) becomes (200, 360).
  return Vec2((x - fit.x) * design_.width / fit.width,
              design_.height - (y - fit.y) * design_.height / fit.height);
}

bool InputTranslator::isOnPicture(float x, float y) const {
  return FitDesign(window_, design_, policy_).contains(x, y);
}

// Fingers come as fractions of the window. Kept as fractions of the picture, so that an
// exact fit gives the very points it always gave.
Vec2 InputTranslator::fingerToDesign(float nx, float ny) const {
  const DesignFit fit = FitDesign(window_, design_, policy_);
  // Without bars this subtracts 0 and multiplies by 1, so u is exactly nx. With a window 1000 wide
  // and a fit 800 wide at x = 100, nx = 0.5 gives (0.5 - 0.1) * 1.25 = 0.5.
  const float u = (nx - fit.x / window_.width) * (window_.width / fit.width);
  const float v = (ny - fit.y / window_.height) * (window_.height / fit.height);
  return Vec2(u * design_.width, design_.height - v * design_.height);
}

bool InputTranslator::translate(const SDL_Event& event) {
  InputSink* sink = sink_;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send mouse events; the finger events carry those.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return false;
      }
      // A press on a bar leaves mouseDown_ false, so the motion and release that follow are
      // ignored as well.
      if (!isOnPicture(float(event.button.x), float(event.button.y))) return false;
      mouseDown_ = true;
      if (sink) sink->touchBegan(0, windowToDesign(float(event.button.x), float(event.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
      if (sink) sink->touchMoved(0, windowToDesign(float(event.motion.x), float(event.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !mouseDown_) {
        return false;
      }
      mouseDown_ = false;
      if (sink) sink->touchEnded(0, windowToDesign(float(event.button.x), float(event.button.y)));
      return true;
    case SDL_FINGERDOWN: {
      // The bar test works in window units, so the finger's fractions are scaled up first.
      if (!isOnPicture(event.tfinger.x * window_.width, event.tfinger.y * window_.height)) {
        return false;
      }
      // Ids are not reused after a lift: with fingers 1 and 2 down, lifting the first and pressing
      // again gives 3.
      const int id = nextFingerTouch_++;
      fingers_[static_cast<long long>(event.tfinger.fingerId)] = id;
      if (sink) sink->touchBegan(id, fingerToDesign(event.tfinger.x, event.tfinger.y));
      return true;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(static_cast<long long>(event.tfinger.fingerId));
      if (it == fingers_.end()) return false;
      if (sink) sink->touchMoved(it->second, fingerToDesign(event.tfinger.x, event.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find(static_cast<long long>(event.tfinger.fingerId));
      if (it == fingers_.end()) return false;
      // The id is copied out because erasing the entry invalidates the iterator.
      const int id = it->second;
      fingers_.erase(it);
      if (sink) sink->touchEnded(id, fingerToDesign(event.tfinger.x, event.tfinger.y));
      return true;
    }
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          // Repeats are consumed without a call. Backspace and return have no such check, so
          // holding them keeps calling the sink.
          if (event.key.repeat) return true;  // one press, one back
          if (sink) sink->backKey();
          return true;
        case SDLK_BACKSPACE:
          if (sink) sink->deleteBackward();
          return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          if (sink) sink->returnKey();
          return true;
        default:
          return false;
      }
    case SDL_TEXTINPUT:
      if (sink) sink->textInput(event.text.text);
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Minimising can bring both events; the flag lets only the first reach the sink, and the
          // foreground case mirrors it.
          if (background_) return true;
          background_ = true;
          if (mouseDown_) {
            // The button may come up outside the window: the touch ends as cancelled.
            mouseDown_ = false;
            // The point is a placeholder, not the last mouse position. The cancel is sent before
            // enterBackground, and a later button release is ignored because mouseDown_ is already
            // false.
            if (sink) sink->touchCancelled(0, Vec2());
          }
          if (sink) sink->enterBackground();
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!background_) return true;
          background_ = false;
          if (sink) sink->enterForeground();
          return true;
        default:
          return false;
      }
    case SDL_QUIT:
      if (sink) sink->quitRequested();
      return true;
    default:
      return false;
  }
}

}  // namespace engine
