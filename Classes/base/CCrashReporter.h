// The crash reporter of the platform: initialised at launch with the application key (a
// setting) and a channel text, later told the user id. The platform's reporter is not
// part of this client; until a host installs one, a stand-in only logs what it is told.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

class CCrashReporter {
 public:
  virtual ~CCrashReporter() = default;

  // The installed reporter (the logging stand-in unless another was installed).
  static CCrashReporter* getInstance();
  // Installs `reporter` (null restores the stand-in); returns the previous one.
  static std::unique_ptr<CCrashReporter> setInstance(std::unique_ptr<CCrashReporter> reporter);

  virtual void Init(const std::string& appKey, const std::string& channel) = 0;
  virtual void SetUserId(const std::string& userId) = 0;

  // The key as it may appear in a log: its first four characters and its length.
  static std::string MaskKey(const std::string& key);
};

// Logs the calls; the application key only in its masked form.
class CLoggingCrashReporter : public CCrashReporter {
 public:
  void Init(const std::string& appKey, const std::string& channel) override;
  void SetUserId(const std::string& userId) override;
};
