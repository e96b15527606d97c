// The complaint at a real table: the button comes with the hand, its confirmation files the
// complaint about the two others, and the server keeps it (once, even when sent twice).
#include <algorithm>
#include <string>

#include "TableFixture.h"
#include "e2e/ServerDatabase.h"
#include "base/CGlobal.h"
#include "database/CLandlordGame.h"
#include "dialogs/DialogTags.h"
#include "game/GameScene.h"
#include "game/extras/ComplainAttach.h"
#include "game/LazaScene.h"

namespace table_test {
namespace {

class ComplaintTest : public AtBothTables<TableTest> {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = TableTest::Options();
    o.turnTimeoutS = 1;  // the server bids for the player: the hand starts by itself
    return o;
  }
  engine::ui::Widget* Part(const std::string& name) const {
    return Table()->complaint() ? Table()->complaint()->widget(name) : nullptr;
  }
  long long StoredComplaints() const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number("SELECT COUNT(*) FROM complaints WHERE user_id = ?1",
                     {std::to_string(CLandlordGame::Game()->MeGameInfo()->dwUserID)}, 0);
  }
};

TEST_P(ComplaintTest, AConfirmedComplaintIsStoredOnTheServer) {
  ASSERT_TRUE(EnterClassicTable());
  ASSERT_NE(Part("BtnComplain"), nullptr);
  // The table attaches it through its attach function, which finds it again.
  EXPECT_EQ(Table()->getChildByTag(dialog::kTagComplainLayer).get(), Table()->complaint());
  EXPECT_EQ(AppendComplainLayer(Table()).get(), Table()->complaint());
  ASSERT_TRUE(RunUntil([&] { return Part("BtnComplain")->isVisible(); }, 30))
      << "the complaint button comes with the hand";
  driver.tap("BtnComplain", Table()->complaint());
  ASSERT_TRUE(Part("BasePanel")->isVisible());
  driver.tap("No", Table()->complaint());
  EXPECT_FALSE(Part("BasePanel")->isVisible());
  driver.tap("BtnComplain", Table()->complaint());
  driver.tap("Yes", Table()->complaint());  // the recorder offer has a "Yes" too
  EXPECT_FALSE(Part("BtnComplain")->isVisible()) << "one complaint per hand";
  const std::string stored = CGlobal::getInstance()->GetText("GAS_ComplainResultSucess");
  ASSERT_TRUE(RunUntil([&] { return ToastText() == stored; }, 10)) << ToastText();
  EXPECT_EQ(StoredComplaints(), 1);
  e2e::ServerDatabase db(server_.DatabasePath());
  std::string error;
  auto rows = db.Query("SELECT accused, server_id FROM complaints", {}, error);
  ASSERT_EQ(rows.size(), 1u) << error;
  EXPECT_EQ(std::count(rows[0][0].begin(), rows[0][0].end(), ','), 2) << rows[0][0];
  EXPECT_EQ(rows[0][1], std::to_string(CLandlordGame::Game()->m_wCurServerID));
}

INSTANTIATE_TEST_SUITE_P(BothTables, ComplaintTest,
                         ::testing::Values(CLandlordGame::kKindClassic, CLandlordGame::kKindWildcard),
                         [](const auto& info) {
                           return info.param == CLandlordGame::kKindClassic ? "Classic" : "Wildcard";
                         });

}  // namespace
}  // namespace table_test
