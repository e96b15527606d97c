// TextureCache: every picture file loaded once, by its full path. Sprites hold plain
// pointers to the textures here; a texture lives until resetForTests.
//
// A file saved again under the same name (a downloaded picture) is read again the next
// time it is asked for: its modification time or size has changed. The new pixels go
// into the same Texture, so sprites showing it pick them up.
//
// Threads: main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/gfx/Texture.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache* getInstance();
  // Frees every texture. Only while no sprite or label uses one (after
  // Director::resetForTests has dropped the scene); SpriteFrameCache::resetForTests first.
  static void resetForTests();

  // The texture of a picture file found through the file search paths; loaded on first
  // use. nullptr (logged) when the file is missing or not a picture.
  Texture* getTexture(const std::string& name);
  // Reads the file again into the cached texture. False when it is not cached or the
  // file cannot be read (the old pixels stay).
  bool reload(const std::string& name);
  // Reads every cached texture again from its file (after the graphics context was lost):
  // the pixels, their GPU copy and their scaled copies are made anew in the same Texture.
  // Returns how many were read; one that cannot be read keeps its old pixels (logged).
  int reloadAll();
  size_t size() const { return textures_.size(); }

  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

 private:
  TextureCache() = default;

  struct Entry {
    std::unique_ptr<Texture> texture;
    long long modified = 0;  // modification time, ns
    long long bytes = 0;
  };
  std::map<std::string, Entry> textures_;  // by full path
};

}  // namespace engine
