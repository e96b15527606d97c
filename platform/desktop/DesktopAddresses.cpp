/*
 * Rewrites the loaded configuration in memory from the command line. The login and web parts are
 * independent, and an empty host leaves its part alone, port included. The web part also moves the
 * URLs that named the old web service, using MoveUrlAuthority.
 */
#include "DesktopAddresses.h"

#include <algorithm>
#include <cctype>

#include "base/CGlobal.h"
#include "database/CGameConfigFlags.h"
#include "engine/core/Log.h"

namespace {

// Main-configuration addresses served by the web service.
const char* const kWebServedUrls[] = {"voice_pack_url", "upgrade_url"};

std::string Lower(std::string text) {
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string MoveUrlAuthority(const std::string& url, const std::string& from,
                             const std::string& to) {
  const size_t scheme = url.find("://");
  // Text without a scheme is returned as it is, and an empty `from` matches nothing.
  if (scheme == std::string::npos || from.empty()) return url;
  // For an http URL the separator is found at index 4, so the authority begins at 7.
  const size_t begin = scheme + 3;
  size_t end = url.find_first_of("/?#", begin);
  if (end == std::string::npos) end = url.size();
  // The port is part of the comparison: a URL that leaves its port out does not match a `from`
  // that has one.
  if (Lower(url.substr(begin, end - begin)) != Lower(from)) return url;
  return url.substr(0, begin) + to + url.substr(end);
}

void ApplyServerAddresses(const DesktopOptions& options) {
  CGlobal* global = CGlobal::getInstance();
  if (!options.loginHost.empty()) {
    const std::string port = std::to_string(options.loginPort);
    global->SetMainConfig("login_ip", options.loginHost);
    global->SetMainConfig("login_port", port);
    CGameConfigFlags::getInstance()->setLoginSvrAddrPort(options.loginHost + ":" + port);
  }
  if (!options.webHost.empty()) {
    // Read before the new values are stored below; afterwards the old authority would be lost and
    // no URL would match it.
    const std::string oldWeb =
        global->GetMainConfig("webservice_ip") + ":" + global->GetMainConfig("webservice_port");
    const std::string newWeb = options.webHost + ":" + std::to_string(options.webPort);
    global->SetMainConfig("webservice_ip", options.webHost);
    global->SetMainConfig("webservice_url", options.webHost);
    global->SetMainConfig("webservice_port", std::to_string(options.webPort));
    for (const char* key : kWebServedUrls) {
      const std::string url = global->GetMainConfig(key);
      const std::string moved = MoveUrlAuthority(url, oldWeb, newWeb);
      if (moved != url) global->SetMainConfig(key, moved);
    }
  }
  // Reads the values back, so the line shows what is in force whether or not an option changed it.
  engine::log("ddz: login server %s, web API %s:%s",
              CGameConfigFlags::getInstance()->getLoginSvrAddrPort().c_str(),
              global->GetMainConfig("webservice_ip").c_str(),
              global->GetMainConfig("webservice_port").c_str());
}
