/*
 * Keeps decoded pictures keyed by resolved path, each with the modification time and size of its
 * file. A request resolves the name, compares those stamps with the file on disk, and then returns
 * the cached texture, refreshes it in place or decodes a new one. The explicit reloads skip the
 * comparison and read the file regardless.
 */
#include "engine/gfx/TextureCache.h"

#include <sys/stat.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Leaves both outputs untouched when the file cannot be queried.
bool statFile(const std::string& path, long long& modified, long long& bytes) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  // Nanoseconds: a picture saved twice within one second is still told apart.
  modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  bytes = static_cast<long long>(st.st_size);
  return true;
}

}  // namespace

TextureCache* TextureCache::getInstance() {
  static TextureCache* instance = new TextureCache();
  return instance;
}

void TextureCache::resetForTests() { getInstance()->textures_.clear(); }

Texture* TextureCache::getTexture(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
  if (path.empty()) {
    log("TextureCache: picture \"%s\" not found", name.c_str());
    return nullptr;
  }
  long long modified = 0;
  long long bytes = 0;
  // Taken before the pixels are read: if the file changes in between, the stored stamp is the
  // older one and the next request reads it again.
  statFile(path, modified, bytes);
  auto it = textures_.find(path);
  if (it != textures_.end()) {
    Entry& entry = it->second;
    // The stamps move on only after a successful reload, so after a failed one the old picture is
    // returned and the next request tries again.
    if ((entry.modified != modified || entry.bytes != bytes) &&
        entry.texture->reloadFromFile(path)) {
      entry.modified = modified;
      entry.bytes = bytes;
    }
    return entry.texture.get();
  }
  std::unique_ptr<Texture> texture = Texture::fromFile(path);
  if (!texture) return nullptr;
  // The entry is created after decoding succeeded, so a failure is not remembered and a later
  // request tries the file anew.
  Entry& entry = textures_[path];
  entry.texture = std::move(texture);
  entry.modified = modified;
  entry.bytes = bytes;
  return entry.texture.get();
}

bool TextureCache::reload(const std::string& name) {
  const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
  auto it = textures_.find(path);
  if (path.empty() || it == textures_.end()) return false;
  if (!it->second.texture->reloadFromFile(path)) return false;
  statFile(path, it->second.modified, it->second.bytes);
  return true;
}

int TextureCache::reloadAll() {
  int read = 0;
  for (auto& [path, entry] : textures_) {
    if (!entry.texture->reloadFromFile(path)) continue;
    statFile(path, entry.modified, entry.bytes);
    ++read;
  }
  return read;
}

}  // namespace engine
