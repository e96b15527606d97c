// Texture: a decoded picture. The pixels live in memory (so sizes are known and sprites
// work without a window); the render target makes its GPU copy on first draw.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gfx/Geometry.h"
#include "engine/gfx/ScaledCopyCache.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture {
 public:
  // Decodes a PNG or JPEG file; nullptr (and a log line) when it cannot.
  static std::unique_ptr<Texture> fromFile(const std::string& path);
  // Takes ownership of `surface` (converted to RGBA); nullptr when it is null.
  static std::unique_ptr<Texture> fromSurface(SDL_Surface* surface);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Replaces the pixels in place, so every holder of this texture sees the new picture.
  // On failure the old pixels stay and false is returned (logged).
  bool reloadFromFile(const std::string& path);
  void replacePixels(SDL_Surface* surface);  // takes ownership; ignored when null

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size{float(width_), float(height_)}; }
  // The RGBA pixels (for the render target and for tests).
  SDL_Surface* getSurface() const { return surface_; }
  // No pixel is even partly transparent.
  bool isOpaque() const { return opaque_; }

  // Used by RenderTarget: the GPU copy made for the renderer with id `rendererId`.
  SDL_Texture* gpuTexture(uint64_t rendererId) const;
  void setGpuTexture(uint64_t rendererId, SDL_Texture* texture);
  // Used by RenderTarget: the pixels in the renderers' own format (ARGB8888), made on
  // first use (nullptr when that fails); and copies of parts of them scaled to the sizes
  // they are drawn at. Both follow replacePixels.
  SDL_Surface* nativeSurface();
  ScaledCopyCache& scaledCopies() { return scaledCopies_; }

 private:
  Texture() = default;
  void dropGpuTexture();

  SDL_Surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool opaque_ = false;
  uint64_t gpuRenderer_ = 0;
  SDL_Texture* gpu_ = nullptr;
  SDL_Surface* native_ = nullptr;
  ScaledCopyCache scaledCopies_;
};

}  // namespace engine
