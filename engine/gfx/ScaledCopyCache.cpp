/*
 * Keeps scaled surfaces in a map keyed by source rectangle and drawn size. find() notes a new pair
 * without pixels, scales it when a later frame asks again, and sweeps out idle entries on the way.
 * The source surface is not part of the key, so one cache serves one picture and must be cleared
 * when that picture changes.
 */
#include "engine/gfx/ScaledCopyCache.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/gfx/SoftwareBlend.h"

namespace engine {

ScaledCopyCache::~ScaledCopyCache() { clear(); }

void ScaledCopyCache::clear() {
  for (auto& [key, entry] : entries_) {
    if (entry.copy.pixels) SDL_FreeSurface(entry.copy.pixels);
  }
  entries_.clear();
}

void ScaledCopyCache::dropIdle(uint64_t frame, uint64_t idleFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With idleFrames 300, an entry last drawn in frame 100 goes from frame 401 on. Erasing does
    // not free the surface, so that comes first.
    if (it->second.lastFrame + idleFrames < frame) {
      if (it->second.copy.pixels) SDL_FreeSurface(it->second.copy.pixels);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  lastSweep_ = frame;
}

const ScaledCopyCache::Copy* ScaledCopyCache::find(SDL_Surface* source, int x, int y, int w, int h,
                                                   int width, int height, uint64_t frame) {
  if (!source || w <= 0 || h <= 0 || width <= 0 || height <= 0) return nullptr;
  if (frame >= lastSweep_ + 60) dropIdle(frame, kIdleFrames);
  const Key key{x, y, w, h, width, height};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    // An idle limit of 1 spares this frame and the one before: in frame 50, entries last drawn in
    // 49 stay.
    if (entries_.size() >= kMaxEntries) dropIdle(frame, 1);  // keep what this frame draws
    if (entries_.size() >= kMaxEntries) return nullptr;
    Entry entry;
    entry.firstFrame = entry.lastFrame = frame;
    entries_.emplace(key, entry);
    return nullptr;
  }
  Entry& entry = it->second;
  entry.lastFrame = frame;
  if (entry.copy.pixels) return &entry.copy;
  if (frame == entry.firstFrame) return nullptr;  // drawn twice in one frame: still unproven
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, source->format->format);
  SDL_Rect part{x, y, w, h};
  if (!copy || SDL_SoftStretchLinear(source, &part, copy, nullptr) != 0) {
    log("ScaledCopyCache: cannot scale a %dx%d part to %dx%d: %s", w, h, width, height,
        SDL_GetError());
    if (copy) SDL_FreeSurface(copy);
    entry.firstFrame = frame;  // try again next frame, not at once
    return nullptr;
  }
  entry.copy.pixels = copy;
  entry.copy.opaque = SoftwareBlend::isOpaque(copy);
  return &entry.copy;
}

}  // namespace engine
