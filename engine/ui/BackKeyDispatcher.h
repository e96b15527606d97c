// The back key (Escape on desktop, the back button on a device). Every layer that enabled
// the key gets it, in the order the layers enabled it (the scene's own layer usually
// first), so a scene can close its dialogs by tag while the dialogs also hear the key. A
// handler removed during a delivery (a dialog closed by an earlier handler) is not called.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::ui {

class BackKeyDispatcher {
 public:
  static BackKeyDispatcher& instance();
  // Forgets every handler. Test fixtures call it in SetUp/TearDown.
  static void resetForTests();

  // Registers `owner` at the end of the delivery order. Enabling an owner that is
  // already enabled keeps its place and replaces its callback.
  void enable(const void* owner, std::function<void()> onBack);
  void disable(const void* owner);
  bool isEnabled(const void* owner) const;
  size_t handlerCount() const;

  // Delivers one back-key press.
  void dispatchBack();

  BackKeyDispatcher(const BackKeyDispatcher&) = delete;
  BackKeyDispatcher& operator=(const BackKeyDispatcher&) = delete;

 private:
  BackKeyDispatcher() = default;
  struct Entry {
    const void* owner = nullptr;
    uint64_t serial = 0;  // changes when an owner re-enables, so a stale snapshot skips it
    std::function<void()> onBack;
  };
  std::vector<Entry> entries_;
  uint64_t nextSerial_ = 1;
};

}  // namespace engine::ui
