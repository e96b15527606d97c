#include "engine/ui/BackKeyDispatcher.h"

#include <algorithm>

namespace engine::ui {

BackKeyDispatcher& BackKeyDispatcher::instance() {
  static BackKeyDispatcher* dispatcher = new BackKeyDispatcher();
  return *dispatcher;
}

void BackKeyDispatcher::resetForTests() {
  instance().entries_.clear();
}

void BackKeyDispatcher::enable(const void* owner, std::function<void()> onBack) {
  for (Entry& e : entries_) {
    if (e.owner == owner) {
      e.onBack = std::move(onBack);
      return;
    }
  }
  entries_.push_back(Entry{owner, nextSerial_++, std::move(onBack)});
}

void BackKeyDispatcher::disable(const void* owner) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [owner](const Entry& e) { return e.owner == owner; }),
                 entries_.end());
}

bool BackKeyDispatcher::isEnabled(const void* owner) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [owner](const Entry& e) { return e.owner == owner; });
}

size_t BackKeyDispatcher::handlerCount() const { return entries_.size(); }

void BackKeyDispatcher::dispatchBack() {
  // Handlers may close layers (and so disable them) or open new ones while we deliver:
  // walk a snapshot of (owner, serial) and look each one up again before calling it.
  std::vector<std::pair<const void*, uint64_t>> order;
  order.reserve(entries_.size());
  for (const Entry& e : entries_) order.emplace_back(e.owner, e.serial);
  for (const auto& snapshot : order) {
    // Plain copies: a lambda may not capture structured bindings in C++17 (clang).
    const void* owner = snapshot.first;
    const uint64_t serial = snapshot.second;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return e.owner == owner && e.serial == serial;
    });
    if (it == entries_.end() || !it->onBack) continue;
    std::function<void()> fn = it->onBack;  // the handler may disable itself
    fn();
  }
}

}  // namespace engine::ui
