/*
 * Holds raised events in a locked FIFO and releases them by delivered-message count.
 */
#include "base/net/CNetEventQueue.h"

void CNetEventQueue::Raise(EN_NOTIFY_ID id, uint64_t messagesBefore) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back({id, messagesBefore});
}

bool CNetEventQueue::PopReady(uint64_t messagesDelivered, EN_NOTIFY_ID& id) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An entry stamped 3 waits until 3 messages are delivered and holds back those behind it.
  if (entries_.empty() || entries_.front().messagesBefore > messagesDelivered) return false;
  id = entries_.front().id;
  entries_.pop_front();
  return true;
}

void CNetEventQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}
