// The plain notice every text dialog shares ("notify_text.json"): a framed panel
// "panel_notice" with a title "lab_title", a text "lab_text", a close cross "btn_close"
// and an OK button "btn_ok", over a full-screen root "panel_root" that takes the touches
// beside the panel. Both buttons call the given close action.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

struct TextNotice {
  std::shared_ptr<engine::ui::TouchGroup> group;
  std::shared_ptr<engine::ui::Widget> root;
  std::shared_ptr<engine::ui::Widget> panel;
};

constexpr const char* kTextNoticeLayout = "notify_text.json";

// Loads the notice onto `layer` with `title` and `text` (UTF-8). False (logged with
// `owner`) when the layout cannot be loaded or lacks its panel.
bool AttachTextNotice(engine::Node* layer, const char* owner, const std::string& title,
                      const std::string& text, std::function<void()> onClose, TextNotice& out);
