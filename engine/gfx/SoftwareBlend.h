// SoftwareBlend: blended fills and copies straight into 32-bit ARGB pixels, giving the
// very bytes SDL's software blitters give, several times faster (four pixels at a time):
// a dimmed full-screen layer under a dialog cost SDL most of a frame, and the cards and
// dialog frames most of the rest.
//
// - The fill: the colour premultiplied by alpha with integer division, plus the
//   destination times (255 - alpha) / 255, on every channel.
// - The copy with per-pixel alpha: a pixel of alpha 0 leaves the destination, one of
//   alpha 255 replaces it, any other gives (s * a >> 8) + (d * (255 - a) >> 8) on each
//   colour and (a * 255 >> 8) + (da * (255 - a) >> 8) on alpha.
//
// Threads: any thread, on pixels no other thread touches.
#pragma once

#include "engine/gfx/Color.h"

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class SoftwareBlend {
 public:
  // Blends `color` (straight alpha) over `box` of `surface`, which must be in
  // SDL_PIXELFORMAT_ARGB8888. The box must already lie inside the surface.
  static void fillRect(SDL_Surface* surface, const SDL_Rect& box, const Color4B& color);
  // Copies `from` (a rectangle of `source`) to (x, y) of `target`, blended by the source's
  // alpha or, with `blend` false, as it is. Both surfaces are ARGB8888; both rectangles
  // must lie inside their surfaces.
  static void copyRect(const SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target, int x,
                       int y, bool blend);
  // Whether these blends give SDL's bytes here (checked once on a sample of every alpha,
  // colour and background): SDL picks its blitters by processor, and where its arithmetic
  // differs the caller draws through SDL instead.
  static bool agreesWithSdl();
  // No pixel of the ARGB8888 surface is even partly transparent.
  static bool isOpaque(const SDL_Surface* surface);
};

}  // namespace engine
