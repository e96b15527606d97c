// Puts a screen's layout file on a layer the way every dialog and scene of the lobby does:
// the layout is loaded, put in a touch group of its own under the layer and centred on the
// window. The group ranks with the table's buttons (dialog::kPriorityPassThrough), so what
// is drawn in front takes a tap first.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Node.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

// Loads `file` and centres it in a new touch group added to `layer`; fills `group` and
// `root`. False (logged as "`owner`: cannot load …", nothing added) when the layout
// cannot be loaded.
bool AttachCenteredLayout(engine::Node* layer, const char* file, const char* owner,
                          std::shared_ptr<engine::ui::TouchGroup>& group,
                          std::shared_ptr<engine::ui::Widget>& root);
