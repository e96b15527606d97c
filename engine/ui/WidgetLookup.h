// Finding widgets by name. Names repeat inside one layout (every seat's head panel has an
// "imghead"), so every lookup is scoped to a subtree: search below the widget that holds
// the one you want. The first match wins: the root itself, then depth first in drawing
// order. A missing name gives null; callers check. A widget's inner parts (a button's
// title, a list's item holder) are searched through but never returned.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// The first widget named `name` in the subtree of `root` (root included), or null.
std::shared_ptr<Widget> findWidget(const Node* root, const std::string& name);

// The same, typed: null also when the widget found first is of another type.
template <class T>
std::shared_ptr<T> findWidgetAs(const Node* root, const std::string& name) {
  return std::dynamic_pointer_cast<T>(findWidget(root, name));
}

// The first widget with `tag` in the subtree of `root` (root included), or null.
std::shared_ptr<Widget> findWidgetByTag(const Node* root, int tag);

}  // namespace engine::ui
