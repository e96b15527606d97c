// The touch test of the items that take touches themselves (check box, radio button):
// the item and every ancestor are visible, and the point lies inside the item's box in
// the item's own space (so a scaled or rotated parent is honoured).
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/Geometry.h"
#include "engine/gfx/Node.h"
#include "engine/ui/TouchDispatcher.h"

inline bool itemHit(const engine::Node& item, const engine::Vec2& worldPoint) {
  if (!engine::ui::TouchDispatcher::isNodeShown(&item)) return false;
  const engine::Size size = item.getContentSize();
  return engine::Rect(0, 0, size.width, size.height).containsPoint(item.toNodeSpace(worldPoint));
}
