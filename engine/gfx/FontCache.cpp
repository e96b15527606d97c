/*
 * Turns a font name and a pixel size into an open SDL_ttf handle and keeps that handle for later
 * calls. getFont asks fileForName for a path, which falls back to one fontconfig search whose
 * result is remembered, then looks the path, style and size up in fonts_. The cache owns the
 * handles: resetForTests and reloadAll close them, so a pointer from getFont must not be held
 * across either.
 */
#include "engine/gfx/FontCache.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  // The length test comes first because the unsigned subtraction would wrap for a name shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFontFile(const std::string& name) {
  return endsWith(name, ".ttf") || endsWith(name, ".ttc") || endsWith(name, ".otf");
}

bool isBoldName(const std::string& name) {
  return endsWith(name, "Bold") || endsWith(name, "bold");
}

// The best font fontconfig knows for Chinese text.
std::string findCjkFont() {
  std::string file;
  if (!FcInit()) return file;
  for (const char* query : {"WenQuanYi Micro Hei", ":lang=zh-cn"}) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (!pattern) continue;
    // fontconfig expects both substitutions on a pattern before it is matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    FcLangSet* langs = nullptr;
    // FcFontMatch returns the nearest font even when the named family is not installed, so the
    // match counts only if it covers the language; otherwise the next query is tried.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang) {
      // The path belongs to the match pattern, so it is copied before that is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (!file.empty()) break;
  }
  return file;
}

}  // namespace

FontCache* FontCache::getInstance() {
  static FontCache* instance = new FontCache();
  return instance;
}

void FontCache::resetForTests() {
  FontCache* self = getInstance();
  for (auto& entry : self->fonts_) TTF_CloseFont(entry.second);
  self->fonts_.clear();
  self->reportedMissing_ = false;
}

int FontCache::reloadAll() {
  const int closed = static_cast<int>(fonts_.size());
  for (auto& entry : fonts_) TTF_CloseFont(entry.second);
  fonts_.clear();
  reportedMissing_ = false;
  ++generation_;
  return closed;
}

const std::string& FontCache::getDefaultFontFile() {
  if (!defaultSearched_) {
    // Set before the search, so a failed search is remembered too and its log line appears once.
    defaultSearched_ = true;
    defaultFile_ = findCjkFont();
    if (defaultFile_.empty()) log("FontCache: no font covering Chinese found through fontconfig");
  }
  return defaultFile_;
}

std::string FontCache::fileForName(const std::string& fontName) {
  if (isFontFile(fontName)) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fontName);
    if (!path.empty()) return path;
  }
  return getDefaultFontFile();
}

TTF_Font* FontCache::getFont(const std::string& fontName, int pixelSize) {
  if (pixelSize <= 0) pixelSize = 1;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (!reportedMissing_) log("FontCache: cannot start the font engine: %s", TTF_GetError());
    reportedMissing_ = true;
    return nullptr;
  }
  const std::string file = fileForName(fontName);
  if (file.empty()) return nullptr;
  const bool bold = isBoldName(fontName);
  // Bold is set on the handle itself, so it needs its own entry: "Arial" and "Verdana-Bold" at 24
  // may share a file but not a key.
  const auto key = std::make_pair(file + (bold ? "#bold" : ""), pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    if (!reportedMissing_) log("FontCache: cannot open \"%s\": %s", file.c_str(), TTF_GetError());
    // Failures are not cached: each later call tries to open again, but stays silent until the
    // flag is cleared.
    reportedMissing_ = true;
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_[key] = font;
  return font;
}

}  // namespace engine
