// The card recorder at the classic table: its panel opened by "btn_cardrec" with the
// recorder privilege, the counters lowered by another player's play and not by the own,
// the colours (red for a full rank and the jokers, black otherwise), the reset at the
// delayed end of a hand, and the privilege offer and the tip without the privilege.
#include <string>
#include <vector>

#include "ScriptedTable.h"
#include "database/CCardRecordData.h"
#include "database/CPropsData.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/extras/CCardRecordLayer.h"

namespace table_test {
namespace {

using Cards = std::vector<uint8_t>;

class CardRecorder : public ScriptedTable {
 protected:
  void GivePrivilege(bool on) {
    std::vector<tagUserRes> props;
    if (on) props.push_back(tagUserRes{CPropsData::kPropCardRecorder, 3600});
    CPropsData::getInstance()->setUserProps(props);
  }
  engine::ui::Text* Counter(int index) const {
    engine::ui::Widget* bottom = Table()->widget("bottom");
    if (bottom == nullptr) return nullptr;
    auto layer = bottom->getChildByTag(CCardRecordLayer::kTag);
    auto* recorder = dynamic_cast<CCardRecordLayer*>(layer.get());
    if (recorder == nullptr || recorder->panel() == nullptr) return nullptr;
    return dynamic_cast<engine::ui::Text*>(
        recorder->panel()->getChildByName("lab_" + std::to_string(index)).get());
  }
  static bool Red(const engine::ui::Text& label) {
    const engine::Color3B c = label.getTextColor();
    return c.r == 255 && c.g == 0 && c.b == 0;
  }
  // Every counter at a full deck: 4 and red for A..K, 1 and red for each joker.
  void ExpectFullDeck() const {
    for (int i = 0; i < CCardRecordData::kRankCount; ++i) {
      SCOPED_TRACE("counter " + std::to_string(i));
      engine::ui::Text* label = Counter(i);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->getText(), i < 13 ? "4" : "1");
      EXPECT_TRUE(label->isVisible());
      EXPECT_TRUE(Red(*label));
    }
  }
};

TEST_F(CardRecorder, AnotherPlayersThreeFivesLeaveOneBlackFiveAndTheDelayedEndRefillsTheDeck) {
  GivePrivilege(true);
  SetHand(0, {0x01, 0x11, 0x02, 0x0D});
  SetHand(1, {0x05, 0x15, 0x25, 0x09, 0x4E});
  SetHand(2, {0x03, 0x13, 0x0A});
  SetTurn(2, {0x03});
  Resume(STATUS_PLAYING, 1);
  CCardRecordData::getInstance()->resetCardRiverInfo();
  driver.tap("btn_cardrec");
  StepGameTime(0.1f);
  ASSERT_TRUE(Table()->recorder()->isPanelShown());
  ExpectFullDeck();

  ArrivePlay(1, 2, {0x05, 0x15, 0x25});
  StepGameTime(0.1f);
  engine::ui::Text* five = Counter(4);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->getText(), "1");
  EXPECT_FALSE(Red(*five));
  Screenshot("card_recorder_after_three_fives.png");

  // The own play is no news to the own recorder; the big joker of another empties its rank.
  ArrivePlay(0, 1, {0x0D});
  ArrivePlay(2, 0, {0x4F});
  StepGameTime(0.1f);
  EXPECT_EQ(Counter(12)->getText(), "4");
  EXPECT_FALSE(Counter(14)->isVisible()) << "a rank with none left is hidden";

  Post(EN_NOTIFY_GAME_READY);  // the delayed end runs when the player is ready again
  StepGameTime(0.1f);
  ExpectFullDeck();

  driver.tap("btn_cardrec");
  StepGameTime(0.1f);
  EXPECT_FALSE(Table()->recorder()->isPanelShown()) << "the button toggles the panel";
}

TEST_F(CardRecorder, OutsideAHandOnlyTheTipShowsAndWithoutThePrivilegeTheOfferOpens) {
  GivePrivilege(true);
  SetHand(0, {0x01, 0x11});
  SetTurn(1, {0x03});
  Resume(STATUS_PLAYING, 1);
  CLandlordGame::Game()->MeGameInfo()->cbUserStatus = US_SIT;
  driver.tap("btn_cardrec");
  StepGameTime(0.1f);
  EXPECT_TRUE(Shown("privilegeTips"));
  EXPECT_FALSE(Table()->recorder()->isPanelShown());
  StepGameTime(2.1f);
  EXPECT_FALSE(Shown("privilegeTips"));

  GivePrivilege(false);
  CLandlordGame::Game()->MeGameInfo()->cbUserStatus = US_PLAYING;
  driver.tap("btn_cardrec");
  StepGameTime(0.1f);
  EXPECT_TRUE(Shown("Panel_Privilege"));
  EXPECT_TRUE(Shown("content1"));
  EXPECT_FALSE(Shown("content2"));
  EXPECT_FALSE(Table()->recorder()->isPanelShown());

  // A tap beside the offer closes it, and the hand takes touches again.
  driver.tapAt({20, 20});
  StepGameTime(0.1f);
  EXPECT_FALSE(Shown("Panel_Privilege")) << "the offer cannot be closed";
  EXPECT_TRUE(Table()->handView()->isTouchEnabled());
}

}  // namespace
}  // namespace table_test
