// The horn blown in the lobby (at the login service): the sender's own "nickname:text"
// uses up one horn and reaches every logged-on player, in the lobby or in a room, as a
// plain system line (23/300); without a horn, or with another player's name, nobody hears
// anything and nothing is used up. The sender always gets its props again.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "HornWire.h"
#include "ServerHarness.h"
#include "protocol/records/FrameRecords.h"
#include "server/store/CTaskStore.h"

using namespace ddztest;

namespace {

constexpr uint16_t kClassicRoom = 101;
constexpr int kHorn = kHornProp;

}  // namespace

TEST(LobbyHorn, AHornFromTheLobbyReachesEveryLoggedOnPlayerAndUsesUpOneHorn) {
  ServerHarness server;
  TestClient sender, lobby, room;
  uint32_t idS = 0, idL = 0, idR = 0;
  ASSERT_TRUE(sender.Connect(server.Port()) &&
              RegisterGuest(sender, "User_LHornS", Digest('c'), &idS));
  ASSERT_TRUE(lobby.Connect(server.Port()) && RegisterGuest(lobby, "User_LHornL", Digest('d'), &idL));
  ASSERT_TRUE(room.Connect(server.Port()) && RegisterGuest(room, "User_LHornR", Digest('e'), &idR));
  ASSERT_TRUE(EnterRoom(room, kClassicRoom, idR, Digest('e')));
  ddzserver::CTaskStore props(server.Store());

  ASSERT_TRUE(Blow(sender, "User_LHornS:nobody hears this"));  // no horn yet
  EXPECT_TRUE(sender.WaitFor(203, 102)) << "the sender learns its horns are gone";
  EXPECT_FALSE(NextLine(lobby, 300));

  ASSERT_TRUE(server.Store().database().execFixed(
      ("INSERT INTO user_props (user_id, prop_id, amount) VALUES (" + std::to_string(idS) +
       ", 224, 2)").c_str()));
  ASSERT_TRUE(Blow(sender, "User_LHornL:pretending"));
  EXPECT_FALSE(NextLine(lobby, 300));
  EXPECT_EQ(props.prop(idS, kHorn), 2);

  ASSERT_TRUE(Blow(sender, "User_LHornS:hello everybody"));
  EXPECT_EQ(NextLine(lobby, 2000), "User_LHornS:hello everybody");
  EXPECT_EQ(NextLine(room, 2000), "User_LHornS:hello everybody") << "a player in a room hears it";
  EXPECT_EQ(NextLine(sender, 2000), "User_LHornS:hello everybody");
  EXPECT_EQ(props.prop(idS, kHorn), 1);
}
