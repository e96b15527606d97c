// The horn in a room: a prop use 203/504 with the sender's own "nickname:text" uses up one
// horn item and reaches everybody in the room as a plain system line (23/300); without a
// horn, or with another player's nickname, nothing is sent and nothing is used up.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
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

TEST(RoomHorn, AHornLineReachesTheRoomAndUsesUpOneHorn) {
  ServerHarness server;
  TestClient a, b;
  uint32_t idA = 0, idB = 0;
  ASSERT_TRUE(a.Connect(server.Port()) && RegisterGuest(a, "User_HornA", Digest('a'), &idA));
  ASSERT_TRUE(b.Connect(server.Port()) && RegisterGuest(b, "User_HornB", Digest('b'), &idB));
  ASSERT_TRUE(EnterRoom(a, kClassicRoom, idA, Digest('a')));
  ASSERT_TRUE(EnterRoom(b, kClassicRoom, idB, Digest('b')));
  ddzserver::CTaskStore props(server.Store());

  ASSERT_TRUE(Blow(a, "User_HornA:nobody hears this"));  // no horn yet
  EXPECT_FALSE(NextLine(b, 300));

  ASSERT_EQ(props.prop(idA, kHorn), 0);
  ASSERT_TRUE(server.Store().database().execFixed(
      ("INSERT INTO user_props (user_id, prop_id, amount) VALUES (" + std::to_string(idA) +
       ", 224, 2)").c_str()));
  ASSERT_TRUE(Blow(a, "User_HornB:pretending"));  // somebody else's name
  EXPECT_FALSE(NextLine(b, 300));
  EXPECT_EQ(props.prop(idA, kHorn), 2);

  ASSERT_TRUE(Blow(a, "User_HornA:hello room"));
  EXPECT_EQ(NextLine(b, 2000), "User_HornA:hello room");
  EXPECT_EQ(NextLine(a, 2000), "User_HornA:hello room") << "the sender hears its own line";
  EXPECT_EQ(props.prop(idA, kHorn), 1);
}
