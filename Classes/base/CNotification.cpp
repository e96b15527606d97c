/*
 * Frees an owned payload through the deleter recorded at creation, and wraps Create for untyped
 * payloads that stay unowned.
 */
#include "base/CNotification.h"

CNotification::~CNotification() {
  if (ownsData && data != nullptr && release_ != nullptr) release_(data);
}

CNotification* c_notification_new(int id, void* data, int size) {
  return CNotification::Create(static_cast<EN_NOTIFY_ID>(id), data, false,
                               static_cast<unsigned int>(size));
}
