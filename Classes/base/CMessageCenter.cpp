/*
 * Delivers notifications to the listeners registered for their id, in the order they were added.
 * Listeners may add, remove or send again from inside a delivery: removal only blanks the entry,
 * and CompactIfIdle drops blanks once no delivery is running. Notify takes ownership of the
 * notification and deletes it after the last listener has run.
 */
#include "base/CMessageCenter.h"

#include <algorithm>

#include "engine/core/Log.h"

CMessageCenter* CMessageCenter::getInstance() {
  static CMessageCenter* instance = new CMessageCenter();
  return instance;
}

void CMessageCenter::AddListenner(EN_NOTIFY_ID id, CNotifyMonitor* listener) {
  auto& list = listeners_[id];
  if (std::find(list.begin(), list.end(), listener) != list.end()) {
    engine::log("is a same monitor in list, break");
    return;
  }
  list.push_back(listener);
}

void CMessageCenter::RemoveListenner(EN_NOTIFY_ID id, CNotifyMonitor* listener) {
  auto found = listeners_.find(id);
  if (found == listeners_.end()) {
    engine::log("not find monitor with %d", static_cast<int>(id));
    return;
  }
  for (auto& entry : found->second) {
    if (entry == listener && listener != nullptr) {
      // Blanked and not erased, because a running delivery walks this list by index; erasing would
      // shift the later entries and make it skip one.
      entry = nullptr;
      needsCompaction_ = true;
    }
  }
  CompactIfIdle();
}

void CMessageCenter::Notify(CNotification* notification) {
  if (notification == nullptr) {
    engine::log("not add notif data, pNotf = NULL");
    return;
  }
  auto found = listeners_.find(notification->id);
  if (found != listeners_.end()) {
    // A counter and not a flag, since a listener may send another notification: the inner delivery
    // ends at depth 1 and must leave the lists alone for the outer one.
    ++deliveryDepth_;
    // Listeners added during this delivery wait for the next notification; the list is
    // re-read by index on every step because a listener may add entries (and so move it).
    const size_t count = found->second.size();
    for (size_t i = 0; i < count; ++i) {
      CNotifyMonitor* listener = found->second[i];
      if (listener != nullptr) listener->Notify(notification);
    }
    --deliveryDepth_;
    CompactIfIdle();
  }
  // Reached with or without listeners, so the notification must come from new, and neither sender
  // nor listener may keep the pointer.
  delete notification;
}

void CMessageCenter::SendNotify(CNotification* notification) {
  getInstance()->Notify(notification);
}

// Blanked entries are left out, so a listener removed during a delivery stops counting at once.
size_t CMessageCenter::ListenerCount(EN_NOTIFY_ID id) const {
  auto found = listeners_.find(id);
  if (found == listeners_.end()) return 0;
  return static_cast<size_t>(
      std::count_if(found->second.begin(), found->second.end(),
                    [](const CNotifyMonitor* m) { return m != nullptr; }));
}

void CMessageCenter::ResetForTests() {
  listeners_.clear();
  needsCompaction_ = false;
}

void CMessageCenter::CompactIfIdle() {
  if (deliveryDepth_ != 0 || !needsCompaction_) return;
  // The flag does not record which id had a removal, so every list is swept.
  for (auto& [id, list] : listeners_) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  }
  needsCompaction_ = false;
}
