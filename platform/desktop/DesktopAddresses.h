// Points the client (`ddz` or `ddz-bot`) at the servers of the command line: the login server (the main
// configuration's "login_ip"/"login_port" and the session's login address) and the web
// service ("webservice_ip", "webservice_url", "webservice_port"). A host or a port not
// given keeps the configuration's. Addresses of the main
// configuration that pointed at the old web service (the voice packs, the upgrade
// download) and the prize pictures' address text follow it to the new one; others stay.
//
// Threads: main thread only (the configuration is main-thread state).
#pragma once

#include <string>

#include "CommandLine.h"

// Call after the configuration can load (the frame size is set) and before the first
// scene runs. The log line that names the addresses begins with `program`.
void ApplyServerAddresses(const ServerAddresses& servers, const char* program);

// `url` with its "scheme://host:port" replaced by "scheme://`to`" when that authority is
// `from` (host:port, compared without case in the host); `url` unchanged otherwise.
std::string MoveUrlAuthority(const std::string& url, const std::string& from,
                             const std::string& to);
