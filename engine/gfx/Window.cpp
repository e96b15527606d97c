/*
 * Opens SDL and a render target, then keeps input coordinates and the director's frame size
 * matched to them. create() builds the Window in steps, and on a failure the destructor undoes
 * those already taken. Once attached, the scheduler runs pollEvents(), which refreshes the sizes
 * before translating events.
 */
#include "engine/gfx/Window.h"

#include <SDL.h>

#include <climits>

#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::create(const Options& options) {
  std::unique_ptr<Window> window(new Window());
  window->subsystems_ = options.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  if (SDL_InitSubSystem(window->subsystems_) != 0) {
    log("Window: cannot start SDL: %s", SDL_GetError());
    // The destructor quits whatever is recorded here, so a failed start must leave 0.
    window->subsystems_ = 0;
    return nullptr;
  }
  if (options.offscreen) {
    window->target_ = RenderTarget::createOffscreen(options.width, options.height);
  } else {
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, SDL_WINDOW_RESIZABLE);
    if (!window->window_) {
      log("Window: cannot open a %dx%d window: %s", options.width, options.height, SDL_GetError());
      return nullptr;
    }
    window->target_ = RenderTarget::createForWindow(window->window_);
  }
  if (!window->target_) return nullptr;
  window->updateSizes();
  return window;
}

Window::~Window() {
  // The scheduled lambda holds a raw this, so it must not outlive the object.
  if (attached_) {
    Director::getInstance()->getScheduler().unscheduleUpdate(this);
  }
  // Cleared before the reset below, or the current target would dangle.
  if (target_ && RenderTarget::getCurrent() == target_.get()) RenderTarget::setCurrent(nullptr);
  target_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

void Window::updateSizes() {
  // Event sizes use window units where a window exists, while the director gets pixels: an 800x480
  // window with a 1600x960 target gives the translator 800x480 and the director 1600x960.
  // Offscreen, pixels serve both.
  Size events{float(target_->getPixelWidth()), float(target_->getPixelHeight())};
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    events = Size{float(w), float(h)};
  }
  Director* director = Director::getInstance();
  translator_.setSizes(events, director->getWinSize(), director->getResolutionPolicy());
  if (attached_) {
    director->setFrameSize(float(target_->getPixelWidth()), float(target_->getPixelHeight()));
  }
}

void Window::attachToDirector() {
  // Set first, because updateSizes() passes the frame size on only when attached.
  attached_ = true;
  RenderTarget::setCurrent(target_.get());
  updateSizes();
  // Input first in the frame, before every other update.
  Director::getInstance()->getScheduler().scheduleUpdate(this, INT_MIN,
                                                         [this](float) { pollEvents(); });
}

void Window::pollEvents() {
  updateSizes();  // the design size or its policy may have changed since the last frame
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      // Refits at once, so events later in this queue map to the new size.
      updateSizes();
      continue;
    }
    translator_.translate(event);
    if (event.type == SDL_QUIT) Director::getInstance()->end();
  }
}

void Window::setTextInputEnabled(bool on) {
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace engine
