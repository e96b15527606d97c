/*
 * Loads the key/value configuration files into maps on first use and answers lookups from memory.
 * Init computes the artwork scale and calls InitConfig, which sends each file through
 * ReadKeyValueFile and CreateDocumentFromFile. A file that fails to load adds nothing to its map,
 * so its lookups give empty text. PlaySEffect and PlayMusic build on the lookups to turn a key
 * into a sound file.
 */
#include "base/CGlobal.h"

#include <tinyxml.h>

#include "base/SoundSwitches.h"
#include "base/Utils.h"
#include "engine/core/Audio.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

// Source name in the load log lines (never the build machine's path).
constexpr const char* kSourceName = "CGlobal.cpp";
constexpr const char* kConfigFolder = "config/";
constexpr const char* kSensitiveKey = "SensitiveWordsConfig";

}  // namespace

// Init runs inside the initialisation of the static, so nothing it calls may call getInstance()
// again: re-entering the initialisation is undefined behaviour. The object is never deleted, so it
// stays usable while other statics are destroyed at exit.
CGlobal* CGlobal::getInstance() {
  static CGlobal* instance = [] {
    auto* created = new CGlobal();
    created->Init();
    return created;
  }();
  return instance;
}

void CGlobal::ResetForTests() {
  CGlobal* global = getInstance();
  // Loading only adds or overwrites keys, so without this step entries of the earlier files and
  // overrides from SetMainConfig or SetText would survive.
  global->Clear();
  global->Init();
}

void CGlobal::Clear() {
  scale_ = 1.0f;
  for (TextMap* map :
       {&mainConfig_, &errors_, &webErrors_, &language_, &effects_, &music_, &sensitiveConfig_}) {
    map->clear();
  }
  sensitiveWords_.clear();
}

void CGlobal::Init() {
  const engine::Size frame = engine::Director::getInstance()->getFrameSize();
  const engine::Size art = getResSize();
  const float byWidth = frame.width / art.width;
  const float byHeight = frame.height / art.height;
  // The smaller ratio keeps the whole artwork inside the window. A frame of 800 x 480 gives 0.625
  // by width and about 0.667 by height; 0.625 is taken, and the artwork covers 800 x 450.
  scale_ = byWidth > byHeight ? byHeight : byWidth;
  InitConfig();
}

void CGlobal::InitConfig() {
  const std::pair<const char*, TextMap*> files[] = {
      {"main_config.xml", &mainConfig_},
      {"errorcode.xml", &errors_},
      {"web_errorcode.xml", &webErrors_},
      {"language.xml", &language_},
      {"effect.xml", &effects_},
      {"music.xml", &music_},
      {"SensitiveWordsConfig.xml", &sensitiveConfig_},
  };
  // The results are not checked, so one file that fails to load does not keep the others from
  // loading.
  for (const auto& [name, map] : files) ReadKeyValueFile(std::string(kConfigFolder) + name, *map);

  sensitiveWords_.clear();
  // The whole word list is the value of a single entry, with the words separated by commas.
  // Without that entry the list stays empty after the clear above.
  auto words = sensitiveConfig_.find(kSensitiveKey);
  if (words != sensitiveConfig_.end()) SplitString(words->second, sensitiveWords_, ',');
}

std::unique_ptr<TiXmlDocument> CGlobal::CreateDocumentFromFile(const std::string& path) {
  engine::log("%s:%d->load xml file %s", kSourceName, __LINE__, path.c_str());
  std::string bytes;
  if (!engine::FileUtils::getInstance()->getContents(path, bytes)) {
    engine::log("%s:%d->load xml file %s error!", kSourceName, __LINE__, path.c_str());
    return nullptr;
  }
  // Taken before the zeros are appended, so the log lines report the file's own length.
  const int length = static_cast<int>(bytes.size());
  // The parser wants a zero-terminated buffer, and it steps over a whole UTF-8 sequence at
  // once: a sequence cut by the end of the file would take it past a single terminating
  // zero, so zeros for the longest sequence follow the bytes.
  bytes.append(4, '\0');
  engine::log("%s:%d->load xml file %s get data len:%d", kSourceName, __LINE__, path.c_str(),
              length);
  auto document = std::make_unique<TiXmlDocument>();
  document->Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (document->Error()) {
    // A file that is not well-formed is not loaded at all, rather than half of it.
    engine::log("%s:%d->load xml file %s error! %s (line %d, column %d)", kSourceName, __LINE__,
                path.c_str(), document->ErrorDesc(), document->ErrorRow(), document->ErrorCol());
    return nullptr;
  }
  engine::log("%s:%d->load xml file %s success! get data len:%d", kSourceName, __LINE__,
              path.c_str(), length);
  return document;
}

// Takes the direct children of the root as entries, whatever their element names. Nested elements
// are not visited, and a document without a root gives 0.
int CGlobal::ReadKeyValueFile(const std::string& path, TextMap& map) {
  std::unique_ptr<TiXmlDocument> document = CreateDocumentFromFile(path);
  if (!document) {
    engine::log("load xml file %s error!", path.c_str());
    return -1;
  }
  int walked = 0;
  const TiXmlElement* root = document->RootElement();
  for (const TiXmlElement* entry = root ? root->FirstChildElement() : nullptr; entry != nullptr;
       entry = entry->NextSiblingElement()) {
    // Counts entries before they are checked, so the result can exceed the number of keys stored:
    // three children, one of them without a key, give 3 but store at most two.
    ++walked;
    std::string key = GetAttrFromXml(entry, "key");
    std::string value = GetAttrFromXml(entry, "value");
    if (key.empty()) {
      engine::log("main config have a error:name=%s value=%s", key.c_str(), value.c_str());
      continue;
    }
    // A repeated key is only logged here. The assignment below still runs, so the last entry in
    // the file wins.
    if (map.count(key) != 0) {
      engine::log("%s->there is a same key(%s) with value(%s) already!!", "ReadKeyValueFile",
                  key.c_str(), value.c_str());
    }
    map[key] = std::move(value);
  }
  return walked;
}

std::string CGlobal::Lookup(const TextMap& map, const std::string& key) {
  auto found = map.find(key);
  return found == map.end() ? std::string() : found->second;
}

std::string CGlobal::GetText(const std::string& key) const { return Lookup(language_, key); }
// Codes are looked up as plain decimal text: 5 matches the key "5" but not "05", and -5 matches
// "-5".
std::string CGlobal::GetError(int code) const { return Lookup(errors_, std::to_string(code)); }
std::string CGlobal::GetWebError(int code) const {
  return Lookup(webErrors_, std::to_string(code));
}
std::string CGlobal::GetMainConfig(const std::string& key) const {
  return Lookup(mainConfig_, key);
}

void CGlobal::SetMainConfig(const std::string& key, const std::string& value) {
  // Keeps the loader's rule that no entry has an empty key.
  if (key.empty()) return;
  mainConfig_[key] = value;
}
void CGlobal::SetText(const std::string& key, const std::string& value) {
  if (key.empty()) return;
  language_[key] = value;
}
std::string CGlobal::GetSEffect(const std::string& key) const { return Lookup(effects_, key); }
std::string CGlobal::GetMusic(const std::string& key) const { return Lookup(music_, key); }

void CGlobal::ReplaceXXWords(std::string& text) const {
  // The words run in list order, each over the text the earlier ones left. An empty word in the
  // list does no harm because ReplaceStr ignores it.
  for (const std::string& word : sensitiveWords_) ReplaceStr(text, word, "***");
}

void CGlobal::ReplaceStr(std::string& text, const std::string& search,
                         const std::string& replacement) {
  // An empty text is found at every position, so the loop below would never end.
  if (search.empty()) return;
  // The search goes on behind the inserted text, so a replacement that contains the
  // searched text never loops.
  for (size_t at = text.find(search); at != std::string::npos;
       at = text.find(search, at + replacement.size())) {
    text.replace(at, search.size(), replacement);
  }
}

void CGlobal::ReplaceStr(std::string& text, const std::string& search, int replacement) {
  ReplaceStr(text, search, std::to_string(replacement));
}

// Works in place and keeps the length, which lets GetAttrFromXml run it directly on a string's own
// buffer.
void CGlobal::ReplaceStr(char* buffer, char from, char to) {
  if (buffer == nullptr) return;
  for (char* p = buffer; *p != '\0'; ++p) {
    if (*p == from) *p = to;
  }
}

std::string CGlobal::GetAttrFromXml(const TiXmlElement* element, const char* name) {
  if (element == nullptr || name == nullptr) return {};
  const char* raw = element->Attribute(name);
  if (raw == nullptr) return {};
  // Copied because the attribute's text belongs to the document, which must stay unchanged and may
  // be freed before the result is used.
  std::string text(raw);
  // Valid for an empty attribute too: &text[0] then points at the terminating zero and the loop
  // ends at once.
  ReplaceStr(&text[0], '|', '\n');
  return text;
}

void CGlobal::StopMusic() { engine::AudioEngine::getInstance()->stopBackgroundMusic(false); }

void PlaySEffect(const std::string& key) {
  // Tested before the lookup, so a missing key is logged only while effects are on.
  if (!g_EffectState) return;
  const std::string file = CGlobal::getInstance()->GetSEffect(key);
  if (file.empty()) {
    engine::log("%s not find sound effect with key:%s", "PlaySEffect", key.c_str());
    return;
  }
  engine::AudioEngine::getInstance()->playEffect(file);
}

void PlayMusic(const std::string& key) {
  // Read only when music is asked for. Clearing the switch does not stop music that is already
  // playing; that takes StopMusic.
  if (!g_EnableMusic) return;
  const std::string file = CGlobal::getInstance()->GetMusic(key);
  if (file.empty()) {
    engine::log("%s not find sound effect with key:%s", "PlayMusic", key.c_str());
    return;
  }
  engine::AudioEngine::getInstance()->playBackgroundMusic(file, true);
}
