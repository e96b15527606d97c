// The login service over loopback TCP: registration and logon, the refusals, the order of
// the logon conversation, the lists, the user data and the keep-alive.
#include <gtest/gtest.h>

#include <set>

#include "ServerHarness.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LoginRecords.h"
#include "protocol/WireBody.h"

using namespace ddztest;

namespace {

// The record starts zeroed and each copy stops one byte short of its field, so both strings end in
// a zero byte whatever the length of the input; longer text is cut without a sign.
CMD_GP_LogonAccounts Logon(const std::string& account, const std::string& digest) {
  CMD_GP_LogonAccounts logon{};
  std::strncpy(logon.szAccounts, account.c_str(), sizeof(logon.szAccounts) - 1);
  std::strncpy(logon.szPassWord, digest.c_str(), sizeof(logon.szPassWord) - 1);
  return logon;
}

// Zero-filled, so an item that the packet does not carry reads as an empty string and the
// comparison in the test fails plainly.
struct SuccessItems {
  char digest[33] = {};
  char account[64] = {};
  char nickname[32] = {};
};

// The items start right after the fixed CMD_GP_LogonSuccess, which is why its size is passed as
// the starting offset. Each entry pairs an item type with the buffer that takes its data, and the
// count 3 in the call has to follow the table when an entry is added.
SuccessItems ReadItems(const Packet& success) {
  SuccessItems items;
  const wire::ExtensionField fields[] = {{4, items.digest, sizeof(items.digest)},
                                         {3, items.account, sizeof(items.account)},
                                         {305, items.nickname, sizeof(items.nickname)}};
  wire::ReadExtensionItems(success.body.data(), sizeof(CMD_GP_LogonSuccess),
                           static_cast<unsigned int>(success.body.size()), fields, 3, "test");
  return items;
}

}  // namespace

TEST(LoginService, RegistrationAnswersInTheOrderTheClientExpects) {
  ServerHarness server;
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  uint32_t userId = 0;
  ASSERT_TRUE(RegisterGuest(client, "User_ABC123", Digest('a'), &userId));
  EXPECT_NE(userId, 0u);

  // Between the logon success and the logon finish come the lists, in order, and the
  // announcement for the lobby's broadcast line.
  std::vector<std::pair<int, int>> order;
  // Skipped() holds what RegisterGuest read past on its way to the end of the logon, so the
  // sequence can be checked afterwards without reading the socket again.
  for (const Packet& p : client.Skipped()) order.emplace_back(p.main, p.sub);
  const std::vector<std::pair<int, int>> expected = {
      {19, 100}, {19, 101}, {19, 102}, {19, 103}, {19, 104}, {23, 300}};
  // This has to stop the test on failure, because Skipped()[5] and Skipped()[3] below rely on
  // there being exactly six messages in this order.
  ASSERT_EQ(order, expected);
  const Packet& announcement = client.Skipped()[5];
  // The smallest valid body is 14 bytes before the text, no text, and 2 bytes after it; the check
  // also keeps the two-byte read at offset 12 inside the body.
  ASSERT_GE(announcement.body.size(), 16u);
  uint16_t textLength = 0;
  std::memcpy(&textLength, announcement.body.data() + 12, 2);
  EXPECT_GT(textLength, 0);
  // A text of 20 bytes, for example, must make a body of 14 + 20 + 2 = 36 bytes, so the length
  // field has to agree with what was really sent.
  EXPECT_EQ(announcement.body.size(), 14u + textLength + 2u);

  // The rooms: several classic rooms with different cells, a wildcard room, and the three
  // match rooms (numbered 1000 and above, classic).
  const Packet& rooms = client.Skipped()[3];
  // The body is a bare array of records with no count in front, so the number of rooms comes from
  // the size, and a remainder would mean that the two sides disagree on the layout.
  ASSERT_EQ(rooms.body.size() % sizeof(tagGameServer), 0u);
  std::set<uint32_t> classicCells;
  int wildcard = 0;
  int matchRooms = 0;
  for (size_t i = 0; i < rooms.body.size() / sizeof(tagGameServer); ++i) {
    tagGameServer room;
    std::memcpy(&room, rooms.body.data() + i * sizeof(room), sizeof(room));
    EXPECT_EQ(room.wServerPort, server.Port());
    // Match rooms have kind 203 too, so they are taken out first; otherwise their cells would be
    // counted among those of the classic rooms.
    if (room.wSortID >= 1000) {
      EXPECT_EQ(room.wKindID, 203);
      ++matchRooms;
      continue;
    }
    if (room.wKindID == 203) classicCells.insert(room.dwCellScore);
    if (room.wKindID == 2001) ++wildcard;
  }
  EXPECT_GE(classicCells.size(), 3u);
  EXPECT_GE(wildcard, 1);
  EXPECT_EQ(matchRooms, 3);

  // The user data answer carries the new account's gold.
  client.ClearSkipped();
  ASSERT_TRUE(client.Send(21, 1, nullptr, 0));
  auto score = client.WaitFor(21, 101);
  ASSERT_TRUE(score);
  // The store's gold is cast to the 32 bits that the wire field is compared in.
  EXPECT_EQ(score->As<CMD_GP_GameScoreRet>().dwGold,
            static_cast<uint32_t>(server.Store().findById(userId)->gold));
  // The props request is answered, with no props.
  ASSERT_TRUE(client.Send(203, 2, nullptr, 0));
  auto props = client.WaitFor(203, 102);
  ASSERT_TRUE(props);
  EXPECT_EQ(props->As<CMD_GF_PropResHead>().wCount, 0);
}

TEST(LoginService, LogonCarriesTheAccountItemsAndRefusalsCarryTheirCodes) {
  ServerHarness server;
  {
    // The account is made by a client that lives only in this block, so the logon below is by a
    // new connection to an account that already exists.
    TestClient guest;
    ASSERT_TRUE(guest.Connect(server.Port()));
    ASSERT_TRUE(RegisterGuest(guest, "User_Known", Digest('b')));
  }
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  ASSERT_TRUE(client.SendRecord(18, 12, Logon("User_Known", Digest('b'))));
  auto success = client.WaitFor(18, 100);
  ASSERT_TRUE(success);
  const SuccessItems items = ReadItems(*success);
  EXPECT_STREQ(items.digest, Digest('b').c_str());
  EXPECT_STREQ(items.account, "User_Known");
  EXPECT_STRNE(items.nickname, "");
  EXPECT_TRUE(client.WaitFor(18, 102));

  struct Case {
    const char* account;
    char digest;
    int32_t code;
  };
  // Code 2 is for a known account with the wrong digest, code 1 for an account that does not
  // exist.
  const Case cases[] = {{"User_Known", 'c', 2}, {"User_Nobody", 'b', 1}};
  for (const Case& c : cases) {
    TestClient refused;
    ASSERT_TRUE(refused.Connect(server.Port()));
    ASSERT_TRUE(refused.SendRecord(18, 12, Logon(c.account, Digest(c.digest))));
    // Next rather than WaitFor, so that a message arriving ahead of the refusal fails the test
    // instead of being passed over.
    auto error = refused.Next();
    ASSERT_TRUE(error) << c.account;
    EXPECT_EQ(error->main, 18);
    ASSERT_EQ(error->sub, 101) << c.account;
    EXPECT_EQ(error->As<CMD_GP_LogonError>().lErrorCode, c.code) << c.account;
    EXPECT_GT(error->body.size(), sizeof(CMD_GP_LogonError)) << "a text follows the code";
    // The refused connection stays open for another attempt on it.
    ASSERT_TRUE(refused.SendRecord(18, 12, Logon("User_Known", Digest('b'))));
    EXPECT_TRUE(refused.WaitFor(18, 102)) << c.account;
  }
}

TEST(LoginService, KeepAliveIsSentAndASilentClientIsClosed) {
  auto options = FastOptions();
  options.keepAliveMs = 50;
  options.idleTimeoutMs = 400;
  ServerHarness server(options);
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  ASSERT_TRUE(RegisterGuest(client, "User_Alive", Digest('d')));
  std::optional<Packet> detect;
  // Other messages may come before the first keep-alive, so up to 20 are read; at 500 ms each the
  // loop gives up after 10 seconds at the latest.
  for (int i = 0; i < 20 && !(detect && detect->main == 0); ++i) detect = client.Next(500, true);
  ASSERT_TRUE(detect);
  EXPECT_EQ(detect->sub, 1);
  EXPECT_EQ(detect->body.size(), 8u);

  // A client that never answers is closed; the one that answers (above) is not.
  TestClient silent;
  ASSERT_TRUE(silent.Connect(server.Port()));
  ASSERT_TRUE(RegisterGuest(silent, "User_Silent", Digest('e')));
  bool silentClosed = false;
  // Both clients are served in turn, because the live one would run into the 400 ms idle limit as
  // well if it were left unread. The two waits of 20 ms bound the loop at about 4 seconds, ten
  // times that limit.
  for (int i = 0; i < 100 && !silentClosed; ++i) {
    client.Next(20, true);  // the live client keeps answering
    silentClosed = silent.WaitClosed(20);
  }
  EXPECT_TRUE(silentClosed);
  ASSERT_TRUE(client.Send(21, 1, nullptr, 0));
  EXPECT_TRUE(client.WaitFor(21, 101));
}

// 21/105: a good change is stored and answered with 1 on 21/106; bad input gets its error
// code and changes nothing.
TEST(LoginService, ProfileChangeIsStoredOrRefusedWithItsCode) {
  ServerHarness server;
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  uint32_t userId = 0;
  ASSERT_TRUE(RegisterGuest(client, "User_PRF123", Digest('c'), &userId));
  const auto before = server.Store().findById(userId);
  ASSERT_TRUE(before);

  struct Case {
    const char* what;
    std::string gbkNickname;
    int16_t face;
    int32_t gender;
    int32_t answer;
  };
  // Each case breaks one rule and keeps the other values valid, so its answer can only come from
  // that rule: 8 for a malformed value, 20 for a forbidden word.
  const Case cases[] = {
      {"empty nickname", "", 3, 1, 8},
      {"19 bytes", std::string(19, 'a'), 3, 1, 8},
      {"control character", "ab\x01", 3, 1, 8},
      {"gender out of range", "good", 3, 3, 8},
      {"negative face", "good", -1, 1, 8},
      // "傻逼" in GBK
      {"sensitive word", "x\xC9\xB5\xB1\xC6", 3, 1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMD_GP_ModifyIndividual modify{};
    modify.dwUserID = userId;
    // No terminator is copied; the zeroed record supplies it. A new case must keep its name within
    // szNickName.
    std::memcpy(modify.szNickName, c.gbkNickname.data(), c.gbkNickname.size());
    modify.nValue134 = c.face;
    modify.lValue136 = c.gender;
    ASSERT_TRUE(client.Send(21, 105, &modify, sizeof(modify)));
    auto answer = client.WaitFor(21, 106);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->As<int32_t>(), c.answer);
    const auto now = server.Store().findById(userId);
    EXPECT_EQ(now->nickname, before->nickname);
    EXPECT_EQ(now->faceId, before->faceId);
  }

  CMD_GP_ModifyIndividual modify{};
  modify.dwUserID = userId;
  const std::string gbk = "\xD0\xC2\xC3\xFB";  // "新名" in GBK
  std::memcpy(modify.szNickName, gbk.data(), gbk.size());
  modify.nValue134 = 7;
  modify.lValue136 = 2;
  ASSERT_TRUE(client.Send(21, 105, &modify, sizeof(modify)));
  auto answer = client.WaitFor(21, 106);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->As<int32_t>(), 1);
  const auto now = server.Store().findById(userId);
  // The name went out as four GBK bytes but is compared with the source literal, so this also
  // checks the conversion on the way into the store.
  EXPECT_EQ(now->nickname, "新名");
  EXPECT_EQ(now->faceId, 7);
  EXPECT_EQ(now->gender, 2);
}
