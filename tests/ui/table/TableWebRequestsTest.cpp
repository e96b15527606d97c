// The web requests of the table scenes against ddz-server: the gold box's status asked
// for the table's own game kind (classic 203, wildcard 2001) and the exchange score, both
// answered by the server.
#include <cstring>
#include <memory>
#include <string>

#include "TableFixture.h"
#include "base/CMessageCenter.h"
#include "database/CLandlordGame.h"
#include "engine/core/Director.h"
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

class TableWebRequests : public TableTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    for (EN_NOTIFY_ID id : kAnswers) CMessageCenter::getInstance()->AddListenner(id, this);
  }
  void TearDown() override {
    for (EN_NOTIFY_ID id : kAnswers) CMessageCenter::getInstance()->RemoveListenner(id, this);
    TableTest::TearDown();
  }
  uint16_t RoomKind() const override { return GetParam().kind; }
  std::shared_ptr<engine::SceneNode> NewTableScene() const override {
    return GetParam().kind == CLandlordGame::kKindWildcard ? LazaScene::scene()
                                                           : TableTest::NewTableScene();
  }
  // Every request is looked at while it is unanswered. One sent as the table opens (in
  // the frame's scene change) can be answered later in that same frame, before AfterStep
  // runs; a look queued for the main thread ahead of the frame runs before any answer
  // that frame delivers, so it sees that request too.
  void AfterStep() override {
    TableTest::AfterStep();
    NoteUnanswered(*seen_);
    engine::Director::getInstance()->getScheduler().performInMainThread(
        [seen = seen_] { NoteUnanswered(*seen); });
  }
  struct Seen {
    std::string bonusParameters;
    bool askedExchangeScore = false;
  };
  static void NoteUnanswered(Seen& seen) {
    for (const LastHttpRequestData& r : CHTTPRequest::getInstance()->GetUnansweredRequests()) {
      const std::string action(r.action, strnlen(r.action, sizeof(r.action)));
      const std::string parameters(r.parameters, strnlen(r.parameters, sizeof(r.parameters)));
      if (action == "getgamebonusstatus") seen.bonusParameters = parameters;
      if (action == "querycreditinfo") seen.askedExchangeScore = true;
    }
  }
  void Notify(CNotification* n) override {
    if (n->id == EN_NOTIFY_GAME_BONUS_STATUS) {
      bonusStatusAnswered_ = n->size == 1;
      return;
    }
    if (n->id == EN_NOTIFY_WEB_CREDIT_INFO) {
      exchangeScoreAnswered_ = n->data != nullptr;
      return;
    }
    TableTest::Notify(n);
  }

  static constexpr EN_NOTIFY_ID kAnswers[] = {EN_NOTIFY_GAME_BONUS_STATUS,
                                              EN_NOTIFY_WEB_CREDIT_INFO};
  // Shared with the queued looks, which may outlive the test.
  std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
  bool bonusStatusAnswered_ = false;
  bool exchangeScoreAnswered_ = false;
};

TEST_P(TableWebRequests, TheBonusStatusOfTheTablesKindAndTheExchangeScoreAreAskedAndAnswered) {
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  ASSERT_TRUE(RunUntil([&] { return bonusStatusAnswered_ && exchangeScoreAnswered_; }, 30))
      << "bonus status " << bonusStatusAnswered_ << ", exchange score " << exchangeScoreAnswered_;
  EXPECT_TRUE(seen_->askedExchangeScore);
  const std::string kind = "kindID=" + std::to_string(GetParam().kind);
  EXPECT_NE(seen_->bonusParameters.find(kind), std::string::npos) << seen_->bonusParameters;
  const tagGameServer* room = CLandlordGame::Game()->CurRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_NE(seen_->bonusParameters.find("serverid=" + std::to_string(room->wServerID)), std::string::npos)
      << seen_->bonusParameters;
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
