/*
 * Brings up the services over an in-memory store on a thread of their own, takes them down again
 * on that same thread, and walks a client into a room. The constructor opens the store and starts
 * the services before the thread runs, so port_ is settled by the time a test reads it; it stays 0
 * when Start fails.
 */
#include "ServerHarness.h"

#include "protocol/records/LoginRecords.h"
#include "protocol/records/RoomRecords.h"

namespace ddztest {

ddzserver::ServicesOptions FastOptions() {
  ddzserver::ServicesOptions options;
  options.robotDelayMs = 5;
  options.turnTimeoutMs = 2000;
  options.tablesPerRoom = 4;
  options.seed = 7;
  return options;
}

namespace {

ddzserver::StoreOptions FastStore() {
  ddzserver::StoreOptions options;
  options.passwordIterations = 1000;
  return options;
}

}  // namespace

ServerHarness::ServerHarness(ddzserver::ServicesOptions options)
    : store_(FastStore()), work_(asio::make_work_guard(io_)) {
  store_.open(":memory:");
  services_ = std::make_unique<ddzserver::DdzServices>(io_, store_, options);
  if (services_->Start()) port_ = services_->LoginPort();
  thread_ = std::thread([this] { io_.run(); });
}

ServerHarness::~ServerHarness() {
  // The services are destroyed on the io thread, between handlers, so no handler of theirs runs
  // beside it. This has to precede stop(): a task posted to a stopped loop would leave
  // OnServerThread waiting.
  OnServerThread([this] {
    services_.reset();
    return 0;
  });
  work_.reset();
  io_.stop();
  thread_.join();
}

std::string Digest(char fill) { return std::string(32, fill); }

bool EnterRoom(TestClient& client, uint16_t serverId, uint32_t userId, const std::string& digest) {
  CMD_GR_LoginRoom route{serverId};
  if (!client.SendRecord(100, 1, route)) return false;
  auto routed = client.WaitFor(100, 100);
  if (!routed || routed->As<CMD_GR_LoginRoomRet>().wServerID != serverId) return false;
  CMD_GR_LogonByUserID logon{};
  logon.dwUserID = userId;
  std::strncpy(logon.szPassWord, digest.c_str(), sizeof(logon.szPassWord) - 1);
  if (!client.SendRecord(7, 11, logon)) return false;
  return client.WaitFor(7, 100).has_value() && client.WaitFor(7, 102).has_value();
}

}  // namespace ddztest
