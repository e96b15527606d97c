// One posted event of the notification hub, and the listener interface.
//
// Threads: created on any thread, but posted and delivered on the main thread only.
#pragma once

#include <type_traits>

#include "base/NotifyIds.h"
#include "engine/core/Log.h"

class CNotification {
 public:
  EN_NOTIFY_ID id;
  unsigned int size;  // one integer argument; its meaning depends on the id
  void* data;         // the payload, or null
  bool ownsData;      // when true the payload is released with the notification

  // Allocates a notification. When `owns` is set the payload is released on destruction
  // with the deallocation that matches its type (a JSON document is a plain object too).
  template <typename T>
  static CNotification* Create(EN_NOTIFY_ID id, T* data, bool owns, unsigned int size) {
    auto* n = new CNotification(id, data, owns, size);
    if constexpr (!std::is_void<T>::value) {
      n->release_ = [](void* p) { delete static_cast<T*>(p); };
    } else {
      // An untyped payload cannot be released safely; only unowned ones may be untyped.
      if (owns && data != nullptr) {
        engine::log("notification %d: an untyped payload cannot be owned; it is not released",
                    static_cast<int>(id));
      }
      n->ownsData = false;
    }
    return n;
  }
  static CNotification* Create(EN_NOTIFY_ID id, std::nullptr_t, bool owns, unsigned int size) {
    return new CNotification(id, nullptr, owns, size);
  }

  // Owned array payloads (for example a copied byte record) are released with delete[].
  template <typename T>
  static CNotification* CreateWithArray(EN_NOTIFY_ID id, T* data, unsigned int size) {
    auto* n = new CNotification(id, data, true, size);
    n->release_ = [](void* p) { delete[] static_cast<T*>(p); };
    return n;
  }

  virtual ~CNotification();

  CNotification(const CNotification&) = delete;
  CNotification& operator=(const CNotification&) = delete;

 private:
  CNotification(EN_NOTIFY_ID i, void* d, bool owns, unsigned int s)
      : id(i), size(s), data(d), ownsData(owns) {}

  void (*release_)(void*) = nullptr;
};

// The same as CNotification::Create with owns-data false.
CNotification* c_notification_new(int id, void* data, int size);

// A listener of the hub. Classes that also derive from engine classes take it as a
// secondary base.
class CNotifyMonitor {
 public:
  virtual ~CNotifyMonitor() = default;
  virtual void Notify(CNotification* notification) = 0;
};
