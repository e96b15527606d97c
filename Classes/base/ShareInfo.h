// What the client shares: the title, content and icon of the language table and the link
// made from the share base address and the user id.
//
// Threads: main thread only (reads CGlobal).
#pragma once

#include <cstdint>
#include <string>

struct ShareInfo {
  std::string title;    // "NL_ShareTitle"
  std::string content;  // "NL_ShareContent"
  std::string link;     // "NL_ShareURLBase" followed by the user id in decimal
  std::string icon;     // "NL_ShareIconURL"
};

std::string GetShareLink(uint32_t userId);
ShareInfo GetShareInfo(uint32_t userId);
