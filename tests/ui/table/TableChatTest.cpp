// The table's chat against a real ddz-server, with two clients at one table: the client in
// this process (the table scene) and a second player speaking the protocol directly from a
// thread. What one says shows in the other's view: the second player's text and emotion in
// the scene's bubble, the scene's text in what the second player receives, and a text
// longer than 128 bytes never leaves the scene. A quick phrase of the second player speaks
// in its voice: a boy's at one table, a girl's at the other.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "base/SoundSwitches.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "game/TableSeats.h"
#include "lobby/ClientRuntime.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "engine/gfx/audio/MixerAudioEngine.h"
#include "engine/gfx/actions/Armature.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/RoomRecords.h"
#include "unit/server_net/TestClient.h"

namespace table_test {
namespace {

// Keeps the path of every sound effect played; music is not followed.
class EffectJournal : public engine::AudioEngine {
 public:
  explicit EffectJournal(std::vector<std::string>* effects) : effects_(effects) {}
  void playBackgroundMusic(const std::string&, bool) override {}
  void stopBackgroundMusic(bool) override {}
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  bool isBackgroundMusicPlaying() const override { return false; }
  unsigned playEffect(const std::string& path) override {
    effects_->push_back(path);
    return 1;
  }
  void stopAllEffects() override {}

 private:
  std::vector<std::string>* effects_;
};

// The second player: registers (with its gender), enters the room, sits anywhere, says it
// is ready and then reads what the table relays; it sends what the test hands it.
class SecondPlayer {
 public:
  ~SecondPlayer() { Stop(); }

  void Start(uint16_t loginPort, uint16_t serverId, uint8_t gender) {
    thread_ = std::thread([this, loginPort, serverId, gender] { Run(loginPort, serverId, gender); });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  uint32_t UserId() const { return userId_; }
  bool Seated() const { return seated_; }
  bool Failed() const { return failed_; }

  void Say(const std::string& text) {
    std::vector<uint8_t> body(sizeof(CMD_GF_UserChatHead) + text.size());
    CMD_GF_UserChatHead head{};
    head.wChatLength = static_cast<uint16_t>(text.size());
    std::memcpy(body.data(), &head, sizeof head);
    std::memcpy(body.data() + sizeof head, text.data(), text.size());
    Queue(23, 200, body);
  }
  void Fun(uint16_t id) {
    CMD_GF_UserFun fun{0, id};
    std::vector<uint8_t> body(sizeof fun);
    std::memcpy(body.data(), &fun, sizeof fun);
    Queue(23, 201, body);
  }
  // What the table relayed so far: texts of 23/200 (with their length field) and ids of 23/201.
  std::vector<std::string> Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }
  std::vector<uint16_t> Funs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return funs_;
  }

 private:
  struct Out {
    uint16_t main, sub;
    std::vector<uint8_t> body;
  };
  void Queue(uint16_t main, uint16_t sub, std::vector<uint8_t> body) {
    std::lock_guard<std::mutex> lock(mutex_);
    outbox_.push_back({main, sub, std::move(body)});
  }

  void Run(uint16_t loginPort, uint16_t serverId, uint8_t gender) {
    ddztest::TestClient client;
    const std::string digest(32, 'b');
    uint32_t id = 0;
    if (!client.Connect(loginPort) || !ddztest::RegisterGuest(client, "chatpartner", digest, &id, gender)) {
      failed_ = true;
      return;
    }
    userId_ = id;
    CMD_GR_LoginRoom route{serverId};
    CMD_GR_LogonByUserID logon{};
    logon.dwUserID = id;
    std::strncpy(logon.szPassWord, digest.c_str(), sizeof(logon.szPassWord) - 1);
    if (!client.SendRecord(100, 1, route) || !client.WaitFor(100, 100) ||
        !client.SendRecord(7, 11, logon) || !client.WaitFor(7, 102)) {
      failed_ = true;
      return;
    }
    CMD_GR_UserSitReq sit{};
    sit.wTableID = 0xFFFF;
    sit.wChairID = 0xFFFF;
    client.Send(8, 1, &sit, 5);
    seated_ = true;
    client.Send(23, 2, nullptr, 0);
    while (!stop_) {
      std::vector<Out> outbox;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        outbox.swap(outbox_);
      }
      for (const Out& o : outbox) client.Send(o.main, o.sub, o.body.data(), o.body.size());
      auto packet = client.Next(50);
      if (!packet || packet->main != 23) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      if (packet->sub == 200 && packet->body.size() >= sizeof(CMD_GF_UserChatHead)) {
        const auto head = packet->As<CMD_GF_UserChatHead>();
        texts_.emplace_back(reinterpret_cast<const char*>(packet->body.data()) + sizeof head,
                            std::min<size_t>(head.wChatLength, packet->body.size() - sizeof head));
      } else if (packet->sub == 201) {
        funs_.push_back(packet->As<CMD_GF_UserFun>().wFunID);
      }
    }
  }

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> seated_{false};
  std::atomic<bool> failed_{false};
  std::atomic<uint32_t> userId_{0};
  mutable std::mutex mutex_;
  std::vector<Out> outbox_;
  std::vector<std::string> texts_;
  std::vector<uint16_t> funs_;
};

// A table kind and the gender of the second player sitting there.
struct ChatCase {
  uint16_t kind;
  uint8_t partnerGender;  // 1 a boy, 0 a girl
  const char* name;
};
void PrintTo(const ChatCase& c, std::ostream* os) { *os << c.name; }

class TableChatTest : public TableTest, public ::testing::WithParamInterface<ChatCase> {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = TableTest::Options();
    o.robots = 1;  // the third chair is the second player's
    return o;
  }
  uint16_t RoomKind() const override { return GetParam().kind; }
  bool Classic() const { return GetParam().kind == CLandlordGame::kKindClassic; }
  std::shared_ptr<engine::SceneNode> NewTableScene() const override {
    return Classic() ? TableTest::NewTableScene() : LazaScene::scene();
  }
  void TearDown() override {
    partner_.Stop();
    if (previousAudio_) engine::AudioEngine::setInstance(std::move(previousAudio_));
    TableTest::TearDown();
  }
  // From here on the sound effects the scene plays are kept in effects_, instead of the
  // mixer the runtime installed.
  void FollowEffects() {
    EXPECT_NE(dynamic_cast<engine::MixerAudioEngine*>(engine::AudioEngine::getInstance()), nullptr);
    previousAudio_ = engine::AudioEngine::setInstance(std::make_unique<EffectJournal>(&effects_));
    g_EffectState = true;
  }

  // Both players at one table; the view seat of the second player, or -1.
  int SeatBothPlayers() {
    if (!StartServer(Options())) return -1;
    e2e::PointClientAt(server_.LoginPort(), server_.WebPort());
    StartClientRuntime();
    engine::Director::getInstance()->runWithScene(engine::SceneNode::create());
    CGamePlayer::getInstance()->LogonToPlaza();
    if (!RunUntil([&] { return sceneRun_ && Table() != nullptr; }, 60)) return -1;
    partner_.Start(server_.LoginPort(), CLandlordGame::Game()->m_wCurServerID, GetParam().partnerGender);
    int seat = -1;
    RunUntil([&] {
      for (uint16_t chair = 0; chair < 3; ++chair) {
        const tagUserData* user = table_seats::UserAtChair(chair);
        if (user != nullptr && partner_.UserId() != 0 && user->dwUserID == partner_.UserId()) {
          seat = table_seats::SeatOf(chair, false);
        }
      }
      return seat > 0 || partner_.Failed();
    }, 60);
    return seat;
  }

  engine::ui::Widget* Bubble(int seat) const { return Table()->widget("img_tk" + std::to_string(seat)); }
  std::string BubbleText(int seat) const {
    auto label = engine::ui::findWidgetAs<engine::ui::Text>(Bubble(seat), "lab_chat");
    return label ? label->getText() : std::string();
  }
  bool Shows(engine::ui::Widget* w, const std::string& child) const {
    auto c = engine::ui::findWidget(w, child);
    return c != nullptr && c->isVisible();
  }
  void TypeAndSend(const std::string& text) {
    auto input = engine::ui::findWidgetAs<engine::ui::TextField>(Table()->widget("img_chat_bg"), "chatInput");
    ASSERT_TRUE(input);
    input->setText(text);
    Table()->chat()->send();
  }

  SecondPlayer partner_;
  std::vector<std::string> effects_;
  std::unique_ptr<engine::AudioEngine> previousAudio_;
};

TEST_P(TableChatTest, WhatOnePlayerSaysShowsAtTheOthersTable) {
  const int seat = SeatBothPlayers();
  ASSERT_GT(seat, 0) << "the second player never sat at the scene's table";

  partner_.Say("hello there");
  ASSERT_TRUE(RunUntil([&] { return BubbleText(seat) == "hello there"; }, 10));
  EXPECT_TRUE(Bubble(seat)->isVisible());
  EXPECT_TRUE(Shows(Bubble(seat), "img_chatbg"));
  StepGameTime(0.4f);
  if (Classic()) Screenshot("table_chat_bubble.png");

  // A quick phrase shows its text and speaks it in the sender's voice.
  StepGameTime(2.6f);
  FollowEffects();
  partner_.Fun(3);
  const bool boy = GetParam().partnerGender != 0;
  const std::string voice = CGlobal::getInstance()->GetSEffect(boy ? "EFFECTFILE_BOY3" : "EFFECTFILE_GIRL3");
  const std::string otherVoice = CGlobal::getInstance()->GetSEffect(boy ? "EFFECTFILE_GIRL3" : "EFFECTFILE_BOY3");
  ASSERT_FALSE(voice.empty());
  ASSERT_NE(voice, otherVoice);
  auto played = [&](const std::string& path) {
    return std::count(effects_.begin(), effects_.end(), path);
  };
  ASSERT_TRUE(RunUntil([&] { return played(voice) + played(otherVoice) > 0; }, 10))
      << "the phrase played no voice";
  EXPECT_EQ(played(voice), 1);
  EXPECT_EQ(played(otherVoice), 0) << "the phrase spoke in the other gender's voice";
  EXPECT_TRUE(Bubble(seat)->isVisible());
  EXPECT_FALSE(BubbleText(seat).empty());
  EXPECT_NE(BubbleText(seat), "hello there");

  partner_.Fun(111);  // "cuizu": the animation, no background
  ASSERT_TRUE(RunUntil([&] { return Bubble(seat)->getChildByName("emotion") != nullptr; }, 10));
  auto* emotion = dynamic_cast<engine::Armature*>(Bubble(seat)->getChildByName("emotion").get());
  ASSERT_NE(emotion, nullptr);
  EXPECT_EQ(emotion->getArmatureName(), "cuizu");
  EXPECT_FALSE(Shows(Bubble(seat), "img_chatbg"));
  StepGameTime(0.4f);
  if (Classic()) Screenshot("table_chat_emotion.png");
  // The bubble pops, holds and hides by itself.
  StepGameTime(2.6f);
  EXPECT_FALSE(Bubble(seat)->isVisible());

  // The chat button opens the panel on its emotions; a touch on the table beside it
  // closes it, and the buttons under the card area take touches again.
  ASSERT_TRUE(driver.tap("btnchat"));
  EXPECT_TRUE(Shown("img_chat_bg"));
  EXPECT_TRUE(Shown("sv_chat1"));
  EXPECT_FALSE(Shown("sv_chat2"));
  ASSERT_TRUE(driver.tap("btn_changechat2"));
  EXPECT_TRUE(Shown("sv_chat2"));
  EXPECT_FALSE(Shown("sv_chat1"));
  StepGameTime(0.3f);
  driver.tapAt({100, 100});
  EXPECT_FALSE(Shown("img_chat_bg"));

  // The scene's texts: exactly 128 bytes go out, 129 do not (the input is cleared), and
  // sensitive words are masked before they leave.
  Table()->chat()->open();
  EXPECT_TRUE(Shown("img_chat_bg"));
  EXPECT_TRUE(Shown("sv_chat1"));
  StepGameTime(0.3f);
  if (Classic()) Screenshot("table_chat_panel.png");
  const std::string longest(128, 'x');
  TypeAndSend(longest);
  TypeAndSend("加微信123");  // a sensitive word leaves masked
  TypeAndSend(std::string(129, 'y'));
  auto input = engine::ui::findWidgetAs<engine::ui::TextField>(Table()->widget("img_chat_bg"), "chatInput");
  EXPECT_EQ(input->getText(), "");
  Table()->chat()->sendFun(101);  // a marker after both texts
  EXPECT_FALSE(Shown("img_chat_bg")) << "pressing an emotion closes the panel";
  ASSERT_TRUE(RunUntil([&] {
    auto funs = partner_.Funs();
    return std::find(funs.begin(), funs.end(), 101) != funs.end();
  }, 10));
  std::vector<std::string> said;
  for (const std::string& t : partner_.Texts()) {
    if (t != "hello there") said.push_back(t);
  }
  EXPECT_THAT(said, ::testing::ElementsAre(longest, "***123"));
}

INSTANTIATE_TEST_SUITE_P(BothTables, TableChatTest,
                         ::testing::Values(ChatCase{CLandlordGame::kKindClassic, 1, "ClassicWithABoy"},
                                           ChatCase{CLandlordGame::kKindWildcard, 0, "WildcardWithAGirl"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace table_test
