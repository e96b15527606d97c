// Wiring of the client core inside a test process: the packaged Resources/, a writable
// folder, a device host with fixed identifiers, the web and login addresses of a test
// server, short network retry times, and every data holder back to its first state.
// Used by the end-to-end client and by the scene tests, which reset the engine on top.
//
// Threads: the test's main thread; one client per process (the managers are
// process-wide).
#pragma once

#include <functional>
#include <string>

#include "TestDeviceHost.h"

namespace e2e {

struct ClientSetup {
  // The client's store; the same folder again is the same device after a restart.
  std::string writablePath;
  // Seed of the device identifiers.
  std::string deviceSeed;
  // Empty: the host does not answer getVersionName.
  std::string versionName;
  // Ports of the server (1: a port nobody listens on).
  int loginPort = 1;
  int webPort = 1;
};

// Resets the stores and data holders and points the client at `setup`; the host it
// installed stays owned by the device bridge until UnwireClientCore().
TestDeviceHost& WireClientCore(const ClientSetup& setup);
// Points the web requests and the logon at a server on loopback.
void PointClientAt(int loginPort, int webPort);
// Removes the host and resets what WireClientCore set.
void UnwireClientCore();

// Steps the director with the real elapsed time until `done`, at most `seconds`; runs
// `afterStep` after each step. The result of done.
bool StepUntil(const std::function<bool()>& done, double seconds,
               const std::function<void()>& afterStep = {});

}  // namespace e2e
