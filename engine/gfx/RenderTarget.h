// RenderTarget: the only place that draws with SDL. It maps design points (origin bottom
// left, y up; the director's design size) onto its pixels by the director's resolution
// policy - stretched on each axis (exact fit), or kept in aspect between bars that stay
// the clear colour (letterbox) - and draws textured and filled quads under a node's
// world transform.
//
// Two kinds: offscreen (a software renderer drawing into memory; needs no display) and
// windowed (the renderer of a Window). Any frame can be saved as a PNG.
//
// An offscreen target draws the common cases itself, to the very bytes SDL would give
// but several times faster (SoftwareBlend): half-transparent fills, and unmirrored
// axis-aligned pictures lying whole inside the clip box - as they are, or scaled through
// the texture's kept scaled copies (ScaledCopyCache). Everything else goes through SDL.
//
// The running scene draws into the "current" target when the director renders; with no
// current target nothing is drawn (tests of nodes need none).
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/Geometry.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class Texture;
struct DrawState;

class RenderTarget {
 public:
  // nullptr (logged) when SDL cannot make the renderer.
  static std::unique_ptr<RenderTarget> createOffscreen(int pixelWidth, int pixelHeight);
  static std::unique_ptr<RenderTarget> createForWindow(SDL_Window* window);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  static RenderTarget* getCurrent();
  // The target does not own itself: whoever made it keeps it and clears this before
  // destroying it (the destructor clears it too).
  static void setCurrent(RenderTarget* target);
  // Whether the renderer with this id still exists (textures free their GPU copies only
  // while it does).
  static bool isRendererAlive(uint64_t rendererId);

  int getPixelWidth() const;
  int getPixelHeight() const;
  // Design points <-> pixels (pixels: origin top left, y down). A pixel on a bar maps to a
  // design point outside the design size.
  Vec2 designToPixel(const Vec2& design) const;
  Vec2 pixelToDesign(const Vec2& pixel) const;

  void beginFrame(const Color4B& clear = Color4B{0, 0, 0, 255});
  // Shows the frame in the window; nothing for an offscreen target.
  void endFrame();

  // Draws `source` (a rectangle of the texture in its pixels, origin top left) onto the
  // node-space rectangle `quad`, tinted with the state's colour and opacity. `rotated`:
  // the source holds the picture turned 90 degrees clockwise (atlas packing); `source`
  // then still gives the unturned width and height. `flipX`/`flipY` mirror the picture
  // inside the quad.
  void drawTexture(Texture& texture, const Rect& source, bool rotated, const Rect& quad,
                   const DrawState& state, bool flipX = false, bool flipY = false);
  // Fills the node-space rectangle `quad` with `color` (its alpha already final).
  void fillRect(const Rect& quad, const Color4B& color, const DrawState& state);

  // Limits drawing to a design-space box (intersected with the current limit) until the
  // matching popClip. An empty box hides everything.
  void pushClip(const Rect& designBox);
  void popClip();

  // The pixels of the frame drawn so far (RGBA); the caller frees the surface.
  SDL_Surface* readPixels() const;
  // Saves the current frame as PNG; false (logged) on failure.
  bool saveScreenshot(const std::string& path) const;

  uint64_t getDrawCount() const { return drawCount_; }

  // Faster ways to the same pixels, on by default: pictures without any transparent
  // pixel are copied rather than blended, and an offscreen target draws what it can
  // itself (above). Off, everything goes through SDL's own drawing (tests and benchmarks
  // compare the two).
  void setFastPathsEnabled(bool on) { fastPaths_ = on; }
  bool areFastPathsEnabled() const { return fastPaths_; }

 private:
  RenderTarget() = default;
  void initRenderer();
  void applyClip();
  // Offscreen only: the pixels drawing may touch (surface and clip box).
  SDL_Rect drawableBox() const;
  // Offscreen only: a half-transparent fill of a pixel rectangle, blended here.
  void blendFill(const SDL_FRect& rect, const Color4B& color);
  // Offscreen only: an unmirrored axis-aligned picture drawn here when it can be (whole
  // inside the drawable box; scaled ones once a scaled copy is kept). False: not drawn.
  bool copyOffscreen(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst,
                     const SDL_Color& color);
  Size designSize() const;
  DesignFit designFit() const;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen only: the pixels drawn into
  bool windowed_ = false;
  uint64_t id_ = 0;
  std::vector<Rect> clipStack_;  // in pixels
  size_t frameClips_ = 0;        // 1 while the first entry is the letterbox's picture
  uint64_t drawCount_ = 0;
  bool fastPaths_ = true;
};

}  // namespace engine
