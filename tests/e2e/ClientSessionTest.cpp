// The client core's session against the real server: guest registration and the
// remembered account after a restart, a refused logon, the lists, the web API and the
// keep-alive of an idle client.
#include <cstring>
#include <set>

#include "E2eFixture.h"
#include "base/net/CNetProxy.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"

namespace e2e {
namespace {

using ClientSession = E2eFixture;

bool LogonFinished(const ClientCore& c) { return c.Count(EN_NOTIFY_LOGON_FINISH) > 0; }

TEST_F(ClientSession, GuestRegistersAndTheRememberedAccountLogsInAfterARestart) {
  uint32_t userId = 0;
  std::string account;
  {
    ClientCore& client = NewClient("device");
    CGamePlayer* player = CGamePlayer::getInstance();
    ASSERT_EQ(player->m_dwRememberedUserID, 0u) << "a fresh device remembers nobody";
    player->LogonToPlaza();
    ASSERT_TRUE(client.RunUntil([&] { return LogonFinished(client); }, kLogonSeconds));
    userId = player->CurrentUserID();
    account = player->m_szAccount;
    EXPECT_NE(userId, 0u);
    EXPECT_NE(account.find('_'), std::string::npos) << "a guest account: " << account;
    EXPECT_EQ(std::strlen(player->m_szPassword), 32u) << "the digest the server keeps";
    EXPECT_EQ(client.Count(EN_NOTIFY_LOGON_FAILED), 0);

    // The lists came with the logon: both kinds, several classic rooms with different
    // cell scores, at least one wildcard room.
    CLandlordGame* game = CLandlordGame::Game();
    EXPECT_EQ(game->m_mapGameKind.count(CLandlordGame::kKindClassic), 1u);
    EXPECT_EQ(game->m_mapGameKind.count(CLandlordGame::kKindWildcard), 1u);
    std::set<uint32_t> classicCells;
    int wildcardRooms = 0;
    for (const tagGameServer& room : game->m_vecGameServer) {
      if (room.wKindID == CLandlordGame::kKindClassic) classicCells.insert(room.dwCellScore);
      if (room.wKindID == CLandlordGame::kKindWildcard) ++wildcardRooms;
      EXPECT_NE(room.wServerID, 0);
    }
    EXPECT_GE(classicCells.size(), 2u);
    EXPECT_GE(wildcardRooms, 1);
  }
  // The program starts again on the same device: the same account logs in, no new guest.
  ClientCore& again = NewClient("device");
  CGamePlayer* player = CGamePlayer::getInstance();
  EXPECT_EQ(player->m_dwRememberedUserID, userId);
  player->LogonToPlaza();
  ASSERT_TRUE(again.RunUntil([&] { return LogonFinished(again); }, kLogonSeconds));
  EXPECT_EQ(player->CurrentUserID(), userId);
  EXPECT_EQ(std::string(player->m_szAccount), account);
}

TEST_F(ClientSession, TypedAccountWithAWrongPasswordOrUnknownIsRefusedWithTheServersText) {
  std::string account;
  {
    ClientCore& owner = NewClient("owner");
    CGamePlayer::getInstance()->LogonToPlaza();
    ASSERT_TRUE(owner.RunUntil([&] { return LogonFinished(owner); }, kLogonSeconds));
    account = CGamePlayer::getInstance()->m_szAccount;
  }
  struct Case {
    const char* name;
    std::string account;
    const char* text;
  };
  const Case cases[] = {
      {"wrong password", account, "密码错误，请重新输入"},
      {"unknown account", "nobody_here_" + std::to_string(::getpid()), "账号不存在"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientCore& other = NewClient(std::string("other-") + c.name);
    CGamePlayer::getInstance()->UseAccountLogin(c.account, "not-the-password", true);
    ASSERT_TRUE(other.RunUntil([&] { return other.Count(EN_NOTIFY_LOGON_FAILED) > 0; },
                               kLogonSeconds));
    EXPECT_EQ(other.LastLogonError(), c.text);
    EXPECT_NE(other.LastLogonErrorCode(), 0);
    EXPECT_EQ(other.Count(EN_NOTIFY_LOGON_FINISH), 0);
    EXPECT_EQ(CGamePlayer::getInstance()->CurrentUserID(), 0u);
  }
}

TEST_F(ClientSession, WebApiAnswersAreParsedIntoTheModel) {
  ClientCore& client = NewClient();
  CGamePlayer* player = CGamePlayer::getInstance();
  player->LogonToPlaza();
  ASSERT_TRUE(client.RunUntil([&] { return LogonFinished(client); }, kLogonSeconds));

  // The configuration points the client at the running login service.
  CGameConfigFlags* flags = CGameConfigFlags::getInstance();
  flags->setLoginSvrAddrPort("192.0.2.1:1");
  CGameConfig::getInstance()->requestConfig("1.0.0", "1007");
  const std::string expected = "127.0.0.1:" + std::to_string(server_.LoginPort());
  EXPECT_TRUE(client.RunUntil([&] { return flags->getLoginSvrAddrPort() == expected; },
                              kLogonSeconds))
      << flags->getLoginSvrAddrPort();

  // The wealth the client asks for with its stored digest is the server's.
  auto truth = AskServer("queryuserinfo?userID=" + std::to_string(player->CurrentUserID()) +
                         "&sessionID=" + CHTTPRequest::getInstance()->GetSessionValue());
  ASSERT_NE(truth, nullptr);
  ASSERT_EQ(CHTTPRequest::GetIntFromJsonByKey(*truth, "ErrorCode"), 0)
      << "the stored digest is the web session value";
  const int chips = CHTTPRequest::GetIntFromJsonByKey(*truth, "Chips");
  EXPECT_GT(chips, 0);
  player->m_lGold = -1;
  player->requestUpdateUserWealthInfo();
  EXPECT_TRUE(client.RunUntil([&] { return player->m_lGold == chips; }, kLogonSeconds))
      << player->m_lGold << " != " << chips;
}

TEST_F(ClientSession, IdleClientAnswersTheKeepAliveAndStaysConnected) {
  ClientCore& client = NewClient();
  CGamePlayer::getInstance()->LogonToPlaza();
  ASSERT_TRUE(client.RunUntil([&] { return LogonFinished(client); }, kLogonSeconds));
  // Longer than the server's idle limit (30 s, keep-alive every 5 s): only the answers
  // to the keep-alive keep the link up.
  client.RunUntil([] { return false; }, 36);
  EXPECT_EQ(client.Count(EN_NOTIFY_NET_BREAK), 0);
  EXPECT_EQ(CNetProxy::getInstance()->getNetState(), CMySocket::kConnected);
  // And the same connection still carries requests: the gateway answers a room login.
  CLandlordGame::Game()->LoginRoom(101);
  EXPECT_TRUE(client.RunUntil([&] { return client.Count(EN_NOTIFY_LOGIN_ROOM_OK) > 0; },
                              kLogonSeconds));
}

}  // namespace
}  // namespace e2e
