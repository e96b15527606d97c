// The login service: account logon and guest registration through the store, the logon
// answer with its extension items, the rejoin server of a user with a hand running, the
// game type, kind, station and room lists, logon finish, the user's data, and the quiet
// answers to the lobby's requests: tasks and props from the task store, and quiet answers
// to what this server has nothing for (bank). The match service answers main 43.
//
// Threads: the io_context thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "server/net/CServerSession.h"
#include "server/net/RoomCatalog.h"
#include "server/store/CServerStore.h"
#include "server/store/CReliefLedger.h"
#include "server/store/CTaskStore.h"

namespace ddzserver {

class CLoginService {
 public:
  // `runningHandRoom` names the room where a user still has a hand running (0 = none).
  CLoginService(CServerStore& store, const ServicesOptions& options, std::vector<RoomInfo> rooms,
                std::function<uint16_t(uint32_t userId)> runningHandRoom);

  // A message of a session at the login service (stage Fresh or Plaza).
  void OnPacket(CServerSession& session, uint16_t main, uint16_t sub, const uint8_t* body,
                size_t len);
  // The requests a logged-on client may send wherever it is (user data, tasks, props, bank,
  // matches); false when (main, sub) is not one of them.
  bool OnAccountRequest(CServerSession& session, uint16_t main, uint16_t sub,
                        const uint8_t* body, size_t len);

  // The port and address the room list announces (the gateway's own).
  void SetListenAddress(const std::string& host, uint16_t port) {
    host_ = host;
    port_ = port;
  }

  // Error codes of the logon answer, keyed in the client's error table.
  static constexpr int32_t kErrUnknownAccount = 1;
  static constexpr int32_t kErrWrongPassword = 2;
  static constexpr int32_t kErrBusy = 5;
  static constexpr int32_t kErrInvalid = 8;
  static constexpr int32_t kErrNameTaken = 1062;

 private:
  void OnLogon(CServerSession& session, const uint8_t* body, size_t len);
  void OnRegister(CServerSession& session, const uint8_t* body, size_t len);
  void Refuse(CServerSession& session, int32_t code, const char* utf8Text);
  void Accept(CServerSession& session, const AccountRecord& account, const std::string& digest);
  void SendLists(CServerSession& session);
  void SendUserData(CServerSession& session);
  void SendAnnouncement(CServerSession& session, const std::string& utf8);

  CServerStore& store_;
  const ServicesOptions& options_;
  std::vector<RoomInfo> rooms_;
  CTaskStore tasks_;
  CReliefLedger relief_;
  std::function<uint16_t(uint32_t)> runningHandRoom_;
  std::string host_ = "127.0.0.1";
  uint16_t port_ = 0;
};

}  // namespace ddzserver
