// The relief in the lobby against a real ddz-server: a player who comes back to the lobby
// without gold is offered the relief, takes it with OK, is paid once and sees the new
// chips; a player with gold is offered nothing.

#include <string>

#include "LobbyFixture.h"
#include "base/CGlobal.h"
#include "database/CGamePlayer.h"
#include "dialogs/CNotificationLayer.h"
#include "dialogs/DialogTags.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"

namespace lobbytest {
namespace {

std::string UserId() { return std::to_string(CGamePlayer::getInstance()->CurrentUserID()); }

class LobbyReliefTest : public LobbyTest {
 protected:
  void SetGold(long long gold) {
    EXPECT_EQ(e2e::WriteServerDatabase(server_.DatabasePath(),
                                       "UPDATE accounts SET gold = ?1 WHERE user_id = ?2",
                                       {std::to_string(gold), UserId()}),
              "");
  }
  long long Number(const std::string& sql) const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number(sql, {UserId()});
  }
  static CNotificationLayer* ReliefNotice(CLobbyScene* lobby) {
    return dynamic_cast<CNotificationLayer*>(
        lobby->getChildByTag(dialog::kTagNotificationLayerRelief).get());
  }
};

TEST_F(LobbyReliefTest, APlayerBackWithoutGoldTakesTheReliefOnce) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(2.0f);  // the lobby has asked for the tasks
  EXPECT_EQ(ReliefNotice(lobby), nullptr) << "a player with gold is offered no relief";

  // Back in the lobby after losing everything.
  SetGold(0);
  CGamePlayer* player = CGamePlayer::getInstance();
  player->requestUpdateUserWealthInfo();
  ASSERT_TRUE(RunUntil([&] { return player->m_lGold == 0; }));
  lobby = RunLobby(CLobbyScene::kModeMain);
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(RunUntil([&] { return ReliefNotice(lobby) != nullptr; }));
  CNotificationLayer* notice = ReliefNotice(lobby);
  EXPECT_EQ(notice->getShownText(), CGlobal::getInstance()->GetText("prompt_jiujijin"));

  ASSERT_TRUE(driver_.tap("btn_ok", notice->getRoot()));
  ASSERT_TRUE(RunUntil([&] { return player->m_lGold == 3000; }))
      << "the lobby asks for the chips once the relief is paid";
  auto chips = engine::ui::findWidgetAs<engine::ui::Text>(lobby->getRoot(), "labusermoney");
  ASSERT_TRUE(chips);
  EXPECT_EQ(chips->getText(), "3000");
  EXPECT_EQ(ReliefNotice(lobby), nullptr);
  EXPECT_EQ(Number("SELECT gold FROM accounts WHERE user_id = ?"), 3000);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ? AND kind = 'relief'"), 1);
}

}  // namespace
}  // namespace lobbytest
