// The gold box at both tables against a real ddz-server: the status counts the hands down,
// a box asked for before its hands are played is refused, the earned box opens on the
// prize the server drew and paid once (account and ledger), and asking again pays nothing.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "e2e/ServerDatabase.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "game/extras/TableGoldBox.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"

namespace table_test {
namespace {

std::string TextIn(engine::ui::Widget* root, const std::string& name) {
  auto text = engine::ui::findWidgetAs<engine::ui::Text>(root, name);
  return text ? text->getText() : "<no " + name + ">";
}

class GoldBoxTable : public TableTest {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = TableTest::Options();
    o.turnTimeoutS = 1;  // the server plays the test's turns
    o.robotDelayMs = 0;
    o.extraArgs = {"--gold-box-hands", std::to_string(HandsPerBox())};
    return o;
  }
  virtual int HandsPerBox() const { return 2; }
  virtual int Kind() const { return 203; }

  std::string UserId() const { return std::to_string(CGamePlayer::getInstance()->CurrentUserID()); }
  long long Stored(const std::string& sql) const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number(sql, {UserId()});
  }
  std::string Claim() const {
    return AskServer("getgamebonus?userID=" + UserId() +
                     "&sessionID=" + CHTTPRequest::getInstance()->GetSessionValue() +
                     "&serverid=0&kindID=" + std::to_string(Kind()));
  }
  // Plays hands (the server acts for the player) until `ends` hands have ended, saying
  // ready whenever the table offers it.
  bool PlayUntilEnds(int ends) {
    return RunUntil([&] {
      if (gameEnds_ >= ends) return true;
      if (Shown("btnready")) driver.tap("btnready");
      return false;
    }, 180);
  }
  bool StatusShows(const std::string& handsToGo) {
    return RunUntil([&] {
      return Shown("btngoldbox") && (handsToGo.empty() ? !Shown("leftcount")
                                                       : Shown("leftcount") &&
                                                             TextIn(Table()->widget("btngoldbox"), "leftcount") == handsToGo);
    }, 30);
  }

  // Opens the earned box through the panel and checks the reveal and the payment.
  void OpenTheBox(const std::string& shot) {
    std::filesystem::create_directories(std::string(DDZ_BUILD_DIR) + "/screenshots");
    GameScene* table = Table();
    TableGoldBox* box = table->goldBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->readyChest(), nullptr);
    EXPECT_TRUE(box->readyChest()->isVisible());
    EXPECT_EQ(box->readyChest()->getAnimation()->getCurrentMovementID(), "idle");
    const long long goldBefore = Stored("SELECT gold FROM accounts WHERE user_id = ?");
    const long long creditBefore = Stored("SELECT credit FROM accounts WHERE user_id = ?");

    // A toast the hand's end put up takes the next tap to close itself.
    if (!ToastText().empty()) std::fprintf(stderr, "toast after the hand: %s\n", ToastText().c_str());
    DropToast();
    ASSERT_TRUE(driver.tap("btngoldbox"));
    ASSERT_TRUE(box->isPanelOpen());
    EXPECT_TRUE(Shown("operate"));
    EXPECT_FALSE(Shown("result"));
    StepGameTime(0.4f);  // one chest shakes
    Screenshot("choose_" + shot);
    ASSERT_TRUE(driver.tap("btn_box1"));
    ASSERT_TRUE(RunUntil([&] { return !box->isWaitingForPrize(); }, 15)) << server_.LogTail();
    ASSERT_TRUE(box->isPanelOpen()) << "the answer refused the box";
    EXPECT_EQ(box->boxChest(1)->getAnimation()->getCurrentMovementID(), "success");
    StepGameTime(TableGoldBox::kCloseOfferSeconds + 0.3f);

    // The picked box shows the prize the server drew, the two others the rest of the list.
    const auto& items = CGameConfig::getInstance()->getGameBonusItems();
    const int won = CGameConfig::getInstance()->getGameBonusIndex();
    ASSERT_EQ(items.size(), 3u);
    ASSERT_GE(won, 0);
    ASSERT_LT(won, 3);
    engine::ui::Widget* picked = table->widget("item1");
    ASSERT_TRUE(picked && picked->isVisibleInTree());
    EXPECT_EQ(TextIn(picked, "lab_title"), items[static_cast<size_t>(won)].name);
    std::string others;
    for (int b : {0, 2}) {
      engine::ui::Widget* item = table->widget("item" + std::to_string(b));
      ASSERT_TRUE(item && item->isVisibleInTree()) << "box " << b << " reveals nothing";
      others += TextIn(item, "lab_title") + ";";
    }
    std::string rest;
    for (int i = 0; i < 3; ++i) {
      if (i != won) rest += items[static_cast<size_t>(i)].name + ";";
    }
    EXPECT_EQ(others, rest);
    std::string tips = CGlobal::getInstance()->GetText("GAS_BonusResTips");
    tips.replace(tips.find("%s"), 2, items[static_cast<size_t>(won)].name);
    EXPECT_EQ(TextIn(table->widget("Panel_goldbox"), "lab_restips"), tips);
    EXPECT_TRUE(Shown("result"));
    Screenshot(shot);

    // Paid once: one ledger row for this box, and the account moved by exactly its amounts.
    const std::string day = std::to_string(std::time(nullptr) / 86400);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ? AND kind = 'gold_box'"), 1);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ? AND ref = '" +
                     std::to_string(Kind()) + ":" + day + ":1'"), 1);
    const long long paidGold = Stored("SELECT gold FROM wealth_ledger WHERE user_id = ? AND kind = 'gold_box'");
    const long long paidCredit = Stored("SELECT credit FROM wealth_ledger WHERE user_id = ? AND kind = 'gold_box'");
    EXPECT_GT(paidGold + paidCredit, 0);
    EXPECT_EQ(Stored("SELECT gold FROM accounts WHERE user_id = ?"), goldBefore + paidGold);
    EXPECT_EQ(Stored("SELECT credit FROM accounts WHERE user_id = ?"), creditBefore + paidCredit);
    EXPECT_EQ(TextIn(table->widget("panel_game"), "mymoney"), std::to_string(goldBefore + paidGold))
        << "the gold is drawn again";

    // Asking again finds the next box not earned and pays nothing.
    EXPECT_NE(Claim().find("\"ErrorCode\":111"), std::string::npos);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ? AND kind = 'gold_box'"), 1);
    EXPECT_EQ(Stored("SELECT gold FROM accounts WHERE user_id = ?"), goldBefore + paidGold);

    // Closing the reveal counts down to the next box again.
    ASSERT_TRUE(driver.tap("btn_goldbox_ok"));
    EXPECT_FALSE(box->isPanelOpen());
    EXPECT_TRUE(StatusShows(std::to_string(HandsPerBox()))) << "the next box is not counted down";
    EXPECT_FALSE(box->readyChest()->isVisible());
  }
};

class WildcardGoldBoxTable : public GoldBoxTable {
 protected:
  uint16_t RoomKind() const override { return CLandlordGame::kKindWildcard; }
  std::shared_ptr<engine::SceneNode> NewTableScene() const override { return LazaScene::scene(); }
  int HandsPerBox() const override { return 1; }
  int Kind() const override { return 2001; }
};

TEST_F(GoldBoxTable, CountsTheHandsDownThenOpensOnAPrizePaidOnce) {
  CGameConfigFlags::getInstance()->setShowScore(true);
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  ASSERT_TRUE(StatusShows("2")) << "no status before the first hand";
  std::filesystem::create_directories(std::string(DDZ_BUILD_DIR) + "/screenshots");
  EXPECT_FALSE(Table()->goldBox()->readyChest()->isVisible());
  StepGameTime(2.0f);  // the deal laid out
  Screenshot("goldbox_waiting.png");

  // Before its hands the button only explains, and the server refuses the box.
  DropToast();
  ASSERT_TRUE(driver.tap("btngoldbox"));
  StepGameTime(0.1f);
  EXPECT_FALSE(Table()->goldBox()->isPanelOpen());
  EXPECT_TRUE(Shown("imgTips"));
  EXPECT_EQ(TextIn(Table()->widget("imgTips"), "text"), CGlobal::getInstance()->GetText("GAS_GoldBoxTips"));
  EXPECT_NE(Claim().find("\"ErrorCode\":111"), std::string::npos);

  ASSERT_TRUE(PlayUntilEnds(1)) << server_.LogTail();
  EXPECT_TRUE(StatusShows("1")) << "the first hand is not counted";
  ASSERT_TRUE(PlayUntilEnds(2)) << server_.LogTail();
  ASSERT_TRUE(StatusShows("")) << "the box is not ready after its hands";
  StepGameTime(0.5f);
  Screenshot("goldbox_ready.png");
  OpenTheBox("goldbox_reveal.png");
}

TEST_F(WildcardGoldBoxTable, TheWildcardTableEarnsItsOwnBox) {
  CGameConfigFlags::getInstance()->setShowScore(true);
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  ASSERT_TRUE(StatusShows("1")) << "no status before the first hand";
  // A player who is shown no scores sees no gold box.
  CGameConfigFlags::getInstance()->setShowScore(false);
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_GAME_BONUS_STATUS, nullptr, false, 1));
  EXPECT_FALSE(Shown("btngoldbox"));
  CGameConfigFlags::getInstance()->setShowScore(true);
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_GAME_BONUS_STATUS, nullptr, false, 1));
  EXPECT_TRUE(Shown("btngoldbox"));
  ASSERT_TRUE(PlayUntilEnds(1)) << server_.LogTail();
  ASSERT_TRUE(StatusShows("")) << "the box is not ready after its hand";
  OpenTheBox("goldbox_reveal_wildcard.png");
}

TEST_F(GoldBoxTable, HiddenAtTheGuideTable) {
  CGameConfigFlags::getInstance()->setShowScore(true);
  StartGuideTable();
  StepGameTime(1.0f);
  EXPECT_FALSE(Shown("btngoldbox"));
  EXPECT_FALSE(Table()->goldBox()->readyChest()) << "no chest is built for the guide hand";
}

}  // namespace
}  // namespace table_test
