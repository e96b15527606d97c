// The lobby's room rules and the horn text, without a server: which rooms a list shows
// and on how many pages, who may enter a room, quick start's choice, how limits and base
// scores are written, and the horn's checks and wire text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "base/CGlobal.h"
#include "base/Utils.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "lobby/CLobbyRoomList.h"
#include "lobby/CLobbyRoomPages.h"
#include "lobby/HornMessage.h"

namespace {

// Builds a room from zeroed memory, so fields not named here are 0. The limits are set after the
// host name is copied in, and a test below checks that both can be read back.
tagGameServer Room(uint16_t serverId, uint16_t kind, uint16_t station, int32_t min, int32_t max,
                   uint16_t sort = 1) {
  tagGameServer room{};
  room.wSortID = sort;
  room.wKindID = kind;
  room.wServerID = serverId;
  room.wStationID = station;
  std::strcpy(room.szServerAddr, "127.0.0.1");
  room.dwCellScore = 1;
  CLobbyRoomList::SetLimits(room, min, max);
  return room;
}

constexpr uint16_t kClassic = CLobbyRoomList::kKindClassic;
constexpr uint16_t kWildcard = CLobbyRoomList::kKindWildcard;

TEST(LobbyRoomListTest, KeepsBothGamesAndReadsTheLimitsBesideTheHostName) {
  // Kind 77 is neither of the two games, so Rebuild must drop it. It stands between two rooms that
  // stay, to show that their order is kept.
  tagGameServer other = Room(9, 77, 9, 0, 0);
  CLobbyRoomList list;
  list.Rebuild({Room(1, kClassic, 1, 1000, 0), other, Room(2, kWildcard, 2, 0, 50000)});
  ASSERT_EQ(list.Rooms().size(), 2u);
  EXPECT_EQ(list.Rooms()[0].wServerID, 1);
  EXPECT_EQ(list.Rooms()[1].wServerID, 2);
  EXPECT_EQ(CLobbyRoomList::MinGold(list.Rooms()[0]), 1000);
  EXPECT_EQ(CLobbyRoomList::MaxGold(list.Rooms()[1]), 50000);
  EXPECT_STREQ(list.Rooms()[0].szServerAddr, "127.0.0.1");  // the host text is untouched
}

TEST(LobbyRoomListTest, PagesShowTheFirstServerOfEachStationAndNoMatchRooms) {
  std::vector<tagGameServer> rooms;
  // Servers 100 to 108 stand on stations 10 to 18, one each, so all nine should be shown.
  for (uint16_t i = 0; i < 9; ++i) rooms.push_back(Room(100 + i, kClassic, 10 + i, 0, 0));
  // Server 200 comes after server 100 on the same station and must lose to it. Once both
  // insertions are done the list begins 100, 101, 200, 102, 300, 103, so a filter that stopped at
  // the match room instead of skipping it would lose servers 103 to 108.
  rooms.insert(rooms.begin() + 2, Room(200, kClassic, 10, 0, 0));        // station 10 again
  rooms.insert(rooms.begin() + 4, Room(300, kClassic, 99, 0, 0, 1000));  // a match room
  rooms.push_back(Room(400, kWildcard, 50, 0, 0));
  CLobbyRoomList list;
  list.Rebuild(rooms);

  const std::vector<tagGameServer> shown = list.PageRooms(kClassic);
  ASSERT_EQ(shown.size(), 9u);  // nothing after the match room is lost
  for (uint16_t i = 0; i < 9; ++i) EXPECT_EQ(shown[i].wServerID, 100 + i);
  // A page holds four rooms: nine make 4 + 4 + 1, so three pages. Exactly four do not open a
  // second page, and an empty list still has one.
  EXPECT_EQ(CLobbyRoomList::PageCount(shown.size()), 3);
  EXPECT_EQ(CLobbyRoomList::PageCount(0), 1);
  EXPECT_EQ(CLobbyRoomList::PageCount(4), 1);
  EXPECT_EQ(list.PageRooms(kWildcard).size(), 1u);
}

TEST(LobbyRoomListTest, EntryDependsOnTheChipsAndBothLimits) {
  CLobbyRoomList list;
  list.Rebuild({Room(1, kClassic, 1, 1000, 20000), Room(2, kClassic, 2, 5000, 0),
                Room(3, kClassic, 3, 0, 0)});
  struct Case {
    uint16_t server;
    int64_t chips;
    CLobbyRoomList::Entry expected;
  };
  // Both limits are inclusive: 1000 and 20000 enter server 1, while 999 and 20001 do not. A limit
  // of 0 is no limit, so ten million chips enter server 2. The purchase offered does not follow
  // from the room alone: server 2 answers BuyNewbie at 500 chips and BuyAce at 4999. Server 7 is
  // not in the list.
  const Case cases[] = {
      {1, 1000, CLobbyRoomList::Entry::Enter},       {1, 20000, CLobbyRoomList::Entry::Enter},
      {1, 20001, CLobbyRoomList::Entry::TooRich},    {1, 999, CLobbyRoomList::Entry::BuyNewbie},
      {2, 4999, CLobbyRoomList::Entry::BuyAce},      {2, 500, CLobbyRoomList::Entry::BuyNewbie},
      {2, 10'000'000, CLobbyRoomList::Entry::Enter}, {3, 0, CLobbyRoomList::Entry::Enter},
      {7, 5000, CLobbyRoomList::Entry::NotOpen},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.CheckEntry(c.server, c.chips), c.expected)
        << "server " << c.server << " chips " << c.chips;
  }
}

TEST(LobbyRoomListTest, QuickStartPrefersARoomTheChipsFitOneAndAHalfTimes) {
  CLobbyRoomList list;
  // Rooms 4, 5 and 6 have no minimum, so 500 chips would fit them. They must be passed over for
  // their kind, their sort 1000 and their station 10001, and must not pull the reported smallest
  // minimum down to 0.
  list.Rebuild({Room(1, kClassic, 1, 1000, 0), Room(2, kClassic, 2, 2000, 20000),
                Room(3, kClassic, 3, 5000, 0), Room(4, kWildcard, 4, 0, 0),
                Room(5, kClassic, 5, 0, 0, 1000), Room(6, kClassic, 10001, 0, 0)});
  struct Case {
    int64_t chips;
    uint16_t chosen;  // 0: none
    int32_t smallest;
  };
  // With 3000 chips room 2 fits exactly, as 2000 times 1.5 is 3000. With 1200 no room fits that
  // well (room 1 would want 1500), so the plain minimum of room 1 decides. With 8000 room 3 wants
  // 7500 and wins over the cheaper rooms. With 25000 room 2 is out by its maximum of 20000. With
  // 500 no minimum is met.
  const Case cases[] = {
      {3000, 2, 1000}, {1200, 1, 1000}, {500, 0, 1000}, {8000, 3, 1000}, {25000, 3, 1000}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, which proves that QuickStart fills it in even when it
    // returns null.
    int32_t smallest = -1;
    const tagGameServer* room = list.QuickStart(c.chips, &smallest);
    EXPECT_EQ(room ? room->wServerID : 0, c.chosen) << "chips " << c.chips;
    EXPECT_EQ(smallest, c.smallest) << "chips " << c.chips;
  }
}

TEST(LobbyRoomListTest, LimitsAreWrittenInThousandsOrTenThousands) {
  struct Case {
    int32_t chips;
    const char* number;
    CLobbyRoomList::LimitUnit unit;
  };
  // The number is cut, not rounded: 9999 is written as 9 thousand, and 10000 is the first value to
  // use the larger unit. Zero and negative limits give no text and no unit.
  const Case cases[] = {
      {50000, "5", CLobbyRoomList::LimitUnit::TenThousand},
      {5000, "5", CLobbyRoomList::LimitUnit::Thousand},
      {9999, "9", CLobbyRoomList::LimitUnit::Thousand},
      {10000, "1", CLobbyRoomList::LimitUnit::TenThousand},
      {0, "", CLobbyRoomList::LimitUnit::None},
      {-5, "", CLobbyRoomList::LimitUnit::None},
  };
  for (const Case& c : cases) {
    const CLobbyRoomList::LimitText text = CLobbyRoomList::FormatLimit(c.chips);
    EXPECT_EQ(text.number, c.number) << c.chips;
    EXPECT_EQ(text.unit, c.unit) << c.chips;
  }
}

TEST(HornMessageTest, TheMaskedTextMustFitAndTheWireTextKeepsItsTerminator) {
  // PrepareText may rewrite its argument, so each text is a variable of its own. The longest
  // accepted text is 128 bytes.
  std::string exact(128, 'a');
  EXPECT_EQ(horn::PrepareText(exact), horn::Check::Ok);
  std::string over(129, 'a');
  EXPECT_EQ(horn::PrepareText(over), horn::Check::TooLong);
  std::string empty;
  EXPECT_EQ(horn::PrepareText(empty), horn::Check::TooShort);

  // A nickname and text that overflow the field are cut at a whole character.
  const std::string nickname(201, 'n');
  std::string text;
  for (int i = 0; i < 40; ++i) text += "好";  // two GBK bytes each
  CMD_GF_UserProp body{};
  // Filled with a nonzero byte, so the terminator checked below must have been written by FillBody
  // and cannot be left over from cleared memory.
  std::memset(&body, 0x7F, sizeof body);
  horn::FillBody(nickname, text, body);
  EXPECT_EQ(body.dwTargetUserID, 224u);
  EXPECT_EQ(body.wPropID, 1);
  EXPECT_EQ(body.wCount, 257);
  const size_t length = strnlen(body.szData, sizeof body.szData);
  EXPECT_EQ(length, 254u);  // 201 + ":" + 26 characters of two bytes; 255 would split one
  EXPECT_EQ(body.szData[sizeof body.szData - 1], '\0');
  // Back in UTF-8 each of these characters takes three bytes instead of two, so the 254 bytes on
  // the wire become 202 + 78 = 280. A character cut in half would spoil this count.
  std::string wire(body.szData, length);
  GBKToUTF8(wire);
  EXPECT_EQ(wire.substr(0, 202), nickname + ":");
  EXPECT_EQ(wire.size(), 202u + 26u * 3u);
}

// The lobby's layout and language texts: the packaged resources, no server.
using LobbyPagesTest = lobbytest::LobbyClientTest;

TEST_F(LobbyPagesTest, HornTextIsMaskedBeforeItIsChecked) {
  // The masked word is two characters of three bytes each and becomes three asterisks, so masking
  // halves its length. That is why the order of masking and checking decides the cases below.
  std::string text = "你是傻逼吗";
  EXPECT_EQ(horn::PrepareText(text), horn::Check::Ok);
  EXPECT_EQ(text, "你是***吗");
  // 43 masked words are 129 bytes: refused although the typed text is longer still.
  std::string many;
  for (int i = 0; i < 43; ++i) many += "傻逼";
  EXPECT_EQ(horn::PrepareText(many), horn::Check::TooLong);
  std::string fits;
  for (int i = 0; i < 42; ++i) fits += "傻逼";  // 126 bytes once masked, 252 as typed
  EXPECT_EQ(horn::PrepareText(fits), horn::Check::Ok);
}

TEST_F(LobbyPagesTest, NineStationsFillThreePagesAndThreeIndicatorItems) {
  std::vector<tagGameServer> rooms;
  for (uint16_t i = 0; i < 9; ++i) {
    // The minimum rises by 5000 a room: 0, 5000, 10000 and so on up to 40000. Only the first room
    // has a base score of 0, which is shown as text instead of a number.
    tagGameServer room = Room(100 + i, kClassic, 10 + i, i * 5000, 0);
    room.dwCellScore = i == 0 ? 0 : 20000;
    rooms.push_back(room);
  }
  CLobbyScene* lobby = RunLobby(CLobbyScene::kModeMain);
  ASSERT_NE(lobby, nullptr);
  // Without a configuration answer no scores are shown: one entry, under the default name.
  driver_.step(2.0f);
  EXPECT_FALSE(lobby->widget("item1")->isShownInTree());
  EXPECT_FALSE(lobby->widget("item3")->isShownInTree());
  EXPECT_TRUE(lobby->widget("item2")->isShownInTree());
  EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(lobby->widget("roomname"))->getText(),
            CGlobal::getInstance()->GetText("LBS_DefaultRoomName"));
  EXPECT_FALSE(lobby->widget("img_chatbg")->isShownInTree());
  EXPECT_TRUE(lobby->widget("img_emptylogo")->isShownInTree());
  auto pages = std::dynamic_pointer_cast<engine::ui::PageView>(lobby->widget("normal_rooms"));
  auto points = std::dynamic_pointer_cast<engine::ui::ListView>(lobby->widget("pointlist"));
  // A widget of another type in the layout would make its cast null, so this must hold before the
  // pointers are used.
  ASSERT_TRUE(pages && points && pages->getPageCount() == 1);
  // Pristine models from the layout file, as the lobby keeps them.
  auto layout = engine::ui::LayoutLoader::loadFile("lobby.json", nullptr);
  ASSERT_TRUE(layout);
  auto model = engine::ui::findWidget(layout.get(), "normal_rooms");
  auto pointModel = engine::ui::findWidget(layout.get(), "point");
  ASSERT_TRUE(model && pointModel);
  // The layout's first page becomes the template. The clone stands apart from the tree it was
  // loaded in.
  model = std::dynamic_pointer_cast<engine::ui::PageView>(model)->getPage(0)->clone();

  // Counts handler calls. Filling the pages should only attach the handler, so the count is still
  // 0 at the end.
  int clicks = 0;
  CLobbyRoomPages::Fill(*pages, *model, rooms,
                        [&](engine::ui::Widget*, engine::ui::TouchEventType) { ++clicks; });
  CLobbyRoomPages::BuildIndicator(*points, *pointModel, pages->getPageCount(), 500);
  ASSERT_EQ(pages->getPageCount(), 3u);
  const int expectedShown[] = {4, 4, 1};
  for (size_t p = 0; p < 3; ++p) {
    int shown = 0;
    for (int slot = 0; slot < 4; ++slot) {
      auto button = engine::ui::findWidget(pages->getPage(p), "btn_room" + std::to_string(slot));
      ASSERT_TRUE(button);
      // The last page has all four buttons but only one room, so the unused ones must exist and be
      // hidden.
      if (!button->isVisible()) continue;
      ++shown;
      // The tag carries the server id: page 2, slot 0 is the ninth room, 100 + 8 = 108.
      EXPECT_EQ(button->getTag(), 100 + static_cast<int>(p * 4 + slot));
    }
    EXPECT_EQ(shown, expectedShown[p]) << "page " << p;
  }
  EXPECT_TRUE(points->isVisible());
  ASSERT_EQ(points->getItemCount(), 3u);

  // The first room: dynamic base score, no minimum; the third: 2万 base, 10 thousand minimum.
  auto text = [&](size_t page, int slot, const char* name) {
    auto button = engine::ui::findWidget(pages->getPage(page), "btn_room" + std::to_string(slot));
    auto label = engine::ui::findWidgetAs<engine::ui::Text>(button.get(), name);
    // A missing label gives "?", because an empty string is a proper result for a room without a
    // minimum.
    return label ? label->getText() : std::string("?");
  };
  auto shownInTree = [&](size_t page, int slot, const char* name) {
    auto button = engine::ui::findWidget(pages->getPage(page), "btn_room" + std::to_string(slot));
    auto widget = engine::ui::findWidget(button.get(), name);
    return widget && widget->isVisible();
  };
  EXPECT_EQ(text(0, 0, "lab_basescore"), CGlobal::getInstance()->GetText("dynamicBaseScore"));
  EXPECT_EQ(text(0, 0, "lab_limit0"), "");
  EXPECT_FALSE(shownInTree(0, 0, "img_in"));
  EXPECT_EQ(text(0, 2, "lab_basescore"), "2万");
  EXPECT_EQ(text(0, 2, "lab_limit0"), "1");  // 10000: one ten-thousand
  EXPECT_EQ(text(0, 1, "lab_limit0"), "5");  // 5000: five thousand
  EXPECT_TRUE(shownInTree(0, 1, "img_in"));
  EXPECT_EQ(text(0, 0, "lab_content"), CGlobal::getInstance()->GetText("LBS_DefaultRoomName"));

  // A shorter list later takes the extra pages away again.
  rooms.resize(2);
  CLobbyRoomPages::Fill(*pages, *model, rooms,
                        [](engine::ui::Widget*, engine::ui::TouchEventType) {});
  CLobbyRoomPages::BuildIndicator(*points, *pointModel, pages->getPageCount(), 500);
  EXPECT_EQ(pages->getPageCount(), 1u);
  EXPECT_FALSE(points->isVisible());
  EXPECT_EQ(clicks, 0);
}

}  // namespace
