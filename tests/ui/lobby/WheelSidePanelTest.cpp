// The lucky wheel over the lobby (where the activity screen attaches it): its side panel's
// quick game picks a classic room by the lobby's quick-start rule and enters it through the
// lobby, or says which minimum the chips miss and leaves the button usable; its recharge
// button shows the shop's "not available" notice over the wheel. Against a real ddz-server.
#include <cstring>
#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "dialogs/CUnavailableLayer.h"
#include "dialogs/DialogTags.h"
#include "dialogs/TurnTableAttach.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "lobby/CLobbyRoomList.h"
#include "web/ui/TurnTableLayer.h"

namespace {

using lobbytest::LobbyTest;

tagGameServer Room(uint16_t serverId, uint16_t station, int32_t min, int32_t max) {
  tagGameServer room{};
  room.wSortID = 1;
  room.wKindID = CLobbyRoomList::kKindClassic;
  room.wServerID = serverId;
  room.wStationID = station;
  std::strcpy(room.szServerAddr, "127.0.0.1");
  room.dwCellScore = 1;
  CLobbyRoomList::SetLimits(room, min, max);
  return room;
}

// The rule with rooms of minimum 10000 and 25000 (no maximum): a room the gold fits one
// and a half times wins, a later one of those replaces it, a room merely fitted counts
// only while nothing was chosen.
TEST(WheelQuickGameRule, ChoosesByOneAndAHalfTimesTheMinimum) {
  CLobbyRoomList list;
  list.Rebuild({Room(11, 1, 10000, 0), Room(12, 2, 25000, 0)});
  struct Case {
    int64_t gold;
    uint16_t chosen;  // 0: none
  };
  const Case cases[] = {{30000, 11}, {37500, 12}, {26000, 11}, {12000, 11}, {10000, 11}, {9999, 0}};
  for (const Case& c : cases) {
    int32_t smallest = -1;
    const tagGameServer* room = list.QuickStart(c.gold, &smallest);
    EXPECT_EQ(room ? room->wServerID : 0, c.chosen) << "gold " << c.gold;
    EXPECT_EQ(smallest, 10000) << "gold " << c.gold;
  }
}

class WheelOverLobby : public LobbyTest {
 protected:
  // The lobby again with the login server's classic rooms 102 and 103 listed with the
  // minimums 10000 and 25000 (the server's own limits, 3000 and 20000, let 30000 in).
  CLobbyScene* LobbyWithExampleRooms() {
    if (EnterSettledLobby() == nullptr) return nullptr;
    std::vector<tagGameServer>& rooms = CLandlordGame::Game()->m_vecGameServer;
    std::vector<tagGameServer> kept;
    for (tagGameServer room : rooms) {
      if (room.wKindID == CLobbyRoomList::kKindClassic && room.wServerID == 101) continue;
      if (room.wServerID == 102) CLobbyRoomList::SetLimits(room, 10000, 0);
      if (room.wServerID == 103) CLobbyRoomList::SetLimits(room, 25000, 0);
      kept.push_back(room);
    }
    rooms = kept;
    CLobbyScene* lobby = RunLobby(CLobbyScene::kModeMain);
    driver_.step(1.0f);
    return lobby;
  }
  TurnTableLayer* OpenWheel(CLobbyScene& lobby) {
    AppendTurnTableLayer(&lobby);
    driver_.step(0.5f);
    return dynamic_cast<TurnTableLayer*>(lobby.getChildByTag(dialog::kTagTurnTableLayer).get());
  }
  void SetGold(int64_t gold) {
    CGamePlayer::getInstance()->m_lGold = static_cast<int32_t>(gold);
    EXPECT_EQ(e2e::WriteServerDatabase(
                  server_.DatabasePath(), "UPDATE accounts SET gold = ?1 WHERE user_id = ?2",
                  {std::to_string(gold), std::to_string(CGamePlayer::getInstance()->CurrentUserID())}),
              "");
  }
};

TEST_F(WheelOverLobby, QuickGameSaysTheMissingMinimumThenEntersTheRoomTheRuleChose) {
  CLobbyScene* lobby = LobbyWithExampleRooms();
  ASSERT_NE(lobby, nullptr);
  TurnTableLayer* wheel = OpenWheel(*lobby);
  ASSERT_NE(wheel, nullptr);
  auto quick = engine::ui::findWidget(wheel->root(), "quickGame_btn");
  ASSERT_TRUE(quick && quick->isShownInTree()) << "away from a table the side panel shows";
  EXPECT_TRUE(Screenshot("wheel_over_lobby.png"));

  SetGold(5000);
  driver_.tap(*quick);
  std::string missing;
  ASSERT_TRUE(FormatIntegers(CGlobal::getInstance()->GetText("LBS_EnterMinLimit"), {10000}, missing));
  EXPECT_EQ(ToastText(), missing);
  EXPECT_TRUE(quick->isTouchEnabled()) << "the player may try again";
  EXPECT_EQ(lobby->getChildByTag(dialog::kTagLoadingLayer), nullptr);
  EXPECT_EQ(wheel->getChildByTag(dialog::kTagLoadingLayer), nullptr);
  DropToast();

  // 30000: room 102 takes it one and a half times (15000), 103 does not (37500).
  SetGold(30000);
  driver_.tap(*quick);
  ASSERT_TRUE(RunUntil([this] { return RunningLayer<GameScene>() != nullptr; }));
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 102);
}

TEST_F(WheelOverLobby, RechargeShowsTheShopsNoticeOverTheWheel) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(1.0f);
  TurnTableLayer* wheel = OpenWheel(*lobby);
  ASSERT_NE(wheel, nullptr);
  auto recharge = engine::ui::findWidget(wheel->root(), "recharge_btn");
  ASSERT_TRUE(recharge && recharge->isShownInTree());
  driver_.tap(*recharge);
  driver_.step(0.3f);
  auto* notice = dynamic_cast<CUnavailableLayer*>(lobby->getChildByTag(CLobbyScene::kTagShopScene).get());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->getScreen(), "shop");
  EXPECT_GT(notice->getLocalZOrder(), wheel->getLocalZOrder()) << "the notice covers the wheel";
  EXPECT_TRUE(Screenshot("wheel_recharge_notice.png"));
}

}  // namespace
