/*
 * Decodes the bytes in memory and discards the picture, so a PNG signature alone is not enough.
 */
#include "engine/gfx/PictureProbe.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>

namespace engine {

bool IsDecodablePng(std::string_view bytes) {
  // SDL takes the length as an int.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return false;
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (in == nullptr) return false;
  bool ok = false;
  // IMG_isPNG rewinds the stream for the loader.
  if (IMG_isPNG(in)) {
    SDL_Surface* picture = IMG_LoadPNG_RW(in);
    ok = picture != nullptr && picture->w > 0 && picture->h > 0;
    if (picture != nullptr) SDL_FreeSurface(picture);
  }
  // The loader leaves the stream open.
  SDL_RWclose(in);
  return ok;
}

}  // namespace engine
