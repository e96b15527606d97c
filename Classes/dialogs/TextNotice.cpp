/*
 * Loads the shared notice, writes its texts and wires both buttons to one close action. A missing
 * layout or panel makes it fail, while a missing label or button is passed over.
 */
#include "dialogs/TextNotice.h"

#include "base/CGlobal.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/CenteredLayout.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

bool AttachTextNotice(engine::Node* layer, const char* owner, const std::string& title,
                      const std::string& text, std::function<void()> onClose, TextNotice& out) {
  if (!AttachCenteredLayout(layer, kTextNoticeLayout, owner, out.group, out.root)) return false;
  out.panel = engine::ui::findWidget(out.root.get(), "panel_notice");
  if (!out.panel) {
    engine::log("%s: %s has no \"panel_notice\"", owner, kTextNoticeLayout);
    return false;
  }
  if (auto label = engine::ui::findWidgetAs<engine::ui::Text>(out.panel.get(), "lab_title")) {
    label->setText(title);
  }
  if (auto label = engine::ui::findWidgetAs<engine::ui::Text>(out.panel.get(), "lab_text")) {
    label->setText(text);
  }
  for (const char* name : {"btn_close", "btn_ok"}) {
    auto button = engine::ui::findWidgetAs<engine::ui::Button>(out.panel.get(), name);
    if (!button) {
      engine::log("%s: %s has no button \"%s\"", owner, kTextNoticeLayout, name);
      // One missing button does not stop the other from being wired.
      continue;
    }
    button->setPressedActionEnabled(true);
    // Each listener keeps its own copy of onClose, which therefore outlives this call. Only a
    // finished press acts, and an empty onClose still plays the click.
    button->addTouchEventListener([onClose](Widget*, TouchEventType type) {
      if (type != TouchEventType::Ended) return;
      PlaySEffect("EFFECTFILE_BTNCLICK");
      if (onClose) onClose();
    });
  }
  return true;
}
