// The horn from the table's chat panel (its horn tab) against a real ddz-server, at both
// tables: with one horn the line goes to the room and comes back on the table's own
// scrolling line, and the horn is used up once; with none left the player is told
// "GAS_UserChat" and nothing is sent.

#include <string>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "base/DeviceBridge.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "web/data/CGameConfig.h"

namespace table_test {
namespace {

class TableHornTest : public AtBothTables<TableTest> {
 protected:
  std::string UserId() const { return std::to_string(CGamePlayer::getInstance()->CurrentUserID()); }
  void GiveOneHorn() {
    EXPECT_EQ(e2e::WriteServerDatabase(
                  server_.DatabasePath(),
                  "INSERT INTO user_props (user_id, prop_id, amount) VALUES (?1, 224, 1)", {UserId()}),
              "");
  }
  long long HornsOnServer() const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number("SELECT amount FROM user_props WHERE user_id = ? AND prop_id = 224",
                     {UserId()}, 0);
  }
  std::string ScrollLine() const {
    auto label = engine::ui::findWidgetAs<engine::ui::Text>(Table()->widget("panel_hourse"),
                                                           "labhourse");
    return label ? label->getText() : std::string();
  }
  void BlowFromTheHornTab(const std::string& text) {
    Table()->chat()->open();
    Table()->chat()->selectMode(TableChat::kHorn);
    auto input = engine::ui::findWidgetAs<engine::ui::TextField>(Table()->widget("img_chat_bg"),
                                                                 "chatInput");
    ASSERT_TRUE(input);
    input->setText(text);
    Table()->chat()->send();
    EXPECT_EQ(input->getText(), "");
  }
};

TEST_P(TableHornTest, AHornFromTheTableIsHeardAndUsedUpOnceThenNoneIsLeft) {
  ASSERT_TRUE(EnterClassicTable());
  // System lines show only once the remote configuration says scores are shown.
  CGameConfig::getInstance()->requestConfig(getVersionName(), getChannelId());
  ASSERT_TRUE(RunUntil([] { return !CGameConfig::getInstance()->needReloadConfig(); }));
  StepGameTime(40.0f);  // any announcement has scrolled past
  GiveOneHorn();
  CPropsData::getInstance()->requestProps();
  ASSERT_TRUE(RunUntil([] { return CPropsData::getInstance()->getHornNumber() == 1; }));

  BlowFromTheHornTab("hello table");
  ASSERT_TRUE(RunUntil([&] { return ScrollLine().find("hello table") != std::string::npos; }, 10));
  const CGamePlayer* player = CGamePlayer::getInstance();
  std::string expected(player->m_szNickName, strnlen(player->m_szNickName, sizeof player->m_szNickName));
  GBKToUTF8(expected);
  EXPECT_EQ(ScrollLine(), expected + ":hello table");
  EXPECT_TRUE(Shown("panel_hourse"));
  ASSERT_TRUE(RunUntil([] { return CPropsData::getInstance()->getHornNumber() == 0; }));
  EXPECT_EQ(HornsOnServer(), 0);

  DropToast();
  BlowFromTheHornTab("once more");
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("GAS_UserChat"));
  StepGameTime(1.0f);
  EXPECT_EQ(ScrollLine().find("once more"), std::string::npos);
  EXPECT_EQ(HornsOnServer(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothTables, TableHornTest,
                         ::testing::Values(CLandlordGame::kKindClassic, CLandlordGame::kKindWildcard),
                         [](const ::testing::TestParamInfo<uint16_t>& info) {
                           return info.param == CLandlordGame::kKindWildcard ? std::string("Wildcard")
                                                                             : std::string("Classic");
                         });

}  // namespace
}  // namespace table_test
