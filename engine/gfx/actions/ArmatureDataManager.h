// ArmatureDataManager: the animations registered from animation files
// (ANIMATION_FORMAT.md), by animation name. Registering a file also loads the atlases it
// lists into the sprite-frame cache; armatures are then created by the animation's name.
//
// Created on first use and never destroyed. Threads: main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/gfx/actions/AnimationData.h"

namespace engine {

class ArmatureDataManager {
 public:
  static ArmatureDataManager* getInstance();
  // Forgets every registered animation. Test fixtures call it in SetUp/TearDown.
  static void resetForTests();

  // Registers the animation in `exportJson` (looked up through the search paths) and
  // loads the atlases it lists, relative to the file's folder. A file registered before
  // is not read again. False (with a log line naming the file and the fault) when the
  // file is missing or malformed; nothing of a bad file is kept.
  bool addArmatureFileInfo(const std::string& exportJson);
  // The same, loading the texture part `plist` (with its picture `image`) first.
  bool addArmatureFileInfo(const std::string& image, const std::string& plist,
                           const std::string& exportJson);

  // The animation of that name, or null when none is registered.
  std::shared_ptr<const AnimationData> getAnimationData(const std::string& name) const;

  ArmatureDataManager(const ArmatureDataManager&) = delete;
  ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

 private:
  ArmatureDataManager() = default;

  std::map<std::string, std::shared_ptr<const AnimationData>> byName_;
  std::map<std::string, std::string> fileToName_;  // registered files, by full path
};

}  // namespace engine
