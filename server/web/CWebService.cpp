#include "server/web/CWebService.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "server/web/CGrowingThreadPool.h"
#include "server/web/PrizePictures.h"
#include "server/web/WebJson.h"
#include "server/web/WebText.h"

namespace ddzserver {
namespace {

constexpr size_t kMaxBodyBytes = 64 * 1024;

WebParams collectParams(const httplib::Request& req) {
  httplib::Params params = req.params;
  // A form body that the server did not already read into the parameters.
  if (req.method == "POST" && !req.body.empty() && req.body.size() <= kMaxBodyBytes &&
      params.empty()) {
    httplib::detail::parse_query_text(req.body, params);
  }
  WebParams out;
  for (const auto& p : params) out.emplace(p.first, p.second);  // the first value wins
  return out;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void setTimeout(int ms, const std::function<void(time_t, time_t)>& set) {
  const int bounded = std::max(1, ms);
  set(bounded / 1000, static_cast<time_t>(bounded % 1000) * 1000);
}

}  // namespace

CWebService::CWebService(CWebActions& actions, WebServiceLimits limits)
    : actions_(actions), limits_(limits) {}

CWebService::~CWebService() { stop(); }

bool CWebService::start(const std::string& host, int port) {
  if (server_) return false;
  auto server = std::make_unique<httplib::Server>();
  server->set_payload_max_length(kMaxBodyBytes);
  setTimeout(limits_.readTimeoutMs, [&](time_t s, time_t us) { server->set_read_timeout(s, us); });
  setTimeout(limits_.writeTimeoutMs, [&](time_t s, time_t us) { server->set_write_timeout(s, us); });
  // An idle kept-alive connection waits no longer than a read does (whole seconds here).
  server->set_keep_alive_timeout(std::max(1, (limits_.readTimeoutMs + 999) / 1000));
  const size_t workers = static_cast<size_t>(std::max(1, limits_.maxWorkers));
  server->new_task_queue = [workers] { return new CGrowingThreadPool(workers); };
  // Address reuse only: the library's default also sets port sharing, which would let a
  // second server bind a port that is already in use and split its requests.
  socket_t listening = INVALID_SOCKET;
  server->set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = sock;
  });
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    const std::string action = req.matches.size() > 1 ? req.matches[1].str() : std::string();
    WebParams params = collectParams(req);
    for (const auto& [key, value] : params) {
      if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
        engine::log("ddz-server web: %s refused: a parameter is not valid UTF-8", action.c_str());
        res.set_content(WebJson::error(web_error::kBadParameters, "parameters must be UTF-8"),
                        "application/json; charset=utf-8");
        return;
      }
    }
    std::string body = actions_.answer(action, params, std::time(nullptr));
    res.set_content(body, "application/json; charset=utf-8");
  };
  server->Get(R"(/api/([A-Za-z0-9_]{1,64}))", handle);
  // Only the two pack names match, so no request names any other file.
  server->Get(R"(/voice/([12])\.zip)", [this](const httplib::Request& req, httplib::Response& res) {
    std::string data;
    const std::string name = req.matches[1].str() + ".zip";
    if (voicePackFolder_.empty() || !readFile(voicePackFolder_ + "/" + name, data)) {
      engine::log("ddz-server web: voice pack %s is not available", name.c_str());
      res.status = 404;
      return;
    }
    res.set_content(data, "application/zip");
  });
  // Any name under the prize folder reaches the handler, which maps only "<digits>.png".
  server->Get(R"(/res/prop/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string name = PrizePictureFileName(req.matches[1].str());
    std::string data;
    if (name.empty()) {
      engine::log("ddz-server web: prize picture name refused (%zu bytes)", req.matches[1].length());
    } else if (!ReadPrizePicture(prizePictureFolder_, name, data)) {
      engine::log("ddz-server web: prize picture %s is not available", name.c_str());
    } else {
      res.set_content(data, "image/png");
      return;
    }
    res.status = 404;
  });
  server->Post(R"(/api/([A-Za-z0-9_]{1,64}))", handle);
  server->set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    if (res.status == 404) {
      engine::log("ddz-server web: no such path (%zu bytes)", req.path.size());
      res.set_content(WebJson::error(web_error::kUnknownAction, "unknown action"),
                      "application/json; charset=utf-8");
    }
  });

  int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    engine::log("ddz-server web: cannot bind %s:%d", host.c_str(), port);
    return false;
  }
  // The library listens with a backlog of 5: a burst of connections would wait for SYN
  // retransmissions, a second and more, before they are even accepted. Listening again
  // on the bound socket raises the backlog.
  if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
  port_ = bound;
  reaper_.start(port_, std::chrono::milliseconds(limits_.connectionLimitMs));
  server_ = std::move(server);
  thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
  // stop() only takes effect on a running server, so start() returns once it runs.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void CWebService::stop() {
  if (!server_) return;
  // The reaper last: stopping waits for the workers, which slow clients may still hold.
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  reaper_.stop();
}

}  // namespace ddzserver
