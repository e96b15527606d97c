/*
 * Reloads the texture, atlas and font caches in that order, then logs and returns the counts they
 * report.
 */
#include "engine/gfx/GraphicsReload.h"

#include "engine/core/Log.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"

namespace engine {

GraphicsReloadReport ReloadAllGraphics() {
  GraphicsReloadReport report;
  // Pictures first: the atlases find theirs in the texture cache.
  report.textures = TextureCache::getInstance()->reloadAll();
  report.atlases = SpriteFrameCache::getInstance()->reloadAll();
  // This also raises the font generation, which Label::draw compares with its own to know that its
  // text is stale.
  report.fonts = FontCache::getInstance()->reloadAll();
  log("graphics reloaded: %d of %zu texture(s), %d atlas(es), %d font(s) to open again",
      report.textures, TextureCache::getInstance()->size(), report.atlases, report.fonts);
  return report;
}

}  // namespace engine
