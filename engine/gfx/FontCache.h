// FontCache: opened TrueType fonts by (file, size). Font names used by the screens
// ("Arial", "Verdana-Bold", the system font, ...) all map to one font that covers Chinese,
// found through fontconfig; a name ending in "-Bold" or "Bold" gets the bold style. A
// name that is a font file found through the search paths (".ttf", ".ttc", ".otf") is
// used as it is.
//
// Threads: main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
 public:
  static FontCache* getInstance();
  // Closes every font (only while no label is being rendered).
  static void resetForTests();

  // The font for a name and a pixel size; nullptr (logged once) when none can be opened.
  TTF_Font* getFont(const std::string& fontName, int pixelSize);
  // Closes every font after the graphics context was lost; they open again from their
  // files when next asked for, and labels render their text again (generation()).
  // Returns how many were closed.
  int reloadAll();
  // How many (font, size) pairs are open.
  size_t size() const { return fonts_.size(); }
  // Changes with every reloadAll: a label rendered under another generation renders again.
  unsigned generation() const { return generation_; }
  // The file of the CJK font fontconfig found ("" when none).
  const std::string& getDefaultFontFile();

  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

 private:
  FontCache() = default;
  std::string fileForName(const std::string& fontName);

  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // by (file + style, size)
  std::string defaultFile_;
  bool defaultSearched_ = false;
  bool reportedMissing_ = false;
  unsigned generation_ = 0;
};

}  // namespace engine
