// Configuration and language tables: the seven key/value files under "config/" read once
// at start, the sensitive-word list, and the scale factor of the 1280 x 720 artwork.
//
// Threads: main thread only. The maps are filled during the first getInstance() call (or
// ResetForTests) and only read afterwards, but for the command-line overrides of
// SetMainConfig at start-up.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"

class TiXmlDocument;
class TiXmlElement;

class CGlobal {
 public:
  using TextMap = std::map<std::string, std::string>;

  // Creates the holder and runs Init() on first use; never destroyed.
  static CGlobal* getInstance();
  // Empties every table and runs Init() again, reading the files through the current
  // search paths and the current frame size. Test fixtures call it.
  static void ResetForTests();

  // Computes the scale factor from the window size, then loads the configuration.
  void Init();
  // Reads the seven files, each into its map, then splits the sensitive-word list.
  void InitConfig();
  // Loads one file into `map`; the number of child elements walked, or -1 when the file
  // could not be loaded.
  int ReadKeyValueFile(const std::string& path, TextMap& map);

  // Lookups never fail: an unknown key or code gives the empty text.
  std::string GetText(const std::string& key) const;
  std::string GetError(int code) const;
  std::string GetWebError(int code) const;
  std::string GetMainConfig(const std::string& key) const;
  // Overrides one main-configuration value after loading (the desktop program's command
  // line points the client at another server this way).
  void SetMainConfig(const std::string& key, const std::string& value);
  // Overrides one language text after loading (an address text that follows the web
  // service the command line names).
  void SetText(const std::string& key, const std::string& value);
  std::string GetSEffect(const std::string& key) const;
  std::string GetMusic(const std::string& key) const;
  const std::vector<std::string>& GetSensitiveWords() const { return sensitiveWords_; }

  // Masks every sensitive word in `text` with "***".
  void ReplaceXXWords(std::string& text) const;
  // Replaces every occurrence of `search` (an empty one changes nothing).
  static void ReplaceStr(std::string& text, const std::string& search,
                         const std::string& replacement);
  static void ReplaceStr(std::string& text, const std::string& search, int replacement);
  // Replaces every `from` character of a zero-terminated buffer by `to`.
  static void ReplaceStr(char* buffer, char from, char to);

  // The attribute's text with "|" turned into line breaks; "" when element or attribute
  // is missing.
  static std::string GetAttrFromXml(const TiXmlElement* element, const char* name);
  // Reads `path` through the engine's file lookup and parses it; null when the file
  // cannot be read or is not well-formed XML (both logged).
  static std::unique_ptr<TiXmlDocument> CreateDocumentFromFile(const std::string& path);

  // Uniform scale that fits the artwork into the window; nodes of the graphics layer take
  // it as their scale.
  float GetScaleFactor() const { return scale_; }
  static engine::Size getResSize() { return {1280, 720}; }
  // Stops the background music; the loaded music stays cached.
  void StopMusic();

  CGlobal(const CGlobal&) = delete;
  CGlobal& operator=(const CGlobal&) = delete;

 private:
  CGlobal() = default;
  void Clear();
  static std::string Lookup(const TextMap& map, const std::string& key);

  float scale_ = 1.0f;
  TextMap mainConfig_;
  TextMap errors_;
  TextMap webErrors_;
  TextMap language_;
  TextMap effects_;
  TextMap music_;
  TextMap sensitiveConfig_;
  std::vector<std::string> sensitiveWords_;
};

// Plays the sound effect of `key` once, when effects are switched on.
void PlaySEffect(const std::string& key);
// Plays the music of `key` as looping background music, when music is switched on.
void PlayMusic(const std::string& key);
