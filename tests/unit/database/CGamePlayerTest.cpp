// The local player's logons, the guest account derivation, the remembered login with its
// keys and markers, the room logon and the wealth refresh, checked on the bytes that go
// to the network proxy.
#include "database/CGamePlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>

#include "CGamePlayerFixture.h"
#include "base/Utils.h"
#include "database/CLandlordGame.h"
#include "database/GuestAccount.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

using sessiontest::SentMsg;
using sessiontest::TextAt;
using sessiontest::ValueAt;

class CGamePlayerTest : public sessiontest::SessionFixture {
 protected:
  // The count is checked with EXPECT, so a wrong number of messages is reported but the test goes
  // on. The result refers into the recorder's own storage and is good only until the recorder is
  // cleared or records more. Callers therefore assert the body size before they read at fixed
  // offsets.
  const SentMsg& OnlySent(uint16_t main, uint16_t sub) {
    static const SentMsg none;
    EXPECT_EQ(recorder_.sent().size(), 1u);
    // Calling front() on an empty vector would be undefined, so a static empty message stands in.
    // Its body has size 0, and the caller's ASSERT on the body size then ends the test.
    if (recorder_.sent().empty()) return none;
    const SentMsg& m = recorder_.sent().front();
    EXPECT_EQ(m.main, main);
    EXPECT_EQ(m.sub, sub);
    return m;
  }
  // Writes the keys a remembered login consists of, without touching the player object. The values
  // take effect once CGamePlayer::ResetForTests() has run. With confirmed false the confirmation
  // key is left alone rather than removed, so a caller that loops has to remove it first.
  void Remember(const char* marker, bool confirmed, const char* account, const char* digest) {
    saveIntByKeyValue(CGamePlayer::kKeyUserID, 4321);
    saveDataByKeyValue(CGamePlayer::kKeyLoginKind, marker);
    if (confirmed) saveDataByKeyValue(CGamePlayer::kKeyConfirm, CGamePlayer::kConfirmMarker);
    // One side has to be a std::string; comparing two const char* would compare addresses instead
    // of text.
    const bool guest = std::string(marker) == CGamePlayer::kGuestMarker;
    saveDataByKeyValue(guest ? CGamePlayer::kKeyGuestAccount : CGamePlayer::kKeyOtherAccount,
                       account);
    // The digest goes through the protected store and not through saveDataByKeyValue, because that
    // is the form in which a saved login keeps it.
    CProtectedStore::getInstance()->SaveSecret(
        guest ? CGamePlayer::kKeyGuestPassword : CGamePlayer::kKeyOtherPassword, digest);
  }
  // The offsets are parameters because the registration and the account logon place the three
  // digests differently: 717, 750, 783 in one and 165, 198, 231 in the other. In both they adjoin,
  // 33 bytes apart, which is 32 hexadecimal digits and the terminator.
  void ExpectDeviceDigests(const SentMsg& m, size_t mac, size_t device, size_t android) {
    EXPECT_EQ(TextAt(m.body, mac, 33), getMD5(kMac));
    EXPECT_EQ(TextAt(m.body, device, 33), getMD5(kDeviceId));
    EXPECT_EQ(TextAt(m.body, android, 33), getMD5(kAndroidId));
  }
};

TEST(GuestAccountTest, EveryBranchOfTheDerivation) {
  // The time is built from a base and an offset so that the expected names can be written down:
  // the account without identifiers carries the seconds since 1381979665 as uppercase hexadecimal
  // digits, here ABCDE, followed by the random number 77777.
  const int64_t now = 1381979665 + 0xABCDE;
  const std::string seed = TimeBasedGuestSeed(now);
  struct Case {
    const char* name;
    DeviceIdentity device;
    std::string account, password, nickname;
  };
  const std::string macDigest = getMD5("02:00:00:aa:bb:cc");
  // API levels 22 and 23 are the two sides of the boundary. Up to 22 the MAC address is used, from
  // 23 on the device id. Nicknames built from a "User_" account are its first 11 bytes, so
  // "User_ABCDE77777" gives "User_ABCDE7"; the device id case takes "User_" and the first eight
  // digits instead.
  const Case cases[] = {
      {"old API: the MAC address", {"02:00:00:aa:bb:cc", "865432109876543", 22},
       "User_" + macDigest, macDigest, ("User_" + macDigest).substr(0, 11)},
      {"new API: the device id", {"02:00:00:aa:bb:cc", "865432109876543", 23},
       "Android_865432109876543", getMD5("Android_865432109876543"), "User_86543210"},
      {"old API without MAC: the device id seeds the password", {"", "865432109876543", 22},
       "User_ABCDE77777", getMD5("865432109876543"), "User_ABCDE7"},
      {"new API without device id or MAC: the time seeds it", {"", "", 23}, "User_ABCDE77777",
       getMD5(seed), "User_ABCDE7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Time and random number are passed in, which makes the derivation repeatable and lets whole
    // strings be compared.
    const DerivedAccount got = DeriveGuestAccount(c.device, now, 77777);
    EXPECT_EQ(got.account, c.account);
    EXPECT_EQ(got.passwordDigest, c.password);
    EXPECT_EQ(got.nickname, c.nickname);
  }
  // Without identifiers the name changes with the second and the random number.
  EXPECT_NE(DeriveGuestAccount({"", "", 23}, now, 10000).account,
            DeriveGuestAccount({"", "", 23}, now + 1, 10000).account);
  EXPECT_NE(DeriveGuestAccount({"", "", 23}, now, 10000).account,
            DeriveGuestAccount({"", "", 23}, now, 10001).account);
  // The seed becomes the password digest when there is neither a device id nor a MAC address, so
  // it has to change with the second as well.
  EXPECT_NE(TimeBasedGuestSeed(now), TimeBasedGuestSeed(now + 1));

  // This derivation takes no time and no random number, so the same device gives the same account
  // again. The placeholders "x" and "m" stand for the identifier that the API level in question
  // does not use.
  const DerivedAccount oldDevice = DeriveDeviceAccount({"02:00:00:aa:bb:cc", "x", 22});
  EXPECT_EQ(oldDevice.account, "User_" + macDigest);
  EXPECT_EQ(oldDevice.passwordDigest, macDigest);
  const DerivedAccount newDevice = DeriveDeviceAccount({"m", "865432109876543", 30});
  EXPECT_EQ(newDevice.account, "Android_865432109876543");
  EXPECT_EQ(newDevice.passwordDigest, getMD5("Android_865432109876543"));
}

TEST_F(CGamePlayerTest, WithNothingRememberedLogonRegistersAGuest) {
  engine::LogCapture log;
  EXPECT_FALSE(CNetProxy::getInstance()->IsStarted());
  EXPECT_EQ(player()->LogonToPlaza(), 2);  // the proxy was restarted and connects
  EXPECT_TRUE(CNetProxy::getInstance()->IsStarted());

  // With no login stored, message 18/13 registers a guest; a known account logs on with 18/12
  // instead.
  const SentMsg& m = OnlySent(18, 13);
  // This has to be an ASSERT, since the reads below go up to byte 828 and would leave a shorter
  // body.
  ASSERT_EQ(m.body.size(), 836u);
  // Either 0 or 1 is accepted in this byte.
  EXPECT_LE(m.body[2], 1);
  EXPECT_EQ(ValueAt<int32_t>(m.body, 4), 1007);
  EXPECT_EQ(ValueAt<uint16_t>(m.body, 8), 203);
  EXPECT_EQ(m.body[10], 0);
  // The texts follow each other without gaps: the account takes 256 bytes from 139, the digest 33
  // bytes from 395, and the nickname starts at 428.
  EXPECT_EQ(TextAt(m.body, 139, 256), std::string("Android_") + kDeviceId);
  // A guest named after the device id has the digest of the account name itself as password, the
  // same rule the derivation test checks for API level 23.
  const std::string digest = getMD5(std::string("Android_") + kDeviceId);
  EXPECT_EQ(TextAt(m.body, 395, 33), digest);
  // "User_" and eight characters of the device id, cut to the 11 bytes the record carries.
  EXPECT_EQ(TextAt(m.body, 428, 32), "User_865432");
  // The three digests end at 783 + 33 = 816, where the next value starts.
  ExpectDeviceDigests(m, 717, 750, 783);
  EXPECT_EQ(ValueAt<uint16_t>(m.body, 816), 16);
  EXPECT_EQ(ValueAt<uint16_t>(m.body, 818), 1000);
  EXPECT_EQ(ValueAt<uint32_t>(m.body, 820), 0xFFE1u);
  EXPECT_NE(ValueAt<uint32_t>(m.body, 824), 0u);

  // Account and generated name may be logged; the password never.
  EXPECT_TRUE(log.contains(std::string(">>>>>>>>>>strAccount:Android_") + kDeviceId));
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find(digest), std::string::npos);
}

TEST_F(CGamePlayerTest, RememberedAccountsLogOnOrAreForgotten) {
  struct Case {
    const char* name;
    const char* marker;
    bool confirmed;
    const char* account;
    // Says which way the logon has to go: true for a logon with the stored account, false for the
    // registration of a new guest.
    bool remembered;
  };
  // The confirmation counts for guests alone: the guest without it is forgotten, while the phone
  // account is kept although it has none. An empty account is not usable whatever its marker.
  const Case cases[] = {
      {"confirmed guest", CGamePlayer::kGuestMarker, true, "User_1A2B", true},
      {"guest without its confirmation", CGamePlayer::kGuestMarker, false, "User_1A2B", false},
      {"phone account", CGamePlayer::kOtherMarker, false, "13800138000", true},
      {"empty account", CGamePlayer::kOtherMarker, false, "", false},
  };
  const std::string digest = getMD5("secret");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Remember() does not remove this key. Without this line the confirmation written for the
    // first case would still be there for the second, and the unconfirmed guest would be taken as
    // confirmed.
    engine::KeyValueStore::getInstance()->removeKey(CGamePlayer::kKeyConfirm);
    Remember(c.marker, c.confirmed, c.account, digest.c_str());
    CGamePlayer::ResetForTests();  // loads the remembered login as at start
    // Cleared after the reload and just before the logon, so the count below is about this case's
    // logon and not the previous one's.
    recorder_.Clear();
    player()->LogonToPlaza();
    ASSERT_EQ(recorder_.sent().size(), 1u);
    const SentMsg& m = recorder_.sent().front();
    if (c.remembered) {
      EXPECT_EQ(player()->CurrentUserID(), 4321u);
      EXPECT_EQ(m.sub, 12);
      // 4 bytes, an account field of 128 and four digests of 33 bytes make 4 + 128 + 132 = 264.
      ASSERT_EQ(m.body.size(), 264u);
      EXPECT_EQ(ValueAt<int32_t>(m.body, 0), 1007);
      EXPECT_EQ(TextAt(m.body, 4, 128), c.account);
      EXPECT_EQ(TextAt(m.body, 132, 33), digest);
      ExpectDeviceDigests(m, 165, 198, 231);
    } else {
      // The stored id 4321 has to go together with the account; otherwise the new guest would
      // start out under the id of the forgotten one.
      EXPECT_EQ(player()->CurrentUserID(), 0u);
      EXPECT_EQ(m.sub, 13);  // a new guest is registered instead
    }
  }
}

TEST_F(CGamePlayerTest, SavingRemembersUnderTheKindsKeysWithTheDigestProtected) {
  const std::string digest = getMD5("pw");
  struct Case {
    const char* marker;
    const char* account;
    const char* accountKey;
    const char* passwordKey;
  };
  const Case cases[] = {
      {CGamePlayer::kGuestMarker, "User_77", CGamePlayer::kKeyGuestAccount,
       CGamePlayer::kKeyGuestPassword},
      {CGamePlayer::kOtherMarker, "13800138000", CGamePlayer::kKeyOtherAccount,
       CGamePlayer::kKeyOtherPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    // The session's fields are filled by hand, in place of a server's logon answer, because
    // SaveUserInfoToFile() takes id, account and digest from them. The marker passed in decides
    // under which pair of keys account and password are stored.
    player()->m_dwUserID = 99;
    std::snprintf(player()->m_szAccount, sizeof(player()->m_szAccount), "%s", c.account);
    std::snprintf(player()->m_szPassword, sizeof(player()->m_szPassword), "%s", digest.c_str());
    player()->SaveUserInfoToFile(c.marker);
    EXPECT_EQ(loadIntByKey(CGamePlayer::kKeyUserID), 99);
    EXPECT_EQ(loadDataByKey(c.accountKey), c.account);
    // Reads the raw stored text, past the protected store. That text has to be marked as protected
    // and must not contain the digest, while LoadSecret() on the same key has to give the digest
    // back.
    const std::string stored = loadDataByKey(c.passwordKey);
    EXPECT_TRUE(CProtectedStore::IsProtected(stored));
    EXPECT_EQ(stored.find(digest), std::string::npos);
    EXPECT_EQ(CProtectedStore::getInstance()->LoadSecret(c.passwordKey), digest);
    // The HTTP requests work with the same digest as their session value, so after saving it has
    // to be in place there too.
    EXPECT_EQ(CHTTPRequest::getInstance()->GetSessionValue(), digest);
  }
  // The three markers are distinct 32-character uppercase hexadecimal texts.
  auto isMarker = [](const std::string& m) {
    return m.size() == 32 && std::all_of(m.begin(), m.end(), [](char ch) {
             return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F');
           });
  };
  // A set drops duplicates, so a size of 3 shows that no two markers are equal. Equal markers
  // would make a stored login's kind ambiguous.
  const std::set<std::string> markers = {CGamePlayer::kGuestMarker, CGamePlayer::kOtherMarker,
                                         CGamePlayer::kConfirmMarker};
  EXPECT_EQ(markers.size(), 3u);
  for (const std::string& m : markers) EXPECT_TRUE(isMarker(m)) << m;
}

// Here the password is written with saveDataByKeyValue, so the store holds a bare digest. Loading
// has to accept it as it is and also rewrite the key in protected form, so that both the player's
// field and the stored text are checked.
TEST_F(CGamePlayerTest, ADigestStoredInTheClearIsReadAndProtected) {
  const std::string digest = getMD5("old");
  saveIntByKeyValue(CGamePlayer::kKeyUserID, 5);
  saveDataByKeyValue(CGamePlayer::kKeyLoginKind, CGamePlayer::kOtherMarker);
  saveDataByKeyValue(CGamePlayer::kKeyOtherAccount, "13800138000");
  saveDataByKeyValue(CGamePlayer::kKeyOtherPassword, digest);
  CGamePlayer::ResetForTests();
  EXPECT_EQ(std::string(player()->m_szPassword), digest);
  EXPECT_TRUE(CProtectedStore::IsProtected(loadDataByKey(CGamePlayer::kKeyOtherPassword)));
}

TEST_F(CGamePlayerTest, AnUnusableLoginServerAddressSendsNothing) {
  // The addresses fail in different ways: no colon, nothing after the colon, a port that is not a
  // number, and a port above 65535, the largest there is.
  for (const char* address : {"127.0.0.1", "127.0.0.1:", "127.0.0.1:port", "h:70000"}) {
    SCOPED_TRACE(address);
    // A new capture for each address, so that the message found below cannot come from an earlier
    // round.
    engine::LogCapture log;
    CGameConfigFlags::getInstance()->setLoginSvrAddrPort(address);
    // 0 reports that no connection was begun; with a usable address and a stopped proxy the same
    // call returns 2.
    EXPECT_EQ(player()->LogonToPlaza(), 0);
    player()->UseAccountLogin("13800138000", "pw", true);
    // The recorder is not cleared in this loop, so a message sent in an earlier round would show
    // here as well.
    EXPECT_TRUE(recorder_.sent().empty());
    EXPECT_TRUE(log.contains("_connectLoginServer Error! IPPort Parser failure."));
  }
}

TEST_F(CGamePlayerTest, TypedAndDeviceLogonsSendTheirAccounts) {
  // The last argument tells whether the password is plain text. With true "pw" is hashed before
  // sending; with false the text is taken as a finished digest and sent unchanged, as a second
  // hashing would give a wrong password.
  player()->UseAccountLogin("13800138000", "pw", true);
  player()->UseAccountLogin("13800138001", getMD5("x"), false);
  player()->LogonToPlazaWithDeviceID();
  // Lowers the API level the host reports, so the next device logon takes the MAC address. The two
  // device logons thus send different accounts for one device.
  host_->ints["getAPILevel"] = 19;
  player()->LogonToPlazaWithDeviceID();
  ASSERT_EQ(recorder_.sent().size(), 4u);
  const std::string macDigest = getMD5(kMac);
  const std::pair<std::string, std::string> expected[] = {
      {"13800138000", getMD5("pw")},
      {"13800138001", getMD5("x")},
      {std::string("Android_") + kDeviceId, getMD5(std::string("Android_") + kDeviceId)},
      {"User_" + macDigest, macDigest},
  };
  for (size_t i = 0; i < 4; ++i) {
    const SentMsg& m = recorder_.sent()[i];
    EXPECT_EQ(m.main, 18);
    EXPECT_EQ(m.sub, 12);
    EXPECT_EQ(TextAt(m.body, 4, 128), expected[i].first);
    EXPECT_EQ(TextAt(m.body, 132, 33), expected[i].second);
  }
  // None of the four logons may leave an entry with the prompt.
  EXPECT_TRUE(prompt()->Entries().empty());
}

TEST_F(CGamePlayerTest, RoomLogonCarriesTheSessionsAccount) {
  player()->m_dwUserID = 777;
  std::snprintf(player()->m_szPassword, sizeof(player()->m_szPassword), "%s",
                getMD5("pw").c_str());
  // With false nothing is sent; the room logon goes out only on the call with true.
  player()->ConnectToRoom(false);
  EXPECT_TRUE(recorder_.sent().empty());
  player()->ConnectToRoom(true);
  const SentMsg& m = OnlySent(7, 11);
  // Two 4-byte values and the 33-byte digest end at byte 41; three more bytes bring the body to
  // 44, a multiple of 4.
  ASSERT_EQ(m.body.size(), 44u);
  EXPECT_EQ(ValueAt<int32_t>(m.body, 0), 1007);
  EXPECT_EQ(ValueAt<uint32_t>(m.body, 4), 777u);
  EXPECT_EQ(TextAt(m.body, 8, 33), getMD5("pw"));
}

TEST_F(CGamePlayerTest, WealthAnswerAndExternalLogoutRaiseTheirNotifications) {
  recorder_.Listen(EN_NOTIFY_REFRESH_WEALTH);
  recorder_.Listen(EN_NOTIFY_THIRD_LOGOUT);
  player()->m_dwUserID = 12;
  player()->requestUpdateUserWealthInfo();
  // Nothing answers the request here, so it stays in the list of unanswered ones and can be
  // inspected. Its notifyId names the notification under which the answer is expected, which the
  // test then sends itself.
  const auto& records = CHTTPRequest::getInstance()->GetUnansweredRequests();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_STREQ(records.front().action, "queryuserinfo");
  EXPECT_EQ(records.front().notifyId, EN_NOTIFY_WEB_USER_WEALTH);

  auto doc = engine::parseJson(R"({"ErrorCode":0,"Chips":5000,"Credit":31})");
  ASSERT_TRUE(doc);
  // release() gives up the document to the notification, so doc is empty from here on and must not
  // be used again.
  CMessageCenter::SendNotify(
      CNotification::Create(EN_NOTIFY_WEB_USER_WEALTH, doc.release(), true, 0));
  EXPECT_EQ(player()->m_lGold, 5000);
  EXPECT_EQ(player()->m_lCredit, 31);
  player()->DoThirdLogout("account|x");
  // Comparing the whole list also checks the order and that neither notification was raised twice.
  EXPECT_EQ(recorder_.ids(),
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_REFRESH_WEALTH, EN_NOTIFY_THIRD_LOGOUT}));
}

// A seat is asked for only in a current room; a game still running takes the own seat.
TEST_F(CGamePlayerTest, SitDownAsksForTheGivenSeatOrTheRunningGamesSeat) {
  // The game object is shared between tests. It has to start without a room, because the first
  // SitDown() checks that nothing is sent in that state.
  CLandlordGame::ResetForTests();
  CLandlordGame* game = CLandlordGame::Game();
  player()->SitDown(3, 1);
  EXPECT_TRUE(recorder_.sent().empty());

  tagGameServer room{};
  room.wKindID = 203;
  room.wServerID = 40;
  game->AppendGameServer(room);
  // The current room is found by matching this id with a listed server, so the room has to be
  // appended and selected before a seat can be asked for.
  game->m_wCurServerID = 40;
  player()->m_dwUserID = 777;

  struct Case {
    const char* name;
    uint8_t ownStatus;  // 0: no own record
    uint16_t table, chair;
  };
  // The order matters, because the user list is not emptied between cases. The case without an own
  // record has to come first; the later two then give the same user a new status. Only with
  // US_PLAYING does the record's seat 7/2 replace the requested 3/1.
  const Case cases[] = {
      {"not in the user list", 0, 3, 1},
      {"seated, no game", US_SIT, 3, 1},
      {"playing: the own seat", US_PLAYING, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ownStatus != 0) {
      tagUserData me{};
      me.dwUserID = 777;
      me.wTableID = 7;
      me.wChairID = 2;
      me.cbUserStatus = c.ownStatus;
      game->UserComing(me);
    }
    recorder_.Clear();
    player()->SitDown(3, 1);
    const SentMsg& m = OnlySent(8, 1);
    // Two bytes each for table and chair, one for the password's length and one for its
    // terminator. Table 3 and chair 1 give 3, 0, 1, 0, 1, 0.
    ASSERT_EQ(m.body.size(), 6u);
    EXPECT_EQ(ValueAt<uint16_t>(m.body, 0), c.table);
    EXPECT_EQ(ValueAt<uint16_t>(m.body, 2), c.chair);
    EXPECT_EQ(ValueAt<uint8_t>(m.body, 4), 1);  // an empty table password: its terminator
    EXPECT_EQ(ValueAt<uint8_t>(m.body, 5), 0);
  }
  // Removes the room and the own record, which would otherwise be left to the next test that uses
  // the game object.
  CLandlordGame::ResetForTests();
}

}  // namespace
