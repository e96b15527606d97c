// The horn from the lobby against a real ddz-server: with one horn the typed line reaches
// another logged-on player and the sender's own broadcast line, and the horn is used up
// once; with none left the sender is told "GAS_UserChat" and nothing is sent.

#include <optional>
#include <string>

#include "LobbyFixture.h"
#include "base/CGlobal.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetLookup.h"
#include "protocol/records/FrameRecords.h"
#include "unit/server_net/TestClient.h"

namespace lobbytest {
namespace {

std::string UserId() { return std::to_string(CGamePlayer::getInstance()->CurrentUserID()); }

std::string OwnNickname() {
  const CGamePlayer* player = CGamePlayer::getInstance();
  return std::string(player->m_szNickName, strnlen(player->m_szNickName, sizeof player->m_szNickName));
}

// The next player's line (23/300) that holds `part`, within `ms`; the server's welcome
// announcement and other lines are passed over.
std::optional<std::string> LineWith(ddztest::TestClient& client, const std::string& part, int ms) {
  for (int i = 0; i < 10; ++i) {
    auto p = client.WaitFor(23, 300, ms);
    if (!p) return std::nullopt;
    const auto m = p->As<CMD_GF_Message>();
    std::string line(m.szContent, m.wLength);
    if (line.find(part) != std::string::npos) return line;
  }
  return std::nullopt;
}

class LobbyHornTest : public LobbyTest {
 protected:
  void GiveHorns(int count) {
    EXPECT_EQ(e2e::WriteServerDatabase(
                  server_.DatabasePath(),
                  "INSERT INTO user_props (user_id, prop_id, amount) VALUES (?1, 224, ?2) "
                  "ON CONFLICT(user_id, prop_id) DO UPDATE SET amount = excluded.amount",
                  {UserId(), std::to_string(count)}),
              "");
  }
  long long HornsOnServer() const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number("SELECT amount FROM user_props WHERE user_id = ? AND prop_id = 224",
                     {UserId()}, 0);
  }
  void Blow(const std::string& text) {
    ASSERT_TRUE(driver_.tap("btn_chat"));
    ASSERT_TRUE(driver_.tap("chatInput"));
    engine::ui::TextField::dispatchInsertText(text);
    ASSERT_TRUE(driver_.tap("btn_send"));
  }
};

TEST_F(LobbyHornTest, AHornReachesTheOthersAndIsUsedUpOnceThenNoneIsLeft) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(40.0f);  // the welcome announcement has scrolled past
  ddztest::TestClient other;
  ASSERT_TRUE(other.Connect(static_cast<uint16_t>(server_.LoginPort())) &&
              ddztest::RegisterGuest(other, "hornlistener", std::string(32, 'd')));

  GiveHorns(1);
  CPropsData::getInstance()->requestProps();
  ASSERT_TRUE(RunUntil([] { return CPropsData::getInstance()->getHornNumber() == 1; }));

  Blow("hello everybody");
  EXPECT_FALSE(lobby->widget("Panel_send")->isVisible()) << "a horn sent closes the sender";
  const std::string expected = OwnNickname() + ":hello everybody";  // GBK, as sent
  EXPECT_EQ(LineWith(other, "hello everybody", 3000), expected);
  auto label = engine::ui::findWidgetAs<engine::ui::Text>(lobby->getRoot(), "lab_house");
  ASSERT_TRUE(label);
  ASSERT_TRUE(RunUntil([&] { return label->getText().find("hello everybody") != std::string::npos; }));
  std::string shown = expected;
  GBKToUTF8(shown);
  EXPECT_EQ(label->getText(), shown);
  ASSERT_TRUE(RunUntil([] { return CPropsData::getInstance()->getHornNumber() == 0; }));
  EXPECT_EQ(HornsOnServer(), 0);

  DropToast();
  Blow("once more");
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("GAS_UserChat"));
  EXPECT_FALSE(LineWith(other, "once more", 500)) << "nothing is sent without a horn";
  EXPECT_EQ(HornsOnServer(), 0);
}

}  // namespace
}  // namespace lobbytest
