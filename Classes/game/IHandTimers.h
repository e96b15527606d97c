// IHandTimers: the named timers the hand controller runs (its countdown, the deal's
// steps, the guide game's robots). The table scene runs them on its scheduler; a test runs
// them by hand. Starting a timer under a name replaces the one of that name.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>

class IHandTimers {
 public:
  virtual ~IHandTimers() = default;
  // `action` once, `seconds` from now.
  virtual void after(const std::string& name, float seconds, std::function<void()> action) = 0;
  // `action` every `seconds`, the first time `seconds` from now.
  virtual void every(const std::string& name, float seconds, std::function<void()> action) = 0;
  virtual void cancel(const std::string& name) = 0;
  virtual bool pending(const std::string& name) const = 0;
};
