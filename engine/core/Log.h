// Console log of the engine: one line per call on standard error.
//
// Any thread may call log(). Tests install a sink to read what was logged;
// while a sink is installed lines go to the sink instead of standard error.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

// Formats printf-style and writes one line (no trailing newline needed).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs a sink (an empty function restores standard error) and returns the previous one.
LogSink setLogSink(LogSink sink);

// RAII capture of every line logged while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines logged so far, in order.
  std::vector<std::string> lines() const;
  // True if some line contains `text`.
  bool contains(const std::string& text) const;
  void clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
  LogSink previous_;
};

}  // namespace engine
