// A match room's table, as far as it needs no match service: the match background, the
// match tool bar with the room's base score, then the hands' own, the seats' match scores
// and the pea marks of the other two players; no ready button. The offline table stands
// in for the room (the room record is the one the login server lists).
#include <cstring>

#include "TableFixture.h"
#include "base/CMessageCenter.h"
#include "database/CLandlordGame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"

namespace table_test {
namespace {

class MatchRoomTable : public TableTest {
 protected:
  void EnterMatchRoom() {
    CLandlordGame* game = CLandlordGame::Game();
    tagGameServer room{};
    room.wSortID = 1000;
    room.wKindID = CLandlordGame::kKindClassic;
    room.wServerID = 77;
    room.dwCellScore = 50;
    game->m_vecGameServer.push_back(room);
    game->m_wCurServerID = 77;
    StartGuideTable();
    StepGameTime(0.5f);
  }
  std::string TextOf(engine::ui::Widget* w) const {
    auto* text = dynamic_cast<engine::ui::Text*>(w);
    return text ? text->getText() : "<no text>";
  }
  engine::ui::Widget* HeadPart(int seat, const std::string& name) const {
    engine::ui::Widget* head = Table()->widget("imgheadbg" + std::to_string(seat));
    return head ? engine::ui::findWidget(head, name).get() : nullptr;
  }
};

TEST_F(MatchRoomTable, ShowsTheMatchBarScoresAndMarksWithoutAReadyButton) {
  EnterMatchRoom();
  GameScene* table = Table();
  ASSERT_NE(table, nullptr);
  auto* bg = dynamic_cast<engine::ui::ImageView*>(table->widget("imgbg"));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->getImage().getName(), "match/matchbg.jpg");
  EXPECT_TRUE(Shown("panel_tool_match"));
  EXPECT_FALSE(Shown("panel_tool_1"));
  EXPECT_EQ(TextOf(table->widget("lab_matchscore")), "50") << "the room's base score";
  EXPECT_FALSE(Shown("btnready"));
  for (int seat = 0; seat < 3; ++seat) {
    engine::ui::Widget* score = HeadPart(seat, seat == 0 ? "mymatchscore" : "matchScore");
    ASSERT_NE(score, nullptr) << seat;
    EXPECT_EQ(TextOf(score), "0") << seat;
    ASSERT_NE(HeadPart(seat, "jian"), nullptr);
    EXPECT_FALSE(HeadPart(seat, "jian")->isVisible()) << seat;
    ASSERT_NE(HeadPart(seat, "imgpea"), nullptr);
    EXPECT_EQ(HeadPart(seat, "imgpea")->isVisible(), seat != 0) << seat;
  }

  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_CELL_SCORE, nullptr, false, 80));
  EXPECT_EQ(TextOf(table->widget("lab_matchscore")), "80");
  StepGameTime(4.0f);  // ready is automatic: the hand is dealt
  EXPECT_GT(deals_, 0) << "a match room readies by itself";
  Screenshot("table_match_room.png");
}

TEST_F(MatchRoomTable, AnOrdinaryRoomShowsNoneOfIt) {
  StartGuideTable();
  StepGameTime(0.5f);
  ASSERT_NE(Table(), nullptr);
  EXPECT_FALSE(Shown("panel_tool_match"));
  for (int seat = 0; seat < 3; ++seat) {
    EXPECT_FALSE(HeadPart(seat, "imgpea")->isVisible()) << seat;
    EXPECT_FALSE(HeadPart(seat, seat == 0 ? "mymatchscore" : "matchScore")->isVisible()) << seat;
  }
}

}  // namespace
}  // namespace table_test
