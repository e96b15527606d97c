// The player-details card opened from a seat's head: real figures during a hand, hidden
// identities between hands.
#include <cstring>
#include <string>

#include "ScriptedTable.h"
#include "base/CGlobal.h"
#include "database/CLandlordGame.h"
#include "game/GameScene.h"
#include "game/extras/PlayerDetails.h"

namespace table_test {
namespace {

// Both rates divide by wins plus losses; escapes are not added to the total. With 3 wins, 1 loss
// and 1 escape that is 3/4 and 1/4. The largest case adds up to 8000000000, more than 32 bits
// hold.
TEST(PlayerDetailsRates, WholePercentagesOfTheGamesPlayed) {
  struct Case {
    uint32_t wins, losses, escapes;
    const char* win;
    const char* run;
  } cases[] = {
      {3, 1, 1, "75%", "25%"},
      {0, 0, 0, "100%", "0%"},  // no games yet
      {1, 2, 0, "33%", "0%"},   // rounded down
      {0, 5, 5, "0%", "100%"},
      {4000000000u, 4000000000u, 0, "50%", "0%"},  // no overflow of the sum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wins) + "/" + std::to_string(c.losses));
    EXPECT_EQ(PlayerDetails::WinRate(c.wins, c.losses), c.win);
    EXPECT_EQ(PlayerDetails::EscapeRate(c.escapes, c.wins, c.losses), c.run);
  }
}

class PlayerDetailsTest : public ScriptedTable {
 protected:
  // Overwrites the figures in the live user record of that chair, which must already be seated.
  void GiveRecord(uint16_t chair, uint32_t wins, uint32_t losses, uint32_t escapes) {
    tagUserData* user = CLandlordGame::Game()->GamePlayerInfo(kTable, chair);
    ASSERT_NE(user, nullptr);
    user->dwWinCount = wins;
    user->dwLostCount = losses;
    user->dwRecord[0] = escapes;
    std::strcpy(user->szNickName, "Rival");
  }
};

TEST_F(PlayerDetailsTest, DuringAHandTheHeadShowsTheRecordAndLocksTheHand) {
  GiveRecord(1, 3, 1, 1);
  Resume(STATUS_PLAYING, 1);
  driver.tap("imgheadbg1");
  ASSERT_TRUE(Shown("panel_detail"));
  // Gives the card time to finish its slide before its position is checked.
  StepGameTime(0.6f);
  EXPECT_EQ(TextOf("name"), "Rival");
  EXPECT_EQ(TextOf("win"), "75%");
  EXPECT_EQ(TextOf("run"), "25%");
  // The gold was set for all seats by the scripted table, not by GiveRecord.
  EXPECT_EQ(TextOf("gold"), "5000");
  EXPECT_NE(TextOf("warrecord").find('3'), std::string::npos);
  EXPECT_FLOAT_EQ(Table()->widget("btnbg")->getPositionX(), 550.0f);  // the right seat's place
  EXPECT_FLOAT_EQ(Table()->widget("btnbg")->getPositionY(), 300.0f);  // slid 50 down
  EXPECT_FALSE(Table()->handView()->isTouchEnabled());
  Screenshot("table_player_details.png");

  // A tap on the panel itself closes the card and gives the hand its touches back.
  driver.tap("panel_detail");
  EXPECT_FALSE(Shown("panel_detail"));
  EXPECT_TRUE(Table()->handView()->isTouchEnabled());
}

TEST_F(PlayerDetailsTest, BetweenHandsTheCardHidesWhoIsWho) {
  // Real figures are stored first, so the dashes below show that they are held back rather than
  // absent.
  GiveRecord(2, 3, 1, 0);
  CLandlordGame::Game()->m_bGameStatus = STATUS_FREE;
  // Opened directly instead of by tapping the head, so the test depends only on the card.
  Table()->details()->open(2);
  ASSERT_TRUE(Shown("panel_detail"));
  EXPECT_EQ(TextOf("name"), CGlobal::getInstance()->GetText("GAS_AntiCheatNick"));
  for (const char* field : {"gold", "win", "run", "score", "warrecord"}) {
    EXPECT_EQ(TextOf(field), "--") << field;
  }
  EXPECT_FALSE(Shown("vipicon"));
  Screenshot("table_player_details_hidden.png");
}

}  // namespace
}  // namespace table_test
