// Coming back from a table: the lobby opens on the room list of the kind of the room the
// player left (a wildcard room brings back the wildcard list).
#include "LobbyFixture.h"
#include "base/CMessageCenter.h"
#include "database/CLandlordGame.h"
#include "engine/ui/PageView.h"
#include "engine/ui/WidgetLookup.h"
#include "game/LazaScene.h"
#include "lobby/CLobbyRoomList.h"

namespace {

using lobbytest::LobbyTest;

TEST_F(LobbyTest, LeavingAWildcardTableOpensTheWildcardList) {
  CLobbyScene* lobby = EnterSettledLobby(CLobbyScene::kModeWildcard);
  ASSERT_NE(lobby, nullptr);
  driver_.step(0.5f);
  auto pages = std::dynamic_pointer_cast<engine::ui::PageView>(lobby->widget("laza_rooms"));
  ASSERT_TRUE(pages);
  auto room = engine::ui::findWidget(pages->getPage(0), "btn_room0");
  ASSERT_TRUE(room && room->isShownInTree());
  driver_.tap(*room);
  ASSERT_TRUE(RunUntil([this] { return SettledOn<LazaScene>(); }));
  ASSERT_EQ(CLandlordGame::Game()->m_wCurKindID, CLobbyRoomList::kKindWildcard);

  // The table leaves (stand-up, back to the login server) the way its automatic leave
  // after a hand does; a closed notice is the trigger that does so at once.
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_NOTICE_CLOSED, nullptr, false, 0));
  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << server_.LogTail();
  CLobbyScene* back = RunningLayer<CLobbyScene>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getMode(), CLobbyScene::kModeWildcard);
  EXPECT_TRUE(back->widget("laza_rooms")->isShownInTree());
  EXPECT_FALSE(back->widget("normal_rooms")->isShownInTree());
}

}  // namespace
