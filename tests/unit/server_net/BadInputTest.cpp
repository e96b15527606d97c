// Bad input from one client closes that connection with a log line; another session on
// the same server goes on being served.
#include <gtest/gtest.h>

#include <functional>

#include "ServerHarness.h"
#include "engine/core/Log.h"
#include "protocol/records/LoginRecords.h"

using namespace ddztest;

namespace {

// One way to misbehave: `send` gets a client that is connected but has not logged on, and `name`
// labels the assertions, since all the cases share one loop.
struct BadInput {
  const char* name;
  std::function<void(TestClient&)> send;
};

// Builds the enciphered packet without sending it, so a case can damage chosen bytes and leave the
// rest as the client would have sent them.
std::vector<uint8_t> ValidLogonPacket(TestClient& client) {
  CMD_GP_LogonAccounts logon{};
  std::strncpy(logon.szAccounts, "User_Good", 127);
  return client.Encipher(18, 12, &logon, sizeof(logon));
}

}  // namespace

TEST(BadInput, ClosesOnlyTheConnectionThatSentIt) {
  ServerHarness server;
  TestClient good;
  ASSERT_TRUE(good.Connect(server.Port()));
  ASSERT_TRUE(RegisterGuest(good, "User_Good", Digest('7')));

  const BadInput cases[] = {
      {"garbage bytes",
       [](TestClient& c) {
         const uint8_t junk[64] = {0x13, 0x37, 0x00, 0x99, 1, 2, 3, 4, 5, 6, 7, 8};
         c.SendRaw(junk, sizeof(junk));
       }},
      {"wrong check code",
       [](TestClient& c) {
         auto packet = ValidLogonPacket(c);
         // XOR with a non-zero value changes the byte whatever it held, for example 0x5A becomes
         // 0x00; assigning a constant could match the original by chance.
         packet[2] ^= 0x5A;
         c.SendRaw(packet.data(), packet.size());
       }},
      {"huge size",
       [](TestClient& c) {
         auto packet = ValidLogonPacket(c);
         // With both bytes at 0xFF the size reads 65535 in either byte order, while the number of
         // bytes really sent stays the same.
         packet[0] = 0xFF;
         packet[1] = 0xFF;
         c.SendRaw(packet.data(), packet.size());
       }},
      {"body of the wrong length",
       [](TestClient& c) {
         // Command 18/12 normally carries a whole CMD_GP_LogonAccounts, so ten bytes are wrong for
         // a command that is itself known.
         uint8_t shortLogon[10] = {};
         c.Send(18, 12, shortLogon, sizeof(shortLogon));
       }},
      {"unknown message", [](TestClient& c) { c.Send(77, 5, nullptr, 0); }},
      {"game message before the logon",
       [](TestClient& c) {
         const uint8_t play[2] = {1, 0x21};
         c.Send(17, 2, play, sizeof(play));
       }},
      {"gateway before the logon",
       [](TestClient& c) {
         const uint8_t room[2] = {101, 0};
         c.Send(100, 1, room, sizeof(room));
       }},
      {"flood",
       [](TestClient& c) {
         const uint8_t detect[8] = {};
         // Each message has the command and the eight-byte body of a keep-alive, so it is the
         // number of them that matters. The results of Send are ignored because the connection may
         // close before the loop ends.
         for (int i = 0; i < 400; ++i) c.Send(0, 1, detect, sizeof(detect));
       }},
  };
  for (const BadInput& bad : cases) {
    // A new capture for each case keeps the "closed:" line of an earlier case from satisfying the
    // check below.
    engine::LogCapture log;
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port())) << bad.name;
    bad.send(client);
    EXPECT_TRUE(client.WaitClosed()) << bad.name;
    EXPECT_TRUE(log.contains("closed:")) << bad.name;

    // The good session is still served.
    ASSERT_TRUE(good.Send(21, 1, nullptr, 0)) << bad.name;
    // `good` is registered once before the loop, so the same session has to outlast all eight
    // cases.
    EXPECT_TRUE(good.WaitFor(21, 101)) << bad.name;
  }
}

TEST(BadInput, AGameMessageWithoutASeatClosesTheConnection) {
  ServerHarness server;
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  uint32_t userId = 0;
  ASSERT_TRUE(RegisterGuest(client, "User_NoSeat", Digest('8'), &userId));
  // Entering the room without asking for a seat leaves the missing seat as the reason for the
  // close; without this step the message would come from a client that is in no room.
  ASSERT_TRUE(EnterRoom(client, 101, userId, Digest('8')));
  ASSERT_TRUE(client.Send(17, 3, nullptr, 0));
  EXPECT_TRUE(client.WaitClosed());
}
