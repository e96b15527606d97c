/*
 * Passes message pointers from producers to consumers in first-in, first-out order, with ownership
 * moving in through Push and out through Pop.
 */
#include "base/net/CMsgQueue.h"

#include "base/net/CNetMsg.h"
#include "engine/core/Log.h"

CMsgQueue::CMsgQueue(unsigned short capacity) : capacity_(capacity) {}

CMsgQueue::~CMsgQueue() { Clear(); }

bool CMsgQueue::Push(CNetMsg* msg) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (items_.size() >= capacity_) {
    engine::log("%d push one msg msg is so long: size:%d", __LINE__,
                static_cast<int>(items_.size()));
    return false;
  }
  items_.push_back(msg);
  return true;
}

CNetMsg* CMsgQueue::Pop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (items_.empty()) return nullptr;
  CNetMsg* msg = items_.front();
  items_.pop_front();
  return msg;
}

void CMsgQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Message destructors run with the mutex held, and it is not recursive, so they must not call
  // this queue.
  for (CNetMsg* msg : items_) delete msg;
  items_.clear();
}

size_t CMsgQueue::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}
