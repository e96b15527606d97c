/*
 * Checks after each frame whether the start scene was the one drawn, and on the first such frame
 * stores the time since main was entered. A non-negative `milliseconds_` marks the work as done.
 */
#include "CStartupTimer.h"

#include "CScreenProbe.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

bool CStartupTimer::AfterFrame() {
  if (milliseconds_ >= 0) return true;
  // Only a frame that was drawn counts (a stopped animation draws nothing).
  if (!engine::Director::getInstance()->isAnimating()) return false;
  const ScreenInfo drawn = CScreenProbe::ProbeDrawn();
  if (drawn.screen != AutoScreen::Start) return false;
  milliseconds_ =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - mainEntered_).count();
  engine::log("ddz: start scene shown after %lld ms%s", milliseconds_,
              drawn.built ? "" : " (a stand-in without its layout)");
  return true;
}
