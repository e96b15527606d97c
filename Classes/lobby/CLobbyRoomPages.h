// CLobbyRoomPages: puts the rooms of one kind on a room list's page view: four room
// buttons a page, more pages as copies of a pristine first page, every button written
// with the room's picture, name, base score and entry limits and tagged with the room's
// server id; and the page indicator below the list.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "lobby/CLobbyRoomList.h"

class CLobbyRoomPages {
 public:
  using Click = std::function<void(engine::ui::Widget*, engine::ui::TouchEventType)>;

  // Rebuilds `pages` from `firstPage` (a pristine copy of the layout's first page) for
  // `rooms`; the buttons of rooms call `click`. Buttons without a room are hidden.
  static void Fill(engine::ui::PageView& pages, const engine::ui::Widget& firstPage,
                   const std::vector<tagGameServer>& rooms, const Click& click);
  // Writes one room on its button.
  static void FillButton(engine::ui::Button& button, const tagGameServer& room);

  // One indicator item (a copy of `item`) per page; the list is hidden below two pages.
  static void BuildIndicator(engine::ui::ListView& points, const engine::ui::Widget& item,
                             size_t pageCount, float centreX);
  // Lights the item of `page` only.
  static void LightIndicator(engine::ui::ListView& points, size_t page);

  // The text of a base score: "Unit_Wan" for ten thousand and more, "dynamicBaseScore"
  // for 0, otherwise the number.
  static std::string BaseScoreText(int32_t base);
};
