// Logging helpers of the network transport: the console log for developers and the debug
// log file for network events, both printf-style.
//
// Threads: any thread.
#pragma once

namespace netlog {

// The file name of a source path without its folders, for "%s:%d" prefixes in log lines.
constexpr const char* SourceName(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  return name;
}

// One line to the debug log file.
void File(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace netlog

#define NET_SRC (netlog::SourceName(__FILE__))
