// Window: the desktop surface. Either an SDL window with its renderer, or offscreen (no
// display needed: a software renderer drawing into memory, as the tests and headless
// runs use). Attached to the director it becomes the render target of the running scene,
// gives the director its frame size, and polls SDL events once per frame, handing them
// to its InputSink in design points. The window can be resized at any time: the next
// frame is fitted to its new size by the director's resolution policy, and so are the
// points of the input. A request to close the window ends the director's loop.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/InputTranslator.h"
#include "engine/gfx/RenderTarget.h"

struct SDL_Window;

namespace engine {

class Window {
 public:
  struct Options {
    std::string title = "ddz";
    int width = 800;  // pixels
    int height = 480;
    bool offscreen = false;
  };
  // nullptr (logged) when SDL cannot make the window or the renderer.
  static std::unique_ptr<Window> create(const Options& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  RenderTarget& getRenderTarget() { return *target_; }
  bool isOffscreen() const { return window_ == nullptr; }
  // The SDL window (nullptr offscreen), for a host that moves or resizes it.
  SDL_Window* getSdlWindow() const { return window_; }
  // The input's receiver (not owned; nullptr drops input).
  void setInputSink(InputSink* sink) { translator_.setSink(sink); }

  // Becomes the director's surface (see above). Detaching happens in the destructor.
  void attachToDirector();
  // Reads every pending SDL event and delivers it.
  void pollEvents();
  // Typed text arrives through InputSink::textInput while on.
  void setTextInputEnabled(bool on);
  bool saveScreenshot(const std::string& path) const { return target_->saveScreenshot(path); }

 private:
  Window() = default;
  void updateSizes();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<RenderTarget> target_;
  InputTranslator translator_;
  unsigned subsystems_ = 0;
  bool attached_ = false;
};

}  // namespace engine
