// SpriteFrameCache: the named frames of every property-list atlas loaded so far.
//
// Atlas files are XML property lists: a "frames" dictionary of frame name -> dictionary,
// and a "metadata" dictionary whose "textureFileName" names the picture, relative to the
// atlas file's folder (without it, the atlas name with ".png"). A frame has, as strings:
//   "frame" "{{x,y},{w,h}}"   rectangle in the picture, origin top left (format 2), or
//   "textureRect"             the same (format 3);
//   "offset" / "spriteOffset" "{x,y}": trim offset, y up (optional, default {0,0});
//   "sourceSize" / "spriteSourceSize" "{w,h}": untrimmed size (optional, default w,h);
// and "rotated" / "textureRotated" <true/> or <false/> (optional): stored turned 90
// degrees clockwise.
//
// Loading an atlas twice is harmless (the second load is skipped). A bad atlas is
// reported and nothing of it is kept; frames already in the cache stay.
//
// Threads: main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/gfx/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  // Forgets every frame and atlas (call before TextureCache::resetForTests).
  static void resetForTests();

  // Loads the frames of an atlas found through the file search paths. False (logged) when
  // the file is missing, is not a property list of that shape, or its picture is missing.
  bool loadAtlas(const std::string& plistName);
  // The same with the picture named explicitly.
  bool loadAtlas(const std::string& plistName, const std::string& textureName);
  bool isAtlasLoaded(const std::string& plistName) const;
  // Reads every loaded atlas again from its file (after the graphics context was lost);
  // its frames change in place, so sprites showing them stay valid. Returns how many
  // atlases were read; one that cannot be read keeps its old frames (logged).
  int reloadAll();

  void addFrame(const std::string& name, const SpriteFrame& frame);
  // nullptr when no loaded atlas has the frame. The pointer stays valid until
  // resetForTests (a frame replaced by a later atlas changes in place).
  const SpriteFrame* findFrame(const std::string& name) const;
  size_t size() const { return frames_.size(); }

  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

 private:
  SpriteFrameCache() = default;
  bool parseAtlas(const std::string& plistName, const std::string& xml, std::string textureName);

  std::map<std::string, SpriteFrame> frames_;
  std::map<std::string, std::string> atlases_;  // atlas -> picture named explicitly ("": its own)
};

}  // namespace engine
