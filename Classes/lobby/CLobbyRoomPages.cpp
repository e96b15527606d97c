/*
 * Shows a list of rooms as pages of four buttons, with a row of points for the pages. Fill() cuts
 * the view back to its first page, hides the slots, then places the rooms in order, cloning the
 * template page as slots run out and letting FillButton() write the texts and pictures. The points
 * are separate: BuildIndicator() has to run again when the page count changes, and
 * LightIndicator() when another page comes into view.
 */
#include "lobby/CLobbyRoomPages.h"

#include <string>

#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "database/CGameConfigFlags.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/DialogHelpers.h"
#include "web/data/CGameConfig.h"
#include "web/ui/CDownloadImage.h"

using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;

namespace {

constexpr const char* kUnitWan = "lobby/img_wan.png";
constexpr const char* kUnitThousand = "lobby/img_qian.png";
constexpr const char* kUnitNoLimit = "lobby/img_nolimit.png";
constexpr float kUnitGap = 1.0f;

std::shared_ptr<Widget> ButtonOf(const Widget& page, int slot) {
  return engine::ui::findWidget(&page, "btn_room" + std::to_string(slot));
}

void HideButtons(const Widget& page) {
  for (int slot = 0; slot < CLobbyRoomList::kRoomsPerPage; ++slot) {
    // FillButton shows a slot again once it has a room, so a last page with one room leaves three
    // slots hidden.
    if (auto button = ButtonOf(page, slot)) SetWidgetVisibleStatus(button.get(), false, false);
  }
}

// Places `node` just right of `label`'s text, on its line.
void PlaceAfter(Widget& node, const Text& label) {
  // A label at x 100, 40 wide with anchor 0.5, ends at 120; a node 20 wide with anchor 0.5 then
  // goes to 120 + 1 + 10 = 131.
  const float labelRight =
      label.getPositionX() + label.getContentSize().width * (1.0f - label.getAnchorPoint().x);
  node.setPositionX(labelRight + kUnitGap + node.getContentSize().width * node.getAnchorPoint().x);
}

// One limit: its number, its unit picture after it, and whether anything limits at all.
bool WriteLimit(Button& button, const char* labelName, const char* unitName, int32_t chips) {
  auto label = engine::ui::findWidgetAs<Text>(&button, labelName);
  auto unit = engine::ui::findWidgetAs<ImageView>(&button, unitName);
  const CLobbyRoomList::LimitText text = CLobbyRoomList::FormatLimit(chips);
  if (label) label->setText(text.number);
  // Without a picture the result still tells the caller whether a limit exists.
  if (!unit) return text.unit != CLobbyRoomList::LimitUnit::None;
  switch (text.unit) {
    case CLobbyRoomList::LimitUnit::None:
      unit->loadTexture(kUnitNoLimit);
      break;
    case CLobbyRoomList::LimitUnit::Thousand:
      unit->loadTexture(kUnitThousand);
      break;
    case CLobbyRoomList::LimitUnit::TenThousand:
      unit->loadTexture(kUnitWan);
      break;
  }
  // Runs after the text and the picture are set, since both widths enter the position.
  if (label) PlaceAfter(*unit, *label);
  return text.unit != CLobbyRoomList::LimitUnit::None;
}

}  // namespace

std::string CLobbyRoomPages::BaseScoreText(int32_t base) {
  CGlobal* global = CGlobal::getInstance();
  if (base == 0) return global->GetText("dynamicBaseScore");
  // 9999 is written in full, while 10000 becomes 1 in the "Unit_Wan" text; the division drops the
  // remainder, so 25000 gives 2.
  if (base > 9999) {
    std::string text;
    if (FormatIntegers(global->GetText("Unit_Wan"), {base / 10000}, text)) return text;
    engine::log("lobby: the text \"Unit_Wan\" is not a format for one number");
    return std::to_string(base / 10000);
  }
  return std::to_string(base);
}

void CLobbyRoomPages::FillButton(Button& button, const tagGameServer& room) {
  SetWidgetVisibleStatus(&button, true, false);
  // Fill() gives the same listener to the buttons, so the tag is what tells a click which room was
  // meant.
  button.setTag(room.wServerID);

  const tagGameRoomInfo info = CGameConfig::getInstance()->getRoomInfoByID(room.wServerID);
  if (auto title = engine::ui::findWidgetAs<ImageView>(&button, "img_title")) {
    CDownloadImage::getInstance()->downloadImage(info.imgPath, title);
  }
  if (auto base = engine::ui::findWidgetAs<Text>(&button, "lab_basescore")) {
    base->setText(BaseScoreText(CLobbyRoomList::BaseScore(room)));
  }
  const bool hasMinimum =
      WriteLimit(button, "lab_limit0", "limit_uint0", CLobbyRoomList::MinGold(room));
  if (auto in = engine::ui::findWidget(&button, "img_in")) {
    in->setVisible(hasMinimum);
    auto unit = engine::ui::findWidgetAs<Widget>(&button, "limit_uint0");
    // The half widths take both pictures to be anchored at their centres: a unit at 131, 20 wide,
    // and an "img_in" 30 wide give 131 + 10 + 1 + 15 = 157.
    if (hasMinimum && unit) {
      in->setPositionX(unit->getPositionX() + unit->getContentSize().width * 0.5f + kUnitGap +
                       in->getContentSize().width * 0.5f);
    }
  }
  WriteLimit(button, "lab_limit1", "limit_uint1", CLobbyRoomList::MaxGold(room));
  if (auto content = engine::ui::findWidgetAs<Text>(&button, "lab_content")) {
    const bool described =
        CGameConfigFlags::getInstance()->isShowScore() && !info.description.empty();
    content->setText(described ? info.description
                               : CGlobal::getInstance()->GetText("LBS_DefaultRoomName"));
  }
}

void CLobbyRoomPages::Fill(engine::ui::PageView& pages, const Widget& firstPage,
                           const std::vector<tagGameServer>& rooms, const Click& click) {
  while (pages.getPageCount() > 1) pages.removePageAtIndex(pages.getPageCount() - 1);
  if (pages.getPageCount() == 0) pages.addPage(firstPage.clone());
  // The first page may be left from an earlier fill, so its old buttons are hidden first; with no
  // rooms it stays as an empty page.
  HideButtons(*pages.getPage(0));
  for (size_t i = 0; i < rooms.size(); ++i) {
    // Room 5 goes to page 1, slot 1. The index grows by one, so at most one page is missing at a
    // time.
    const size_t pageIndex = i / CLobbyRoomList::kRoomsPerPage;
    if (pageIndex >= pages.getPageCount()) {
      auto page = firstPage.clone();
      HideButtons(*page);
      pages.addPage(page);
    }
    auto button = std::dynamic_pointer_cast<Button>(
        ButtonOf(*pages.getPage(pageIndex), static_cast<int>(i % CLobbyRoomList::kRoomsPerPage)));
    if (!button) {
      engine::log("lobby: a room page has no \"btn_room%zu\"", i % CLobbyRoomList::kRoomsPerPage);
      continue;
    }
    FillButton(*button, rooms[i]);
    button->addTouchEventListener(click);
  }
  pages.scrollToPage(0);
}

void CLobbyRoomPages::BuildIndicator(engine::ui::ListView& points, const Widget& item,
                                     size_t pageCount, float centreX) {
  points.removeAllItems();
  if (pageCount < 2) {
    points.setVisible(false);
    return;
  }
  points.setVisible(true);
  float width = 0;
  for (size_t i = 0; i < pageCount; ++i) {
    auto copy = item.clone();
    width += copy->getContentSize().width + (i > 0 ? points.getItemsMargin() : 0);
    points.pushBackCustomItem(copy);
  }
  points.setContentSize(engine::Size{width, points.getContentSize().height});
  // Three points 20 wide with a margin of 10 give 20 + 30 + 30 = 80; centred on 400, the list
  // starts at 360, which takes its x to be its left edge.
  points.setPositionX(centreX - width * 0.5f);
  points.refreshView();
  LightIndicator(points, 0);
}

void CLobbyRoomPages::LightIndicator(engine::ui::ListView& points, size_t page) {
  for (size_t i = 0; i < points.getItemCount(); ++i) {
    if (auto light = engine::ui::findWidget(points.getItem(i), "pointlight")) {
      // A page number past the last point leaves them all dark.
      light->setVisible(i == page);
    }
  }
}
