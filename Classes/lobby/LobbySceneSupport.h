// Helpers shared by the source files of CLobbyScene: language texts, web answers, the
// session values of web requests, face pictures and the lobby's armatures.
//
// Threads: main thread only.
#pragma once

#include <string>
#include <vector>

#include "base/CNotification.h"
#include "engine/core/Json.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Geometry.h"
#include "engine/gfx/Node.h"
#include "web/WebAction.h"
#include "web/ui/UserWebAction.h"

namespace lobby_support {

constexpr const char* kLayoutFile = "lobby.json";
// Texts of the lobby's own, for screens and bonuses no other table names.
constexpr const char* kTextNotOpen = "LBS_FeatureNotOpen";
constexpr const char* kTextLoginBonus = "LBS_LoginBonus";

inline const engine::Color3B kNameColour{56, 58, 30};
inline const engine::Color3B kVipNameColour{247, 188, 32};

std::string Text(const char* key);
// A language text used as a format for integers; the bare text (logged) when it does not fit.
std::string Format(const char* key, const std::vector<long long>& values);

// The JSON answer a web notification carries, or null; its "ErrorCode" (-1 without one).
const engine::JsonDocument* Answer(const CNotification& n);
int ErrorCode(const CNotification& n);

using user_web::SendUserAction;
using user_web::Session;
using user_web::UserId;
bool ScoresShown();

// Face pictures exist for ids below 41 and from 1000 to 1999.
bool HasFacePicture(int faceId);
std::string FacePath(int faceId);

// Puts an armature of `name` (files under `folder`) on `parent` when they are packaged and
// plays `movement` (the first one when empty).
void AddArmature(engine::Node* parent, const std::string& folder, const std::string& name,
                 const engine::Vec2& position, int z, const std::string& movement);

}  // namespace lobby_support
