// The real ddz-server with one table per room: the client core sits down and never says
// "ready"; a ddz-bot comes to the same room, takes a robot's chair, and plays its hands
// once the server has stood the idle client up after the ready time-out.
#include <filesystem>

#include "BotProcess.h"
#include "E2eFixture.h"
#include "database/CGamePlayer.h"

namespace e2e {
namespace {

constexpr int kBotHands = 2;

class TableSeats : public E2eFixture {
 protected:
  ServerOptions Options() const override {
    ServerOptions o;
    o.turnTimeoutS = 1;
    o.testHooks = false;
    o.extraArgs = {"--tables-per-room", "1", "--ready-timeout-ms", "1500"};
    return o;
  }
};

TEST_F(TableSeats, AClientThatNeverSaysReadyLeavesTheTableAndABotPlaysOn) {
  ClientCore& client = NewClient();
  client.SetAutoReady(false);
  CGamePlayer::getInstance()->LogonToPlaza();
  ASSERT_TRUE(client.RunUntil([&] { return client.Count(EN_NOTIFY_LOGON_FINISH) > 0; },
                              kLogonSeconds));
  CLandlordGame* game = CLandlordGame::Game();
  uint16_t room = 0;
  for (const tagGameServer& r : game->m_vecGameServer) {
    if (room == 0 && r.wKindID == CLandlordGame::kKindClassic) room = r.wServerID;
  }
  ASSERT_NE(room, 0);
  client.SetRoomToEnter(room);
  client.EnterRoom(room);
  auto seated = [&] {
    const tagUserData* me = game->MeGameInfo();
    return me != nullptr && me->cbUserStatus == US_SIT;
  };
  ASSERT_TRUE(client.RunUntil(seated, kLogonSeconds)) << "the client got no seat";

  const std::string botDir = folder_.path() + "/bot";
  std::filesystem::create_directories(botDir);
  std::vector<std::string> args = BotArguments(server_.LoginPort(), server_.WebPort(), botDir,
                                               kBotHands, static_cast<int>(kHandSeconds));
  args.insert(args.end(), {"--room", std::to_string(room)});
  BotProcess bot;
  std::string error;
  ASSERT_TRUE(bot.Start(DDZ_BOT_BIN, args, botDir + "/bot", error)) << error;

  // The client steps on (it stays connected and in the room) while the bot plays.
  const bool botEnded = client.RunUntil([&] { return bot.Poll(); }, kHandSeconds);
  if (!botEnded) bot.KillAfterTimeOut();
  EXPECT_TRUE(botEnded) << "the bot's hands never ran\n" << Tail(bot.Stderr());
  EXPECT_TRUE(ExitedCleanly(bot.Status())) << DescribeStatus(bot.Status()) << "\n"
                                           << Tail(bot.Stderr());
  EXPECT_EQ(ParseHands(bot.Stdout()).size(), static_cast<size_t>(kBotHands)) << bot.Stdout();

  const tagUserData* me = game->MeGameInfo();
  ASSERT_NE(me, nullptr) << "the idle client is still a user of the room";
  EXPECT_EQ(me->cbUserStatus, US_FREE);
  EXPECT_EQ(client.Count(EN_NOTIFY_SEND_CARD), 0) << "the idle client was never dealt";
}

}  // namespace
}  // namespace e2e
