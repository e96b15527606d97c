/*
 * Searches a node tree with a predicate and returns the first match as a shared pointer. Both
 * public lookups differ only in that predicate: findInTree tests the root, then findFirst walks
 * the descendants.
 */
#include "engine/ui/WidgetLookup.h"

#include <functional>

namespace engine::ui {
namespace {

std::shared_ptr<Widget> findFirst(const Node* node,
                                  const std::function<bool(const Widget&)>& match) {
  for (const auto& child : node->getChildren()) {
    auto widget = std::dynamic_pointer_cast<Widget>(child);
    // Inner parts (a list's item holder) are never a match but hold what is searched for.
    if (widget && !widget->isInnerPart() && match(*widget)) return widget;
    // Goes into every child, widget or not, so widgets below plain nodes are found too. A child's
    // whole subtree is searched before its next sibling.
    if (auto found = findFirst(child.get(), match)) return found;
  }
  return nullptr;
}

std::shared_ptr<Widget> findInTree(const Node* root,
                                   const std::function<bool(const Widget&)>& match) {
  if (root == nullptr) return nullptr;
  const auto* self = dynamic_cast<const Widget*>(root);
  if (self != nullptr && match(*self)) {
    // The cast above has proved the type. A matching root that no shared_ptr owns gives null.
    return std::static_pointer_cast<Widget>(const_cast<Node*>(root)->weak_from_this().lock());
  }
  return findFirst(root, match);
}

}  // namespace

std::shared_ptr<Widget> findWidget(const Node* root, const std::string& name) {
  return findInTree(root, [&name](const Widget& w) { return w.getName() == name; });
}

std::shared_ptr<Widget> findWidgetByTag(const Node* root, int tag) {
  return findInTree(root, [tag](const Widget& w) { return w.getTag() == tag; });
}

}  // namespace engine::ui
