/*
 * Applies the command line's servers to the loaded configuration. For each server, the given parts
 * overwrite their keys, and the full address is then read back from the configuration, so a part
 * that was not given keeps its configured value. A changed web server also moves the listed URLs
 * whose authority equals the old address.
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
// Language texts that are addresses of the web service (the prize pictures).
const char* const kWebServedTexts[] = {"NL_TurnTable_ImageURL"};

std::string Lower(std::string text) {
  // Taking unsigned char matters: tolower is undefined for negative values, which a plain char can
  // hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string MoveUrlAuthority(const std::string& url, const std::string& from,
                             const std::string& to) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos || from.empty()) return url;
  const size_t begin = scheme + 3;
  size_t end = url.find_first_of("/?#", begin);
  if (end == std::string::npos) end = url.size();
  if (Lower(url.substr(begin, end - begin)) != Lower(from)) return url;
  return url.substr(0, begin) + to + url.substr(end);
}

void ApplyServerAddresses(const ServerAddresses& servers, const char* program) {
  CGlobal* global = CGlobal::getInstance();
  auto set = [global](const char* key, const std::string& value) {
    if (!value.empty()) global->SetMainConfig(key, value);
  };
  auto portText = [](int port) { return port > 0 ? std::to_string(port) : std::string(); };

  if (!servers.loginHost.empty() || servers.loginPort > 0) {
    set("login_ip", servers.loginHost);
    set("login_port", portText(servers.loginPort));
    // Built from the configuration after both writes, so giving only a port still yields the
    // configured host with the new port.
    CGameConfigFlags::getInstance()->setLoginSvrAddrPort(global->GetMainConfig("login_ip") + ":" +
                                                         global->GetMainConfig("login_port"));
  }
  if (!servers.webHost.empty() || servers.webPort > 0) {
    // Must be read before the writes below; afterwards the old address is gone and no URL could be
    // matched against it.
    const std::string oldWeb =
        global->GetMainConfig("webservice_ip") + ":" + global->GetMainConfig("webservice_port");
    set("webservice_ip", servers.webHost);
    set("webservice_url", servers.webHost);
    set("webservice_port", portText(servers.webPort));
    const std::string newWeb =
        global->GetMainConfig("webservice_ip") + ":" + global->GetMainConfig("webservice_port");
    for (const char* key : kWebServedUrls) {
      const std::string url = global->GetMainConfig(key);
      const std::string moved = MoveUrlAuthority(url, oldWeb, newWeb);
      if (moved != url) global->SetMainConfig(key, moved);
    }
    for (const char* key : kWebServedTexts) {
      const std::string url = global->GetText(key);
      const std::string moved = MoveUrlAuthority(url, oldWeb, newWeb);
      if (moved != url) global->SetText(key, moved);
    }
  }
  engine::log("%s: login server %s, web API %s:%s", program,
              CGameConfigFlags::getInstance()->getLoginSvrAddrPort().c_str(),
              global->GetMainConfig("webservice_ip").c_str(),
              global->GetMainConfig("webservice_port").c_str());
}
