// The shared table of plays through the classic table scene: the own hand and the cards on
// the table are put in the model, the selection is raised in the hand view and "btn_play" is
// pressed. The scene sends exactly the plays the server's check accepts.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedTable.h"
#include "game/GameScene.h"
#include "game/UIPoker.h"
#include "unit/table/PlayCases.h"

namespace table_test {
namespace {

// The hand view can only raise distinct cards it shows.
bool Selectable(const play_cases::PlayCase& c) {
  for (size_t i = 0; i < c.selection.size(); ++i) {
    if (std::find(c.hand.begin(), c.hand.end(), c.selection[i]) == c.hand.end()) return false;
    if (std::count(c.selection.begin(), c.selection.end(), c.selection[i]) > 1) return false;
  }
  return true;
}

TEST_F(ScriptedTable, ThePlayButtonSendsExactlyThePlaysTheServerAccepts) {
  int asked = 0;
  for (const play_cases::PlayCase& c : play_cases::Cases()) {
    if (c.wildcard != 0 || !Selectable(c)) continue;
    SCOPED_TRACE(c.what);
    SetHand(0, c.hand);
    if (c.turnHeld.empty()) {
      Model().m_bTurnCardCount = 0;
    } else {
      SetTurn(2, c.turnHeld);
    }
    Resume(STATUS_PLAYING, 0);
    sent_.clear();
    UIPoker* hand = Table()->handView();
    ASSERT_EQ(hand->getCardCount(), c.hand.size());
    hand->unSelectAllCard();
    hand->setSelectedCard(c.selection.data(), static_cast<int>(c.selection.size()));
    ASSERT_EQ(hand->getSelectedCardCnt(), static_cast<int>(c.selection.size()));
    driver.tap("btn_play");
    const auto plays = SentPlays();
    if (c.verdict == play_cases::kRefuse) {
      EXPECT_TRUE(plays.empty());
    } else {
      ASSERT_EQ(plays.size(), 1u);
      play_cases::Bytes sent = plays[0], want = c.selection;
      std::sort(sent.begin(), sent.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(sent, want);
    }
    ++asked;
  }
  EXPECT_GE(asked, 6) << "the classic rows the scene can select";
}

}  // namespace
}  // namespace table_test
