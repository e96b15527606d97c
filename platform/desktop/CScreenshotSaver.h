// Saves pictures of what the player sees into one folder: a named picture on request
// (the autoplay's hands), and once per scene kind a picture of the start scene, the lobby
// and the table shortly after each first appears (their entry animations settled).
//
// The frame is drawn again for the picture without being shown, so a window's picture is
// read before the window presents it (a presented buffer has no defined content).
//
// Threads: main thread only.
#pragma once

#include <set>
#include <string>

#include "CAutoPlayDecider.h"

class CScreenshotSaver {
 public:
  // Seconds a scene is shown before its picture is taken: a little less than the
  // autoplay waits before its first touch there, so the picture shows the scene untouched.
  static double SettleSeconds(AutoScreen screen);

  // An empty folder saves nothing. The folder is made when missing.
  explicit CScreenshotSaver(std::string folder);

  bool Enabled() const { return !folder_.empty(); }
  // Draws the running scene and saves it as `name`.png; false (logged) on failure.
  bool Save(const std::string& name);
  // Once per frame: the scene pictures (see above). `dt` is the frame's game time.
  void WatchScenes(float dt);
  // The pictures saved so far, by file name.
  const std::set<std::string>& Saved() const { return saved_; }

 private:
  std::string folder_;
  std::set<std::string> saved_;
  AutoScreen watched_ = AutoScreen::Unknown;
  double shownFor_ = 0;
};
