/*
 * Keeps a decoded picture as an RGBA surface and manages the copies derived from it. Loading
 * converts the surface and hands it to replacePixels, which drops the GPU texture, the scaled
 * copies and the ARGB surface before swapping the pixels in, so none of them can show the old
 * picture. nativeSurface then rebuilds the ARGB surface on demand, and the GPU texture is set from
 * outside, for one renderer at a time.
 */
#include "engine/gfx/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/gfx/RenderTarget.h"

namespace engine {
namespace {

// Every texture is kept as RGBA in memory, the format the renderers take directly.
SDL_Surface* toRgba(SDL_Surface* surface) {
  // Consumes its argument: the surface comes back itself or is freed after the conversion, even a
  // failed one, so callers must go on with the result.
  if (!surface) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}

SDL_Surface* loadSurface(const std::string& path) {
  SDL_Surface* surface = toRgba(IMG_Load(path.c_str()));
  if (!surface) log("Texture: cannot load \"%s\": %s", path.c_str(), IMG_GetError());
  return surface;
}

bool allOpaque(const SDL_Surface* rgba) {
  for (int y = 0; y < rgba->h; ++y) {
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      // RGBA32 names a byte order, so alpha is byte 3 of a pixel on either endianness; rows are
      // stepped by pitch, which may exceed w * 4.
      if (p[x * 4 + 3] != 255) return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<Texture> Texture::fromFile(const std::string& path) {
  SDL_Surface* surface = loadSurface(path);
  if (!surface) return nullptr;
  return fromSurface(surface);
}

std::unique_ptr<Texture> Texture::fromSurface(SDL_Surface* surface) {
  surface = toRgba(surface);
  if (!surface) return nullptr;
  std::unique_ptr<Texture> texture(new Texture());
  texture->replacePixels(surface);
  return texture;
}

Texture::~Texture() {
  dropGpuTexture();
  if (native_) SDL_FreeSurface(native_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool Texture::reloadFromFile(const std::string& path) {
  SDL_Surface* surface = loadSurface(path);
  if (!surface) return false;
  replacePixels(surface);
  return true;
}

void Texture::replacePixels(SDL_Surface* surface) {
  surface = toRgba(surface);
  // Nothing has been dropped yet, so a failed conversion keeps the old picture.
  if (!surface) return;
  dropGpuTexture();
  scaledCopies_.clear();
  if (native_) SDL_FreeSurface(native_);
  native_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = surface;
  width_ = surface->w;
  height_ = surface->h;
  opaque_ = allOpaque(surface);
}

SDL_Surface* Texture::nativeSurface() {
  if (!native_ && surface_) {
    // A failure leaves native_ null, so the next call tries again.
    native_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!native_)
      log("Texture: cannot convert a %dx%d picture: %s", width_, height_, SDL_GetError());
  }
  return native_;
}

SDL_Texture* Texture::gpuTexture(uint64_t rendererId) const {
  return gpuRenderer_ == rendererId ? gpu_ : nullptr;
}

void Texture::setGpuTexture(uint64_t rendererId, SDL_Texture* texture) {
  dropGpuTexture();
  gpuRenderer_ = rendererId;
  gpu_ = texture;
}

void Texture::dropGpuTexture() {
  // A renderer frees its textures when it goes; only free ours while it lives.
  if (gpu_ && RenderTarget::isRendererAlive(gpuRenderer_)) SDL_DestroyTexture(gpu_);
  // Cleared even when the renderer is gone, since its textures went with it and the pointer is
  // stale.
  gpu_ = nullptr;
  gpuRenderer_ = 0;
}

}  // namespace engine
