// A bounded, locked queue of message objects; it owns the messages it holds.
//
// Threads: any thread; every operation holds the queue's mutex for its whole duration.
#pragma once

#include <deque>
#include <mutex>

class CNetMsg;

class CMsgQueue {
 public:
  explicit CMsgQueue(unsigned short capacity);
  ~CMsgQueue();
  CMsgQueue(const CMsgQueue&) = delete;
  CMsgQueue& operator=(const CMsgQueue&) = delete;

  // Takes ownership on success; false (the caller keeps the message) when full.
  bool Push(CNetMsg* msg);
  // The oldest message, now owned by the caller, or null.
  CNetMsg* Pop();
  // Destroys every held message.
  void Clear();
  size_t Size() const;

 private:
  std::deque<CNetMsg*> items_;
  unsigned short capacity_;
  mutable std::mutex mutex_;
};
