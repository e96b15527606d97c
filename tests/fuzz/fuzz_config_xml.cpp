// Feeds hostile XML to the readers of configuration files and atlas property lists.
//
// The first byte picks the reader:
//   0-6: the rest is one of the seven configuration tables under "config/" (main
//        configuration, errors, web errors, language, effects, music, masked words); the
//        tables are loaded again and looked up, and a text is masked with the words;
//   7:   the rest is a sprite atlas property list over a small picture; every frame the
//        atlas keeps must be finite and lie inside its picture.
// The card view's property lists are read by the table screen's hand view, which needs
// the graphics layer, so they are not fed here.
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>
#include <tinyxml.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/CGlobal.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kConfigFiles[] = {
    "main_config.xml", "errorcode.xml", "web_errorcode.xml",        "language.xml",
    "effect.xml",      "music.xml",     "SensitiveWordsConfig.xml",
};
constexpr size_t kConfigFileCount = sizeof(kConfigFiles) / sizeof(kConfigFiles[0]);
constexpr int kPictureSide = 64;

struct Sandbox {
  std::string root;
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "fuzz_xml_XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    root = pattern + "/";
    fs::create_directories(root + "config");
    engine::setLogSink([](const std::string&) {});  // bad files are expected and many
    engine::FileUtils::getInstance()->setSearchPaths({root});
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, kPictureSide, kPictureSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture || IMG_SavePNG(picture, (root + "atlas.png").c_str()) != 0) abort();
    SDL_FreeSurface(picture);
    atexit([] {
      std::error_code ignored;
      fs::remove_all(get().root, ignored);
    });
  }
  static Sandbox& get() {
    static Sandbox* s = new Sandbox();  // never destroyed: the exit handler uses it
    return *s;
  }
};

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void FeedConfig(size_t file, const uint8_t* data, size_t size) {
  const Sandbox& box = Sandbox::get();
  for (size_t i = 0; i < kConfigFileCount; ++i) {
    const std::string path = box.root + "config/" + kConfigFiles[i];
    if (i == file) {
      Write(path, data, size);
    } else {
      std::error_code ignored;
      fs::remove(path, ignored);
    }
  }
  CGlobal::ResetForTests();
  CGlobal* global = CGlobal::getInstance();
  (void)global->GetMainConfig("webservice_ip");
  (void)global->GetText("LL_LoginPWDError");
  (void)global->GetError(0);
  (void)global->GetWebError(-1);
  (void)global->GetSEffect("");
  (void)global->GetMusic("MUSICFILE_BOMBEDBG");
  std::string text(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
  text += " a text to mask ***";
  global->ReplaceXXWords(text);
}

// Every frame named by a <key> of the atlas that the cache kept.
void CheckFrames(const uint8_t* data, size_t size) {
  TiXmlDocument doc;
  doc.Parse(std::string(reinterpret_cast<const char*>(data), size).c_str());
  if (doc.Error()) return;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  std::vector<const TiXmlNode*> open{&doc};
  while (!open.empty()) {
    const TiXmlNode* node = open.back();
    open.pop_back();
    for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement()) {
      open.push_back(e);
      if (std::string(e->Value()) != "key" || !e->GetText()) continue;
      const engine::SpriteFrame* frame = cache->findFrame(e->GetText());
      if (!frame) continue;
      const engine::Rect& r = frame->rect;
      const float w = frame->rotated ? r.size.height : r.size.width;
      const float h = frame->rotated ? r.size.width : r.size.height;
      const float values[] = {r.origin.x,
                              r.origin.y,
                              w,
                              h,
                              frame->offset.x,
                              frame->offset.y,
                              frame->originalSize.width,
                              frame->originalSize.height};
      for (float v : values) {
        if (!std::isfinite(v)) abort();
      }
      if (r.origin.x < 0 || r.origin.y < 0 || w < 0 || h < 0 || r.origin.x + w > kPictureSide ||
          r.origin.y + h > kPictureSide) {
        abort();
      }
    }
  }
}

void FeedAtlas(const uint8_t* data, size_t size) {
  const Sandbox& box = Sandbox::get();
  Write(box.root + "atlas.plist", data, size);
  engine::SpriteFrameCache::resetForTests();
  if (engine::SpriteFrameCache::getInstance()->loadAtlas("atlas.plist", "atlas.png")) {
    CheckFrames(data, size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sandbox::get();
  if (size < 1) return 0;
  const size_t mode = data[0] % (kConfigFileCount + 1);
  if (mode < kConfigFileCount) {
    FeedConfig(mode, data + 1, size - 1);
  } else {
    FeedAtlas(data + 1, size - 1);
  }
  return 0;
}
