/*
 * Formats into a 2048-byte stack buffer, cutting longer text; the "%s" keeps percent signs in the
 * result from being formatted again.
 */
#include "base/net/NetLog.h"

#include <cstdarg>
#include <cstdio>

#include "base/DebugLog.h"

namespace netlog {

void File(const char* format, ...) {
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  FileLogEx("%s", line);
}

}  // namespace netlog
