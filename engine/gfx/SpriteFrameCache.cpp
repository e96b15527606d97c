/*
 * Reads property-list atlases with TinyXML and turns their entries into named frames pointing at
 * textures held by TextureCache. A first load and a reload both go through parseAtlas, which
 * collects the entries, fetches the picture, checks the rectangles against it and then stores the
 * frames. Frames and atlas names sit in two separate maps: parseAtlas writes the frames, while
 * loadAtlas records the atlas name after a successful parse. The helpers at the top read values
 * out of a dictionary, where a key element and its value element are siblings.
 */
#include "engine/gfx/SpriteFrameCache.h"

#include <tinyxml.h>

#include <cstdio>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextureCache.h"

namespace engine {
namespace {

// "{a,b}" -> two numbers.
bool parsePair(const char* text, float& a, float& b) {
  if (!text) return false;
  char tail = 0;
  // The trailing %c catches text after the pair: "{3,-2}" converts two items and passes, "{3,-2}x"
  // converts three and fails. A failed parse may already have written a, so callers must drop the
  // result.
  return std::sscanf(text, " { %f , %f } %c", &a, &b, &tail) == 2;
}

// "{{x,y},{w,h}}" -> four numbers.
bool parseRect(const char* text, Rect& r) {
  if (!text) return false;
  float x, y, w, h;
  char tail = 0;
  // Reads into locals first, so r keeps its old value when the text does not match.
  if (std::sscanf(text, " { { %f , %f } , { %f , %f } } %c", &x, &y, &w, &h, &tail) != 4) {
    return false;
  }
  r = Rect(x, y, w, h);
  return true;
}

// The value element that follows <key>name</key> inside a <dict>, or nullptr.
const TiXmlElement* dictValue(const TiXmlElement* dict, const char* name) {
  for (const TiXmlElement* key = dict->FirstChildElement("key"); key;
       key = key->NextSiblingElement("key")) {
    const char* text = key->GetText();
    // Keys and values alternate as siblings, so the value is the next element of whatever kind;
    // callers check its tag themselves.
    if (text && std::string(text) == name) return key->NextSiblingElement();
  }
  return nullptr;
}

const char* stringValue(const TiXmlElement* dict, const char* name) {
  const TiXmlElement* v = dictValue(dict, name);
  if (!v || std::string(v->Value()) != "string") return nullptr;
  // An empty string element gives "" rather than nullptr, which keeps "present but empty" apart
  // from "absent".
  return v->GetText() ? v->GetText() : "";
}

// The second name is tried when the first is absent or not a string. An empty first value still
// wins, and the pair and rectangle parsers then reject it.
const char* firstString(const TiXmlElement* dict, const char* a, const char* b) {
  const char* s = stringValue(dict, a);
  return s ? s : stringValue(dict, b);
}

// The value is carried by the tag itself (true or false), not by text; a missing key counts as
// false.
bool boolValue(const TiXmlElement* dict, const char* a, const char* b) {
  const TiXmlElement* v = dictValue(dict, a);
  if (!v) v = dictValue(dict, b);
  return v && std::string(v->Value()) == "true";
}

// Keeps the slash so that a file name can be appended directly: "ui/cards.plist" gives "ui/", and
// a name without a slash gives "".
std::string folderOf(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache* instance = new SpriteFrameCache();
  return instance;
}

void SpriteFrameCache::resetForTests() {
  getInstance()->frames_.clear();
  getInstance()->atlases_.clear();
}

bool SpriteFrameCache::loadAtlas(const std::string& plistName) { return loadAtlas(plistName, ""); }

bool SpriteFrameCache::loadAtlas(const std::string& plistName, const std::string& textureName) {
  // The atlas name alone is the key, so a repeated load returns here whatever picture it names.
  if (atlases_.count(plistName)) return true;
  std::string xml;
  if (!FileUtils::getInstance()->getContents(plistName, xml)) {
    log("SpriteFrameCache: atlas \"%s\" cannot be read", plistName.c_str());
    return false;
  }
  if (!parseAtlas(plistName, xml, textureName)) return false;
  // Stores the name as the caller gave it, possibly empty, so that reloadAll works out the picture
  // again from the file's current metadata.
  atlases_[plistName] = textureName;
  return true;
}

int SpriteFrameCache::reloadAll() {
  int read = 0;
  for (const auto& [plistName, textureName] : atlases_) {
    std::string xml;
    if (!FileUtils::getInstance()->getContents(plistName, xml)) {
      log("SpriteFrameCache: atlas \"%s\" cannot be read again; its frames stay", plistName.c_str());
      continue;
    }
    // parseAtlas leaves atlases_ alone, so this loop's iteration stays valid. Frames that the new
    // file no longer lists remain in the cache.
    if (parseAtlas(plistName, xml, textureName)) ++read;
  }
  return read;
}

bool SpriteFrameCache::parseAtlas(const std::string& plistName, const std::string& xml,
                                  std::string textureName) {
  // The parser steps over a whole UTF-8 sequence at once, so a sequence cut by the end of
  // the file would take it past the terminating zero: zeros for the longest one follow.
  const std::string padded = xml + std::string(4, '\0');
  TiXmlDocument doc;
  doc.Parse(padded.c_str());
  if (doc.Error()) {
    log("SpriteFrameCache: atlas \"%s\" is not XML: %s (line %d)", plistName.c_str(),
        doc.ErrorDesc(), doc.ErrorRow());
    return false;
  }
  const TiXmlElement* plist = doc.RootElement();
  const TiXmlElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
  const TiXmlElement* frames = root ? dictValue(root, "frames") : nullptr;
  if (!frames || std::string(frames->Value()) != "dict") {
    log("SpriteFrameCache: atlas \"%s\" has no frames dictionary", plistName.c_str());
    return false;
  }
  if (textureName.empty()) {
    const TiXmlElement* meta = dictValue(root, "metadata");
    const char* file = meta ? stringValue(meta, "textureFileName") : nullptr;
    if (file && *file) {
      textureName = folderOf(plistName) + file;
    } else {
      const size_t dot = plistName.find_last_of('.');
      // "ui/cards.plist" becomes "ui/cards.png"; with no dot in the name, substr takes it whole.
      textureName = plistName.substr(0, dot) + ".png";
    }
  }

  // Parse everything before touching the cache, so a bad entry keeps nothing.
  std::vector<std::pair<std::string, SpriteFrame>> parsed;
  for (const TiXmlElement* key = frames->FirstChildElement("key"); key;
       key = key->NextSiblingElement("key")) {
    const TiXmlElement* entry = key->NextSiblingElement();
    const char* name = key->GetText();
    if (!name || !entry || std::string(entry->Value()) != "dict") {
      log("SpriteFrameCache: atlas \"%s\": frame entry without a dictionary", plistName.c_str());
      return false;
    }
    SpriteFrame frame;
    if (!parseRect(firstString(entry, "frame", "textureRect"), frame.rect) ||
        frame.rect.size.width < 0 || frame.rect.size.height < 0) {
      log("SpriteFrameCache: atlas \"%s\": frame \"%s\" has no valid rectangle", plistName.c_str(),
          name);
      return false;
    }
    frame.rotated = boolValue(entry, "rotated", "textureRotated");
    const char* offset = firstString(entry, "offset", "spriteOffset");
    if (offset && !parsePair(offset, frame.offset.x, frame.offset.y)) {
      log("SpriteFrameCache: atlas \"%s\": frame \"%s\" has a bad offset", plistName.c_str(), name);
      return false;
    }
    // The default for an untrimmed frame, replaced below when the entry gives a source size.
    frame.originalSize = frame.rect.size;
    const char* source = firstString(entry, "sourceSize", "spriteSourceSize");
    if (source && !parsePair(source, frame.originalSize.width, frame.originalSize.height)) {
      log("SpriteFrameCache: atlas \"%s\": frame \"%s\" has a bad source size", plistName.c_str(),
          name);
      return false;
    }
    parsed.emplace_back(name, frame);
  }

  // Fetched after the entries have parsed, so a malformed atlas does not load its picture; the
  // bounds check below needs the texture's size.
  Texture* texture = TextureCache::getInstance()->getTexture(textureName);
  if (!texture) {
    log("SpriteFrameCache: atlas \"%s\": picture \"%s\" missing", plistName.c_str(),
        textureName.c_str());
    return false;
  }
  for (auto& [name, frame] : parsed) {
    const Rect& r = frame.rect;
    // The rectangle holds the unturned size, so a turned frame covers swapped sides in the
    // picture: {{10,20},{30,50}} turned spans x 10 to 60 and y 20 to 50. Touching the right or
    // bottom edge is allowed.
    const float w = frame.rotated ? r.size.height : r.size.width;
    const float h = frame.rotated ? r.size.width : r.size.height;
    if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > texture->getPixelsWide() ||
        r.origin.y + h > texture->getPixelsHigh()) {
      log("SpriteFrameCache: atlas \"%s\": frame \"%s\" lies outside its picture",
          plistName.c_str(), name.c_str());
      return false;
    }
  }
  // A separate pass, so that a frame failing the bounds check cannot leave earlier ones stored.
  for (auto& [name, frame] : parsed) {
    frame.texture = texture;
    addFrame(name, frame);
  }
  return true;
}

void SpriteFrameCache::addFrame(const std::string& name, const SpriteFrame& frame) {
  // Assigning to an existing map element keeps its address, which is what lets pointers from
  // findFrame survive a reload.
  frames_[name] = frame;
}

bool SpriteFrameCache::isAtlasLoaded(const std::string& plistName) const {
  return atlases_.count(plistName) != 0;
}

const SpriteFrame* SpriteFrameCache::findFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : &it->second;
}

}  // namespace engine
