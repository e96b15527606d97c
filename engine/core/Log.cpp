/*
 * Formats each message in full before taking the sink mutex, then hands the line to the installed
 * sink or, with none installed, to standard error. One mutex guards both the sink and the call to
 * it, so lines from different threads come out one at a time. LogCapture swaps in a sink that
 * appends to shared state and puts the previous sink back when destroyed, so nested captures must
 * end in the reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void log(const char* format, ...) {
  char stackBuffer[1024];
  va_list args;
  va_start(args, format);
  va_list copy;
  // The first vsnprintf uses up `args`, so the second pass for long lines needs its own copy.
  va_copy(copy, args);
  int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
  va_end(args);
  std::string line;
  if (needed < 0) {
    line = format;
  } else if (static_cast<size_t>(needed) < sizeof stackBuffer) {
    line.assign(stackBuffer, static_cast<size_t>(needed));
  } else {
    // vsnprintf also writes a terminating zero: a 1500-character line is sized to 1501, filled,
    // then trimmed to 1500.
    line.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(line.data(), line.size(), format, copy);
    line.resize(static_cast<size_t>(needed));
  }
  va_end(copy);

  std::lock_guard<std::mutex> lock(sinkMutex());
  if (currentSink()) {
    // The sink runs with the mutex held and std::mutex is not recursive, so a sink must not call
    // log() or setLogSink().
    currentSink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  // The sink holds its own reference to the state, not to the LogCapture object.
  auto state = state_;
  previous_ = setLogSink([state](const std::string& line) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->lines.push_back(line);
  });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::contains(const std::string& text) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  for (const auto& line : state_->lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
