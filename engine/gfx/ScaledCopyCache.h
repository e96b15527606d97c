// ScaledCopyCache: copies of parts of one picture scaled to the pixel size they are drawn
// at, so that a sprite drawn smaller or larger frame after frame (the cards of a
// played-cards view) is scaled once instead of in every frame. The copy is scaled the way
// SDL's software renderer scales for a blended draw (bilinear, into a fresh surface), so
// drawing it unscaled gives the same pixels.
//
// A copy is made the second frame a (part, size) pair is asked for: a size that changes in
// every frame (a scale action) never costs a copy. Pairs not drawn for a while are
// dropped, and there is a limit on how many are kept. The owner (Texture) clears the cache
// when its pixels change.
//
// Threads: main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

struct SDL_Surface;

namespace engine {

class ScaledCopyCache {
 public:
  struct Copy {
    SDL_Surface* pixels = nullptr;  // ARGB8888, the drawn size
    bool opaque = false;            // no pixel is even partly transparent
  };

  ScaledCopyCache() = default;
  ~ScaledCopyCache();
  ScaledCopyCache(const ScaledCopyCache&) = delete;
  ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

  // The copy of the rectangle (x, y, w, h) of `source` (ARGB8888) scaled to
  // width x height, asked for in frame `frame`; nullptr while none is kept (the first
  // frame it is asked for, or the cache is full, or scaling failed).
  const Copy* find(SDL_Surface* source, int x, int y, int w, int h, int width, int height,
                   uint64_t frame);
  void clear();
  size_t size() const { return entries_.size(); }

  // Entries kept at most, and how many frames an entry lives undrawn.
  static constexpr size_t kMaxEntries = 512;
  static constexpr uint64_t kIdleFrames = 300;

 private:
  using Key = std::tuple<int, int, int, int, int, int>;
  struct Entry {
    Copy copy;
    uint64_t firstFrame = 0;
    uint64_t lastFrame = 0;
  };
  void dropIdle(uint64_t frame, uint64_t idleFrames);

  std::map<Key, Entry> entries_;
  uint64_t lastSweep_ = 0;
};

}  // namespace engine
