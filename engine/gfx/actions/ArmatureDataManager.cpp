/*
 * Loads animation files and keeps the parsed data under the name written inside each file. A file
 * is resolved to its full path, read and parsed, its atlases are loaded, and only then is it
 * entered in both maps, so a failure on the way registers no animation. getAnimationData() hands
 * out shared pointers, so an armature keeps its data after the entry is replaced or forgotten.
 */
#include "engine/gfx/actions/ArmatureDataManager.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteFrameCache.h"

namespace engine {
namespace {

// Keeps the slash so that a file name can be appended: "ui/hero.json" gives "ui/", and "hero.json"
// gives an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
  static ArmatureDataManager* instance = new ArmatureDataManager();
  return instance;
}

void ArmatureDataManager::resetForTests() {
  getInstance()->byName_.clear();
  getInstance()->fileToName_.clear();
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& exportJson) {
  FileUtils* files = FileUtils::getInstance();
  const std::string full = files->fullPathForFilename(exportJson);
  if (full.empty()) {
    log("armature: no animation file \"%s\"", exportJson.c_str());
    return false;
  }
  // Keyed by full path, so different spellings that resolve to one file count as the same file.
  if (fileToName_.count(full) != 0) return true;
  std::string text;
  if (!files->getContents(exportJson, text)) return false;  // logged by FileUtils
  std::string error;
  std::optional<AnimationData> data = parseAnimationData(text, &error);
  if (!data) {
    log("armature: bad animation file \"%s\": %s", exportJson.c_str(), error.c_str());
    return false;
  }
  const std::string folder = folderOf(exportJson);
  for (const std::string& texture : data->textures) {
    std::string plist = folder + texture;
    // A texture not found beside the animation file is tried under its name as written.
    if (!files->isFileExist(plist)) plist = texture;
    if (!SpriteFrameCache::getInstance()->loadAtlas(plist)) {
      log("armature: animation file \"%s\" lacks its atlas \"%s\"", exportJson.c_str(),
          texture.c_str());
      return false;
    }
  }
  if (byName_.count(data->name) != 0) {
    log("armature: animation \"%s\" registered again from \"%s\"; the new one is used",
        data->name.c_str(), exportJson.c_str());
  }
  fileToName_[full] = data->name;
  // Copied out first, because the right side of the assignment below is evaluated before the map
  // lookup and moves data->name away.
  std::string name = data->name;
  byName_[name] = std::make_shared<const AnimationData>(std::move(*data));
  return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& image, const std::string& plist,
                                              const std::string& exportJson) {
  if (!SpriteFrameCache::getInstance()->loadAtlas(plist, image)) return false;  // logged
  return addArmatureFileInfo(exportJson);
}

std::shared_ptr<const AnimationData> ArmatureDataManager::getAnimationData(
    const std::string& name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

}  // namespace engine
