// The TCP side of ddz-server: the login service's listening socket, every client session,
// the gateway that routes a session between the login service and the rooms (100/1), and
// the rooms themselves. Main creates it with an io_context, the store and the options,
// calls Start() and runs the io_context; one thread is enough.
//
// Every message is checked against the client's catalog (pair and body length) before a
// service sees it; bad input closes only the connection that sent it, with a log line.
// A connection over the cap in all or per address is closed as soon as it is accepted;
// while accepting fails (no descriptor left) the next try waits, and the failure is logged
// once per interval.
//
// Threads: the io_context thread only (Start before the io_context runs).
#pragma once

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "server/match/CMatchService.h"
#include "server/net/CLoginService.h"
#include "server/net/CRoomService.h"
#include "server/net/CServerSession.h"
#include "server/net/RepeatedLog.h"
#include "server/net/RoomCatalog.h"
#include "server/net/ServicesOptions.h"
#include "server/store/CHandLedger.h"
#include "server/store/CServerStore.h"

namespace ddzserver {

class DdzServices : public ISessionOwner {
 public:
  DdzServices(asio::io_context& io, CServerStore& store, ServicesOptions options,
              std::vector<RoomInfo> rooms = DefaultRooms());
  ~DdzServices() override;
  DdzServices(const DdzServices&) = delete;
  DdzServices& operator=(const DdzServices&) = delete;

  // Binds and listens; false (logged) when the address or port cannot be used.
  bool Start();
  // Closes the listening socket and every session.
  void Stop();
  // The port the login service got (the option's, or the one chosen for port 0).
  uint16_t LoginPort() const { return loginPort_; }

  // Test hook (ddz-server --test-hooks only): closes every connection of the user as a
  // dropped link would, without a word to the client; returns how many were closed.
  int DropUserConnections(uint32_t userId);
  // Test hook (ddz-server --test-hooks only): the next hand dealt at the user's table, in
  // whichever room, is `deal`. A second call before that hand replaces the first.
  void FixNextDeal(uint32_t userId, const FixedDeal& deal);

  CRoomService* Room(uint16_t serverId);
  size_t SessionCount() const { return sessions_.size(); }

  // ISessionOwner
  void OnPacket(CServerSession& session, uint16_t main, uint16_t sub, const uint8_t* body,
                size_t len) override;
  void OnSessionClosed(CServerSession& session) override;

 private:
  void Accept();
  void OnAccepted(asio::ip::tcp::socket socket);
  void OnAcceptFailed(const asio::error_code& ec);
  // Closes a connection over a cap with a log line (once per interval for each cap);
  // false when it may be taken.
  bool RefuseOverCap(asio::ip::tcp::socket& socket, const std::string& address);
  void OnGateway(CServerSession& session, const uint8_t* body);
  // A horn blown in the lobby: every logged-on player hears it.
  void OnLobbyHorn(CServerSession& session, const uint8_t* body, size_t len);
  uint16_t RunningHandRoom(uint32_t userId) const;

  asio::io_context& io_;
  CServerStore& store_;
  ServicesOptions options_;
  CHandLedger ledger_;
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer acceptRetry_;
  int64_t acceptRetryMs_ = 0;  // the wait before the next try after a failure, 0 after success
  RepeatedLog acceptFailures_;
  RepeatedLog refusedInAll_;
  RepeatedLog refusedByAddress_;
  // Checked first by the accept handler, which may still be queued when this is destroyed.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
  uint16_t loginPort_ = 0;
  std::chrono::steady_clock::time_point epoch_;
  CMatchService matches_;  // before the login service, which lists the match rooms
  CLoginService login_;
  CTaskStore horns_;  // the lobby's horns are used up here
  int robotsInUse_ = 0;  // robots seated in all rooms
  std::map<uint16_t, std::unique_ptr<CRoomService>> rooms_;
  std::map<uint32_t, std::shared_ptr<CServerSession>> sessions_;
  std::map<std::string, int> sessionsByAddress_;
  std::map<uint32_t, FixedDeal> fixedDeals_;  // by user id, until that user's table deals
  uint32_t nextSessionId_ = 1;
};

}  // namespace ddzserver
