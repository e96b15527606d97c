// The deal animation lays the own cards one by one for 1.7 s. When the server moves on
// before it ends (the open-hand choice or the game start arrives), the animation must stop
// and the hand must be the model's hand of that moment: a landlord keeps the bottom cards.
#include <vector>

#include "ScriptedTable.h"
#include "game/GameScene.h"
#include "game/UIPoker.h"

namespace table_test {
namespace {

using Cards = std::vector<uint8_t>;

const Cards kDealt = {0x01, 0x11, 0x21, 0x02, 0x12, 0x03, 0x13, 0x04, 0x14,
                      0x05, 0x15, 0x06, 0x16, 0x07, 0x17, 0x08, 0x18};
const Cards kBottom = {0x09, 0x19, 0x0A};

TEST_F(ScriptedTable, ABrightStartDuringTheDealAnimationKeepsTheLandlordsTwentyCards) {
  SetHand(0, kDealt);
  Post(EN_NOTIFY_SEND_CARD);
  StepGameTime(0.35f);  // a few cards into the animation
  GameScene* table = Table();
  ASSERT_NE(table->handView(), nullptr);
  ASSERT_LT(table->handView()->getCardCount(), kDealt.size());

  Cards landlordHand = kDealt;
  landlordHand.insert(landlordHand.end(), kBottom.begin(), kBottom.end());
  SetHand(0, landlordHand);
  for (int i = 0; i < 3; ++i) Model().m_bBottomCards[i] = kBottom[static_cast<size_t>(i)];
  Model().m_wBankerUser = 0;
  Post(EN_NOTIFY_BRIGHT_START);
  EXPECT_EQ(table->handView()->getCardCount(), 20u);

  StepGameTime(3.0f);  // long past the animation's end
  EXPECT_EQ(table->handView()->getCardCount(), 20u) << "the animation went on after the step";
}

TEST_F(ScriptedTable, AGameStartDuringTheDealAnimationEndsItWithTheDealtHand) {
  SetHand(0, kDealt);
  Post(EN_NOTIFY_SEND_CARD);
  StepGameTime(0.35f);
  Model().m_wBankerUser = 1;
  Model().m_wCurrentUser = 1;
  for (int i = 0; i < 3; ++i) Model().m_bBottomCards[i] = kBottom[static_cast<size_t>(i)];
  CLandlordGame::Game()->m_bGameStatus = STATUS_PLAYING;
  Post(EN_NOTIFY_GAME_START);
  GameScene* table = Table();
  EXPECT_EQ(table->handView()->getCardCount(), kDealt.size());
  StepGameTime(3.0f);
  EXPECT_EQ(table->handView()->getCardCount(), kDealt.size())
      << "the animation kept adding cards after the game started";
}

}  // namespace
}  // namespace table_test
