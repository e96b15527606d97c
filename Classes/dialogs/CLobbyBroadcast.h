// CLobbyBroadcast: the lobby's broadcast line. It takes the current text of the system
// message queue, puts the label back at its start on the right of the clipping panel and
// scrolls it out to the left at a steady pace; when the text has passed, the queue moves
// on to its next message.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Geometry.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

class CLobbyBroadcast {
 public:
  // Seconds a text takes to cross one panel width.
  static constexpr float kSecondsPerPanel = 6.0f;

  // The clipping panel and its label; the label's position now is where every text starts.
  void attach(const std::shared_ptr<engine::ui::Widget>& panel,
              const std::shared_ptr<engine::ui::Text>& label);
  // Shows the queue's current text (EN_NOTIFY_SYSTEM_MESSAGE).
  void show();
  // The lobby leaves: a text still scrolling is left queued, so the next screen shows it.
  void detach();
  bool isShowing() const { return showing_; }

 private:
  void finished();

  std::weak_ptr<engine::ui::Widget> panel_;
  std::weak_ptr<engine::ui::Text> label_;
  engine::Vec2 start_;
  bool showing_ = false;
};
