/*
 * Makes pictures by drawing the running scene into the current render target once more and writing
 * the result as a PNG. WatchScenes times how long the present screen kind has been up and calls
 * Save when it has settled; `saved_` remembers file names so that each kind is taken once. An
 * empty `folder_` switches everything off, including after the folder could not be made.
 */
#include "CScreenshotSaver.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "CScreenProbe.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"

CScreenshotSaver::CScreenshotSaver(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    engine::log("ddz: cannot make the screenshot folder %s: %s; no screenshots", folder_.c_str(),
                error.message().c_str());
    folder_.clear();
  }
}

double CScreenshotSaver::SettleSeconds(AutoScreen screen) {
  switch (screen) {
    case AutoScreen::Start:
      // The logo has bounced in; an automatic logon may leave the scene soon after.
      return 0.6;
    case AutoScreen::Lobby:
      // Tied to the autoplay's own waiting time, so the picture stays 0.1 s ahead of the first
      // touch when that constant changes.
      return CAutoPlayDecider::kLobbySettleSeconds - 0.1;
    default:
      return 1.0;
  }
}

bool CScreenshotSaver::Save(const std::string& name) {
  if (folder_.empty()) return false;
  engine::RenderTarget* target = engine::RenderTarget::getCurrent();
  auto scene = std::dynamic_pointer_cast<engine::SceneNode>(
      engine::Director::getInstance()->getRunningScene());
  if (target == nullptr || !scene) {
    engine::log("ddz: no scene or surface to take the picture %s", name.c_str());
    return false;
  }
  target->beginFrame();
  scene->drawTree(*target);
  const std::string file = name + ".png";
  const std::string path = (std::filesystem::path(folder_) / file).string();
  if (!target->saveScreenshot(path)) return false;
  // Recorded after a successful write only, so WatchScenes tries a failed scene picture again on
  // the next frame.
  saved_.insert(file);
  engine::log("ddz: saved %s", path.c_str());
  return true;
}

void CScreenshotSaver::WatchScenes(float dt) {
  if (folder_.empty()) return;
  const ScreenInfo info = CScreenProbe::Probe();
  // A change of screen restarts the count at zero, and the frame that shows the change adds no
  // time.
  if (info.screen != watched_) {
    watched_ = info.screen;
    shownFor_ = 0;
    return;
  }
  shownFor_ += dt;
  if (!info.built || shownFor_ < SettleSeconds(info.screen)) return;
  const std::string name = CScreenProbe::ScreenName(info.screen);
  if (saved_.count(name + ".png") == 0) Save(name);
}
