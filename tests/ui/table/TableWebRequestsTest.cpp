// The web requests of the table scenes against ddz-server: the gold box's status asked
// for the table's own game kind (classic 203, wildcard 2001) and the exchange score, both
// answered by the server.
#include <cstring>
#include <string>

#include "TableFixture.h"
#include "base/CMessageCenter.h"
#include "database/CLandlordGame.h"
#include "game/LazaScene.h"
#include "web/CHTTPRequest.h"

namespace table_test {
namespace {

// One test parameter. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct Kind {
  const char* name;
  uint16_t kind;
};

// Watches both ends of each request: AfterStep sees it leave, Notify sees its answer. The two
// overrides of the room kind and scene let the base fixture's logon reach either table unchanged.
class TableWebRequests : public TableTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    for (EN_NOTIFY_ID id : kAnswers) CMessageCenter::getInstance()->AddListenner(id, this);
  }
  void TearDown() override {
    // The reverse order of SetUp: these listeners go before the base class releases the client.
    for (EN_NOTIFY_ID id : kAnswers) CMessageCenter::getInstance()->RemoveListenner(id, this);
    TableTest::TearDown();
  }
  uint16_t RoomKind() const override { return GetParam().kind; }
  std::shared_ptr<engine::SceneNode> NewTableScene() const override {
    return GetParam().kind == CLandlordGame::kKindWildcard ? LazaScene::scene()
                                                           : TableTest::NewTableScene();
  }
  // A request is in flight for a frame at least: look at each one as it goes.
  void AfterStep() override {
    // The base step comes first because it is what puts the table scene in place.
    TableTest::AfterStep();
    for (const LastHttpRequestData& r : CHTTPRequest::getInstance()->GetUnansweredRequests()) {
      // The fields are fixed-size character arrays; bounding the length by their size keeps the
      // read inside them even when no terminator fits.
      const std::string action(r.action, strnlen(r.action, sizeof(r.action)));
      const std::string parameters(r.parameters, strnlen(r.parameters, sizeof(r.parameters)));
      // A later request replaces the stored parameters, so the test checks the last one seen.
      if (action == "getgamebonusstatus") bonusParameters_ = parameters;
      if (action == "querycreditinfo") askedExchangeScore_ = true;
    }
  }
  void Notify(CNotification* n) override {
    if (n->id == EN_NOTIFY_GAME_BONUS_STATUS) {
      // Assigned rather than accumulated: a later answer whose size is not 1 turns the flag off
      // again.
      bonusStatusAnswered_ = n->size == 1;
      return;
    }
    if (n->id == EN_NOTIFY_WEB_CREDIT_INFO) {
      exchangeScoreAnswered_ = n->data != nullptr;
      return;
    }
    // Everything else must reach the base class, which enters the room, opens the table and counts
    // deals.
    TableTest::Notify(n);
  }

  static constexpr EN_NOTIFY_ID kAnswers[] = {EN_NOTIFY_GAME_BONUS_STATUS,
                                              EN_NOTIFY_WEB_CREDIT_INFO};
  std::string bonusParameters_;
  bool askedExchangeScore_ = false;
  bool bonusStatusAnswered_ = false;
  bool exchangeScoreAnswered_ = false;
};

TEST_P(TableWebRequests, TheBonusStatusOfTheTablesKindAndTheExchangeScoreAreAskedAndAnswered) {
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  // Entering the table needs only a deal, so the answers may still be on their way. The message
  // shows which of the two was missing.
  ASSERT_TRUE(RunUntil([&] { return bonusStatusAnswered_ && exchangeScoreAnswered_; }, 30))
      << "bonus status " << bonusStatusAnswered_ << ", exchange score " << exchangeScoreAnswered_;
  EXPECT_TRUE(askedExchangeScore_);
  const std::string kind = "kindID=" + std::to_string(GetParam().kind);
  // A substring search is enough to tell the tables apart, since neither 203 nor 2001 is the
  // beginning of the other.
  EXPECT_NE(bonusParameters_.find(kind), std::string::npos) << bonusParameters_;
  const tagGameServer* room = CLandlordGame::Game()->CurRoom();
  // Fatal, because the room is dereferenced next.
  ASSERT_NE(room, nullptr);
  EXPECT_NE(bonusParameters_.find("serverid=" + std::to_string(room->wServerID)), std::string::npos)
      << bonusParameters_;
}

INSTANTIATE_TEST_SUITE_P(Tables, TableWebRequests,
                         ::testing::Values(Kind{"classic", CLandlordGame::kKindClassic},
                                           Kind{"wildcard", CLandlordGame::kKindWildcard}),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           // Gives the runs readable endings, /classic and /wildcard, in place of
                           // /0 and /1.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace table_test
