// Runs the TCP services on their own io_context thread over an in-memory store, with short
// delays, and offers the client steps most tests share (registration, room entry, sitting).
#pragma once

#include <asio.hpp>

#include <future>
#include <memory>
#include <string>
#include <thread>

#include "TestClient.h"
#include "server/net/DdzServices.h"
#include "server/store/CServerStore.h"

namespace ddztest {

ddzserver::ServicesOptions FastOptions();

class ServerHarness {
 public:
  explicit ServerHarness(ddzserver::ServicesOptions options = FastOptions());
  ~ServerHarness();

  uint16_t Port() const { return port_; }
  ddzserver::CServerStore& Store() { return store_; }

  // Runs `fn` on the services' thread and returns its result.
  template <typename Fn>
  auto OnServerThread(Fn fn) -> decltype(fn()) {
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    auto result = task.get_future();
    asio::post(io_, [&task] { task(); });
    return result.get();
  }
  ddzserver::DdzServices& Services() { return *services_; }

 private:
  ddzserver::CServerStore store_;
  asio::io_context io_;
  std::unique_ptr<ddzserver::DdzServices> services_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
  uint16_t port_ = 0;
};

// A password digest as the client sends it (32 lower-case hexadecimal characters).
std::string Digest(char fill);

// Asks the gateway for the room and logs on to it; reads up to the room's logon finish.
bool EnterRoom(TestClient& client, uint16_t serverId, uint32_t userId, const std::string& digest);

}  // namespace ddztest
