// The device host of a test client: identifiers derived from a seed (two seeds never
// share a guest account; the same seed again is the same device after a restart), an
// optional version name, and a record of the host calls the client makes (downloadAPK,
// openURL). Tests may override any text.
//
// Threads: the thread that runs the client (the test's main thread).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/DeviceBridge.h"

namespace e2e {

class TestDeviceHost : public CDeviceHost {
 public:
  // An empty `versionName` leaves getVersionName unanswered.
  explicit TestDeviceHost(const std::string& seed, const std::string& versionName = "");
  bool CallStaticString(const std::string& method, std::string& out) override;
  bool CallStaticInt(const std::string& method, int& out) override;
  bool CallStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<CHostArg>& args) override;

  void SetText(const std::string& method, const std::string& value) { texts_[method] = value; }
  void SetApiLevel(int level) { apiLevel_ = level; }
  // "method(first argument)" per void call, in order.
  const std::vector<std::string>& VoidCalls() const { return voidCalls_; }

 private:
  std::map<std::string, std::string> texts_;
  int apiLevel_ = 23;
  std::vector<std::string> voidCalls_;
};

}  // namespace e2e
