// The web API over HTTP: "/api/<action>" by GET with a query or POST with a form body,
// answered with the JSON of CWebActions (always HTTP 200, as the client reads the code
// inside the answer). Runs cpp-httplib's server on a thread of its own.
//
// Slow clients are bounded: every read and write has a time-out, a connection is cut once
// it has been open for longer than a limit, and workers are started as connections come
// (up to a cap), so a few slow connections never hold the workers normal requests need.
// Parameters that are not valid UTF-8 are refused here, before any action sees them.
//
// Threads: start() and stop() from the owning thread; requests run on the server's
// worker threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "server/web/CConnectionReaper.h"
#include "server/web/CWebActions.h"

namespace httplib {
class Server;
}

namespace ddzserver {

struct WebServiceLimits {
  int readTimeoutMs = 5000;    // one read of a request (and the wait for the next one)
  int writeTimeoutMs = 5000;   // one write of an answer
  int connectionLimitMs = 15000;  // a connection open longer than this is cut
  int maxWorkers = 256;        // connections served at once; more wait in order
};

class CWebService {
 public:
  explicit CWebService(CWebActions& actions, WebServiceLimits limits = {});
  ~CWebService();
  CWebService(const CWebService&) = delete;
  CWebService& operator=(const CWebService&) = delete;

  // The folder whose "1.zip" and "2.zip" are served as "/voice/1.zip" and "/voice/2.zip"
  // (the client's voice packs); set before start(). Empty: no voice packs.
  void setVoicePackFolder(const std::string& folder) { voicePackFolder_ = folder; }
  // The folder whose "<id>.png" files are served as "/res/prop/<id>.png" (the prize
  // pictures); set before start(). Empty: none.
  void setPrizePictureFolder(const std::string& folder) { prizePictureFolder_ = folder; }

  // Binds `host`:`port` (0 = any free port) and starts serving. False with a log line
  // when the address cannot be bound.
  bool start(const std::string& host, int port);
  // The bound port (0 before start()).
  int port() const { return port_; }
  void stop();

 private:
  CWebActions& actions_;
  WebServiceLimits limits_;
  std::string voicePackFolder_;
  std::string prizePictureFolder_;
  CConnectionReaper reaper_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace ddzserver
