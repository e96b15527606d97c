#include "CAndroidLaunch.h"

#include "AppDelegate.h"
#include "CAndroidSurface.h"
#include "base/CGlobal.h"
#include "base/DebugLog.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/ui/UiInput.h"
#include "lobby/CStartScene.h"
#include "lobby/ClientRuntime.h"

namespace android_launch {
namespace {

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// The SDL audio driver wanted unless SDL_AUDIODRIVER names one: the device's own on
// Android; on this machine the library runs unattended, into SDL's dummy driver.
#ifdef __ANDROID__
constexpr const char* kAudioDriver = "";
#else
constexpr const char* kAudioDriver = "dummy";
#endif

void StartClient() {
  CGlobal::getInstance();  // the configuration, and the scale factor of this surface
  engine::ui::UiInput::install();
  StartClientRuntime(kAudioDriver);
  AppDelegate::SetStartSceneFactory([] { return CStartScene::scene(); });
}

}  // namespace

bool SetFolders(const std::string& resources, const std::string& writable) {
  if (AppDelegate::sharedApplication()) {
    engine::log("folders named after the first surface: ignored");
    return false;
  }
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths({WithSlash(resources)});
  if (!files->isFileExist("config/main_config.xml")) {
    engine::log("no config/main_config.xml under the resource folder %s", resources.c_str());
    return false;
  }
  if (!files->setWritablePath(WithSlash(writable))) {
    engine::log("the writable folder %s cannot be used", writable.c_str());
    return false;
  }
#ifndef __ANDROID__
  // Off the device there is no shared storage: the debug log goes to the writable folder.
  SetDebugLogFolder(files->getWritablePath());
#endif
  engine::log("resources %s, writable folder %s", resources.c_str(),
              files->getWritablePath().c_str());
  return true;
}

void SurfaceCreated(int width, int height) {
  if (width <= 0 || height <= 0) {
    engine::log("surface created with an unusable size %d x %d, ignored", width, height);
    return;
  }
  const bool first = AppDelegate::sharedApplication() == nullptr;
  // A new target either way: a later surface means the old graphics context is gone.
  if (!CAndroidSurface::instance().Create(width, height)) return;
  if (first) StartClient();
  AppDelegate::SurfaceCreated(width, height);
}

}  // namespace android_launch
