/*
 * Tests what the message center promises about delivery: listeners of an id are called in
 * registration order, inside SendNotify itself, and the list may change while it is being walked.
 * Each RecordingListener writes a Delivery into a shared journal and then runs an optional action,
 * which is where tests remove, delete, add or post during a delivery; the order in the journal is
 * then the evidence. Further tests follow who frees a payload by counting destructor calls. The
 * center is one shared instance, so it is reset around each fixture test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/CMessageCenter.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

struct Delivery {
  std::string listener;
  EN_NOTIFY_ID id;
  unsigned int size;
};

// Records every delivery into a shared journal and may run an action while it handles.
class RecordingListener : public CNotifyMonitor {
 public:
  RecordingListener(std::string name, std::vector<Delivery>* journal)
      : name_(std::move(name)), journal_(journal) {}
  // May remove ids the test has removed already; that stays silent because the list of an id
  // outlives its last listener.
  ~RecordingListener() override {
    for (EN_NOTIFY_ID id : registered_) CMessageCenter::getInstance()->RemoveListenner(id, this);
  }

  void Listen(EN_NOTIFY_ID id) {
    registered_.push_back(id);
    CMessageCenter::getInstance()->AddListenner(id, this);
  }
  void Notify(CNotification* n) override {
    // Written down before the action runs, so a nested post is journalled after the delivery that
    // caused it, and a listener that leaves during its action still counts.
    journal_->push_back({name_, n->id, n->size});
    if (onNotify) onNotify(n);
  }

  std::function<void(CNotification*)> onNotify;

 private:
  std::string name_;
  std::vector<Delivery>* journal_;
  std::vector<EN_NOTIFY_ID> registered_;
};

// A payload that counts its destructions.
struct CountedPayload {
  explicit CountedPayload(int* destroyed) : destroyed_(destroyed) {}
  ~CountedPayload() { ++*destroyed_; }
  int* destroyed_;
};

std::vector<std::string> Names(const std::vector<Delivery>& journal) {
  std::vector<std::string> names;
  for (const Delivery& d : journal) names.push_back(d.listener);
  return names;
}

// Sends a notification without payload; the size still travels and serves as a marker in the
// journal.
void Post(EN_NOTIFY_ID id, unsigned int size = 0) {
  CMessageCenter::SendNotify(CNotification::Create(id, nullptr, false, size));
}

class CMessageCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { CMessageCenter::getInstance()->ResetForTests(); }
  void TearDown() override { CMessageCenter::getInstance()->ResetForTests(); }
  std::vector<Delivery> journal_;
};

TEST_F(CMessageCenterTest, DeliversInRegistrationOrderAndEachIdInPostOrder) {
  RecordingListener a("a", &journal_), b("b", &journal_);
  a.Listen(EN_NOTIFY_GAME_START);
  a.Listen(EN_NOTIFY_OUT_CARD);
  b.Listen(EN_NOTIFY_OUT_CARD);
  b.Listen(EN_NOTIFY_GAME_START);

  Post(EN_NOTIFY_OUT_CARD, 7);
  Post(EN_NOTIFY_GAME_START, 9);
  Post(EN_NOTIFY_GAME_END, 1);  // nobody listens

  ASSERT_EQ(journal_.size(), 4u);
  // Order is kept per id: b asked for the card before the start, but a had registered earlier for
  // both and so comes first each time.
  EXPECT_EQ(Names(journal_), (std::vector<std::string>{"a", "b", "a", "b"}));
  EXPECT_EQ(journal_[0].id, EN_NOTIFY_OUT_CARD);
  EXPECT_EQ(journal_[0].size, 7u);
  EXPECT_EQ(journal_[2].id, EN_NOTIFY_GAME_START);
  EXPECT_EQ(journal_[3].size, 9u);
}

TEST_F(CMessageCenterTest, DuplicateRegistrationIsLoggedAndDeliversOnce) {
  RecordingListener a("a", &journal_);
  a.Listen(EN_NOTIFY_LOGON_FINISH);
  engine::LogCapture log;
  // Goes to the center directly, since Listen would note the id twice and the destructor would
  // then remove it twice.
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGON_FINISH, &a);
  EXPECT_TRUE(log.contains("is a same monitor in list, break"));
  EXPECT_EQ(CMessageCenter::getInstance()->ListenerCount(EN_NOTIFY_LOGON_FINISH), 1u);

  Post(EN_NOTIFY_LOGON_FINISH);
  EXPECT_EQ(journal_.size(), 1u);
}

TEST_F(CMessageCenterTest, RemovalLogsOnlyForAnIdThatNeverHadAList) {
  RecordingListener a("a", &journal_), stranger("stranger", &journal_);
  a.Listen(EN_NOTIFY_NET_BREAK);
  {
    engine::LogCapture log;
    // The list exists but does not hold the stranger: nothing is logged and the entry of a stays.
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_NET_BREAK, &stranger);
    EXPECT_TRUE(log.lines().empty());
  }
  EXPECT_EQ(CMessageCenter::getInstance()->ListenerCount(EN_NOTIFY_NET_BREAK), 1u);
  {
    engine::LogCapture log;
    // The log names the id by its numeric value, so renumbering the enum changes the expected
    // text.
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_GAME_MISSION, &a);
    EXPECT_TRUE(log.contains("not find monitor with 4097"));
  }
  // The list of an id stays after its last listener left: removing again is silent.
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_NET_BREAK, &a);
  engine::LogCapture log;
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_NET_BREAK, &a);
  EXPECT_TRUE(log.lines().empty());
  Post(EN_NOTIFY_NET_BREAK);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(CMessageCenterTest, NullNotificationIsLoggedAndIgnored) {
  engine::LogCapture log;
  CMessageCenter::SendNotify(nullptr);
  EXPECT_TRUE(log.contains("not add notif data, pNotf = NULL"));
}

TEST_F(CMessageCenterTest, ListenerRemovingItselfDoesNotStopDeliveryToLaterOnes) {
  RecordingListener a("a", &journal_), b("b", &journal_), c("c", &journal_);
  a.Listen(EN_NOTIFY_OUT_CARD);
  b.Listen(EN_NOTIFY_OUT_CARD);
  c.Listen(EN_NOTIFY_OUT_CARD);
  b.Listen(EN_NOTIFY_PASS_CARD);
  // Takes b out of the list being walked and out of one that is not; the first post must still
  // reach c, and the second round finds b in neither.
  b.onNotify = [&](CNotification*) {
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_OUT_CARD, &b);
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_PASS_CARD, &b);
  };

  Post(EN_NOTIFY_OUT_CARD);
  EXPECT_EQ(Names(journal_), (std::vector<std::string>{"a", "b", "c"}));
  journal_.clear();
  Post(EN_NOTIFY_OUT_CARD);
  Post(EN_NOTIFY_PASS_CARD);
  EXPECT_EQ(Names(journal_), (std::vector<std::string>{"a", "c"}));
}

TEST_F(CMessageCenterTest, ListenerDestroyedByAnEarlierOneIsNotTouched) {
  // The later listener is freed during the walk; a walk that still reached its entry
  // would call into freed memory (caught by the sanitizer build).
  RecordingListener first("first", &journal_), last("last", &journal_);
  // Held by a raw pointer so that the action can delete it in mid-delivery; its destructor then
  // unregisters it, which is what the walk has to notice.
  auto* doomed = new RecordingListener("doomed", &journal_);
  first.Listen(EN_NOTIFY_GAME_END);
  doomed->Listen(EN_NOTIFY_GAME_END);
  last.Listen(EN_NOTIFY_GAME_END);
  first.onNotify = [&](CNotification*) {
    delete doomed;
    doomed = nullptr;
  };

  Post(EN_NOTIFY_GAME_END);
  EXPECT_EQ(Names(journal_), (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(CMessageCenter::getInstance()->ListenerCount(EN_NOTIFY_GAME_END), 2u);
}

TEST_F(CMessageCenterTest, ListenersAddedDuringDeliveryWaitForTheNextNotification) {
  RecordingListener a("a", &journal_), b("b", &journal_);
  a.Listen(EN_NOTIFY_SEND_CARD);
  b.Listen(EN_NOTIFY_SEND_CARD);
  // Enough registrations to make the walked list grow (and move) under the walk.
  std::vector<std::unique_ptr<RecordingListener>> late;
  a.onNotify = [&](CNotification*) {
    // Without this guard the second post would register another 64.
    if (!late.empty()) return;
    for (int i = 0; i < 64; ++i) {
      late.push_back(std::make_unique<RecordingListener>("late", &journal_));
      late.back()->Listen(EN_NOTIFY_SEND_CARD);
    }
  };
  Post(EN_NOTIFY_SEND_CARD);
  EXPECT_EQ(Names(journal_), (std::vector<std::string>{"a", "b"}));
  journal_.clear();
  Post(EN_NOTIFY_SEND_CARD);
  // These are a, b and the 64 late ones, which now sit behind them in the list.
  ASSERT_EQ(journal_.size(), 66u);
  EXPECT_EQ(journal_[1].listener, "b");
  EXPECT_EQ(journal_[65].listener, "late");
}

TEST_F(CMessageCenterTest, NestedPostWhileRemovingKeepsBothDeliveriesIntact) {
  RecordingListener outer("outer", &journal_), inner("inner", &journal_), tail("tail", &journal_);
  outer.Listen(EN_NOTIFY_GAME_START);
  inner.Listen(EN_NOTIFY_GAME_START);
  inner.Listen(EN_NOTIFY_USER_READY);
  tail.Listen(EN_NOTIFY_GAME_START);
  tail.Listen(EN_NOTIFY_USER_READY);
  outer.onNotify = [&](CNotification* n) {
    if (n->id != EN_NOTIFY_GAME_START) return;
    Post(EN_NOTIFY_USER_READY);  // inner removes itself inside this nested delivery
  };
  inner.onNotify = [&](CNotification* n) {
    if (n->id == EN_NOTIFY_USER_READY) {
      CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_GAME_START, &inner);
    }
  };

  // The walk for GAME_START calls outer, whose nested post calls inner and tail for USER_READY;
  // inner leaves the GAME_START list there. Back in the outer walk tail is called next, so the
  // second tail entry belongs to GAME_START.
  Post(EN_NOTIFY_GAME_START);
  // inner left the outer id during the nested delivery, so the outer walk skips it.
  EXPECT_EQ(Names(journal_), (std::vector<std::string>{"outer", "inner", "tail", "tail"}));
  EXPECT_EQ(CMessageCenter::getInstance()->ListenerCount(EN_NOTIFY_GAME_START), 2u);
}

TEST_F(CMessageCenterTest, OwnedPayloadLivesThroughDeliveryAndIsReleasedAfter) {
  int destroyed = 0;
  RecordingListener a("a", &journal_);
  a.Listen(EN_NOTIFY_USERCOMEIN);
  // The -1 marks a listener that was not called, which a starting value of 0 would hide.
  int destroyedWhileDelivering = -1;
  a.onNotify = [&](CNotification* n) {
    destroyedWhileDelivering = destroyed;
    EXPECT_NE(n->data, nullptr);
  };
  // The true argument gives the payload to the notification, which frees it once delivery is over.
  CMessageCenter::SendNotify(
      CNotification::Create(EN_NOTIFY_USERCOMEIN, new CountedPayload(&destroyed), true, 0));
  EXPECT_EQ(destroyedWhileDelivering, 0);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(CMessageCenterTest, UnheardIdReleasesOwnedPayloadsSilently) {
  int destroyed = 0;
  engine::LogCapture log;
  CMessageCenter::SendNotify(
      CNotification::Create(EN_NOTIFY_WEB_GET_CONFIG, new CountedPayload(&destroyed), true, 0));
  // The elements are built in place from the braces, so no temporary adds to the count. The array
  // has its own factory because memory from new[] has to be freed with delete[].
  CMessageCenter::SendNotify(CNotification::CreateWithArray(
      EN_NOTIFY_USERCOMEIN,
      new CountedPayload[3]{CountedPayload(&destroyed), CountedPayload(&destroyed),
                            CountedPayload(&destroyed)},
      0));
  // A web answer: a JSON document owned by the notification (a leak shows in the
  // sanitizer build).
  CMessageCenter::SendNotify(CNotification::Create(
      EN_NOTIFY_WEB_CHECK_VERSION, engine::parseJson("{\"ErrorCode\":0}").release(), true, 0));
  // Three array elements and one single object.
  EXPECT_EQ(destroyed, 4);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(CMessageCenterTest, UnownedPayloadOutlivesTheNotification) {
  int destroyed = 0;
  CountedPayload message(&destroyed);
  RecordingListener proxy("proxy", &journal_);
  proxy.Listen(EN_NOTIFY_IN_NET_MSG);
  void* seen = nullptr;
  proxy.onNotify = [&](CNotification* n) { seen = n->data; };
  // This factory takes no ownership flag and leaves the payload with the caller. message lives on
  // the stack, so a center that freed it would not only raise the count but corrupt memory.
  CMessageCenter::SendNotify(c_notification_new(EN_NOTIFY_IN_NET_MSG, &message, 3));
  EXPECT_EQ(seen, &message);
  ASSERT_EQ(journal_.size(), 1u);
  EXPECT_EQ(journal_[0].size, 3u);
  EXPECT_EQ(destroyed, 0);
}

}  // namespace
