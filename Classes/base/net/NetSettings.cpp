/*
 * Starts from the in-class defaults and overrides a field only when its configuration text is
 * usable.
 */
#include "base/net/NetSettings.h"

#include <cstdlib>

#include "base/CGlobal.h"
#include "engine/core/Log.h"

NetSettings NetSettings::FromMainConfig() {
  NetSettings settings;
  CGlobal* global = CGlobal::getInstance();
  std::string probe = global->GetMainConfig("net_probe_host");
  if (!probe.empty()) settings.probeHost = probe;
  std::string retry = global->GetMainConfig("net_retry_interval");
  if (!retry.empty()) {
    char* end = nullptr;
    double seconds = std::strtod(retry.c_str(), &end);
    // The whole text must be a number: "abc" leaves end at the start, "10s" leaves it at 's'; the
    // range test also refuses nan and infinity.
    if (end != retry.c_str() && *end == '\0' && seconds > 0 && seconds <= 3600) {
      settings.retryIntervalSeconds = seconds;
    } else {
      engine::log("net_retry_interval '%s' is not a number of seconds, keeping %g", retry.c_str(),
                  settings.retryIntervalSeconds);
    }
  }
  return settings;
}
