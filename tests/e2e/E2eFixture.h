// The fixture of the in-process end-to-end tests: a temporary folder, a real ddz-server
// started in SetUp and stopped in TearDown (its log printed when the test failed), and a
// small web client for what the server itself says (user wealth, the test hook).
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "ClientCore.h"
#include "ServerProcess.h"
#include "engine/core/Json.h"

namespace e2e {

// Bounds of the waits; generous, since sanitized builds run several times slower.
constexpr double kLogonSeconds = 30;
constexpr double kHandSeconds = 180;

class E2eFixture : public ::testing::Test {
 protected:
  virtual ServerOptions Options() const { return ServerOptions{}; }

  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    std::string error;
    ASSERT_TRUE(server_.Start(DDZ_SERVER_BIN, folder_.path(), Options(), error)) << error;
  }

  void TearDown() override {
    client_.reset();
    const int status = server_.Stop();
    EXPECT_TRUE(ExitedCleanly(status)) << "ddz-server ended with " << DescribeStatus(status);
    if (HasFailure()) std::cout << "---- ddz-server log (tail) ----\n" << server_.LogTail() << "\n";
  }

  // A client whose store lives in `name` under the test folder.
  ClientCore& NewClient(const std::string& name = "client") {
    client_.reset();
    client_ = std::make_unique<ClientCore>(folder_.path() + "/" + name, server_.LoginPort(),
                                           server_.WebPort());
    return *client_;
  }

  // The parsed answer of a web action asked directly of the server, or null.
  std::unique_ptr<engine::JsonDocument> AskServer(const std::string& pathAndQuery) {
    httplib::Client web("127.0.0.1", server_.WebPort());
    web.set_read_timeout(10, 0);
    auto answer = web.Get(("/api/" + pathAndQuery).c_str());
    if (!answer || answer->status != 200) return nullptr;
    return engine::parseJson(answer->body);
  }

  TempFolder folder_;
  ServerProcess server_;
  std::unique_ptr<ClientCore> client_;
};

}  // namespace e2e
