// The rendering surface the host hands the library, as the engine's render target. Each
// surface creation makes a new target of the surface's size and makes it the one the
// director draws into; the old target (and with it every GPU copy of the textures) goes,
// as it does when a device loses its graphics context.
//
// This machine has no Android surface: the target draws offscreen into memory, where a
// test can read the frame. An Android build makes the target for the host's native
// window instead (RenderTarget::createForWindow on the SDL window made from it).
//
// Threads: the rendering thread only.
#pragma once

#include <memory>

#include "engine/gfx/RenderTarget.h"

class CAndroidSurface {
 public:
  static CAndroidSurface& instance();

  // A new target of width x height pixels, current from now on; the director's frame size
  // follows. False (logged, the old target kept) when it cannot be made.
  bool Create(int width, int height);
  // The target drawn into, or null before the first surface.
  engine::RenderTarget* Target() const { return target_.get(); }

  CAndroidSurface(const CAndroidSurface&) = delete;
  CAndroidSurface& operator=(const CAndroidSurface&) = delete;

 private:
  CAndroidSurface() = default;
  std::unique_ptr<engine::RenderTarget> target_;
};
