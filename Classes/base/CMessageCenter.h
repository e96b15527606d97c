// The notification hub: every event that crosses a part boundary is posted here and
// delivered synchronously to the listeners of its id, in registration order.
//
// Threads: main thread only; it has no lock. Events of other threads are carried to the
// main thread first (the engine scheduler's performInMainThread).
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "base/CNotification.h"

class CMessageCenter {
 public:
  static CMessageCenter* getInstance();

  // Appends the listener to the list of `id`; a pointer already there is not added twice.
  void AddListenner(EN_NOTIFY_ID id, CNotifyMonitor* listener);
  // Removes every entry equal to `listener` from the list of `id`.
  void RemoveListenner(EN_NOTIFY_ID id, CNotifyMonitor* listener);
  // Delivers the notification to every listener of its id, then destroys it.
  void Notify(CNotification* notification);
  static void SendNotify(CNotification* notification);

  // Number of live entries registered for `id` (0 when no list exists).
  size_t ListenerCount(EN_NOTIFY_ID id) const;
  // Drops every list; test fixtures call it between cases.
  void ResetForTests();

  CMessageCenter(const CMessageCenter&) = delete;
  CMessageCenter& operator=(const CMessageCenter&) = delete;

 private:
  CMessageCenter() = default;
  void CompactIfIdle();

  // A removed entry becomes null while a delivery walks the list and is erased once no
  // delivery is running, so the walk never steps onto a freed or moved entry.
  std::map<EN_NOTIFY_ID, std::vector<CNotifyMonitor*>> listeners_;
  int deliveryDepth_ = 0;
  bool needsCompaction_ = false;
};
