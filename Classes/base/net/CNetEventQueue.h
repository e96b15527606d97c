// Events raised on the network thread, waiting for the main thread.
//
// Each event remembers how many messages the network thread had put into the receive
// queue before it, so the main thread delivers events and messages in the order they
// arose.
//
// Threads: Raise on the network thread, PopReady and Clear on the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "base/NotifyIds.h"

class CNetEventQueue {
 public:
  void Raise(EN_NOTIFY_ID id, uint64_t messagesBefore);
  // Takes the oldest event raised after at most `messagesDelivered` messages.
  bool PopReady(uint64_t messagesDelivered, EN_NOTIFY_ID& id);
  void Clear();

 private:
  struct Entry {
    EN_NOTIFY_ID id;
    uint64_t messagesBefore;
  };
  std::deque<Entry> entries_;
  std::mutex mutex_;
};
