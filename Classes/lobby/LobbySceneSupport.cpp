/*
 * Helpers the lobby scene's files share. Text supplies the language string Format fills in, and
 * Answer supplies the JSON ErrorCode reads, while AddArmature loads an armature's packaged files
 * and starts it. Format and ErrorCode return a fallback when their input does not fit, so callers
 * need no separate failure path.
 */
#include "lobby/LobbySceneSupport.h"

#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/gfx/actions/ArmatureAnimation.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"

namespace lobby_support {

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

std::string Format(const char* key, const std::vector<long long>& values) {
  const std::string format = Text(key);
  std::string out;
  // The pattern comes from the language table, so its placeholders may not match the values. The
  // raw text is then returned and the key logged.
  if (FormatIntegers(format, values, out)) return out;
  engine::log("lobby: the text \"%s\" is not a format for %zu number(s)", key, values.size());
  return format;
}

const engine::JsonDocument* Answer(const CNotification& n) {
  return static_cast<const engine::JsonDocument*>(n.data);
}

int ErrorCode(const CNotification& n) {
  const engine::JsonDocument* json = Answer(n);
  // A missing answer must not read as 0, which stands for success.
  return json ? CHTTPRequest::GetIntFromJsonByKey(*json, "ErrorCode") : -1;
}

bool ScoresShown() { return CGameConfig::getInstance()->isShowScore(); }

// 40 and 1000 have a picture, 41 and 999 do not.
bool HasFacePicture(int faceId) { return faceId < 41 || (faceId >= 1000 && faceId <= 1999); }
std::string FacePath(int faceId) { return "common/userface/" + std::to_string(faceId) + ".png"; }

void AddArmature(engine::Node* parent, const std::string& folder, const std::string& name,
                 const engine::Vec2& position, int z, const std::string& movement) {
  if (parent == nullptr) return;
  // `folder` must bring its own trailing slash: "a/" and "b" give a/b.ExportJson, a/b0.png and
  // a/b0.plist. Only the first is tested for.
  const std::string exportJson = folder + name + ".ExportJson";
  if (!engine::FileUtils::getInstance()->isFileExist(exportJson)) return;  // not packaged
  engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
      folder + name + "0.png", folder + name + "0.plist", exportJson);
  auto armature = engine::Armature::create(name);
  armature->setPosition(position);
  parent->addChild(armature, z);
  if (movement.empty()) {
    armature->getAnimation()->playWithIndex(0);
  } else {
    armature->getAnimation()->play(movement);
  }
}

}  // namespace lobby_support
