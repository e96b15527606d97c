// One blocking HTTP transfer with libcurl, for the HTTP client's worker thread.
//
// Threads: any; a transfer runs wholly on the calling thread.
#pragma once

#include <atomic>
#include <string>

#include "engine/core/HttpClient.h"

namespace engine {

// Performs `request` and fills `response` (all but `response.request`). Returns early,
// with "cancelled", once `abort` becomes true.
void performHttpTransfer(const HttpRequest& request, const std::atomic<bool>& abort,
                         HttpResponse& response);

// The URL as it may be logged: scheme, host and path, without user info, query or
// fragment (these may carry credentials and session values).
std::string urlForLog(const std::string& url);

}  // namespace engine
