/*
 * Holds the one installed crash reporter and supplies the logging one as its default. Callers
 * reach it through getInstance; setInstance swaps it and puts the logging reporter in place of
 * null, so getInstance does not return null.
 */
#include "base/CCrashReporter.h"

#include "engine/core/Log.h"

namespace {

std::unique_ptr<CCrashReporter>& Installed() {
  static std::unique_ptr<CCrashReporter> reporter = std::make_unique<CLoggingCrashReporter>();
  return reporter;
}

}  // namespace

CCrashReporter* CCrashReporter::getInstance() { return Installed().get(); }

std::unique_ptr<CCrashReporter> CCrashReporter::setInstance(
    std::unique_ptr<CCrashReporter> reporter) {
  if (!reporter) reporter = std::make_unique<CLoggingCrashReporter>();
  // Ownership of the old reporter passes to the caller; pointers fetched earlier from getInstance
  // stay valid only while the caller keeps it.
  std::unique_ptr<CCrashReporter> previous = std::move(Installed());
  Installed() = std::move(reporter);
  return previous;
}

std::string CCrashReporter::MaskKey(const std::string& key) {
  // Short keys would be given away by any prefix.
  const size_t shown = key.size() >= 16 ? 4 : 0;
  // A key of 16 characters starting with "abcd" gives "abcd... (16 characters)"; one of 15 gives
  // "... (15 characters)".
  return key.substr(0, shown) + "..." + " (" + std::to_string(key.size()) + " characters)";
}

void CLoggingCrashReporter::Init(const std::string& appKey, const std::string& channel) {
  engine::log("crash reporter (stand-in): init with key %s, channel \"%s\"",
              MaskKey(appKey).c_str(), channel.c_str());
}

void CLoggingCrashReporter::SetUserId(const std::string& userId) {
  engine::log("crash reporter (stand-in): user %s", userId.c_str());
}
