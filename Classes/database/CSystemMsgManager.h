// The queue of system messages waiting to be shown: frame messages (main 23, sub 300) and
// room messages (main 12) in arrival order. The scenes that show them read and write the
// busy flag, the current text and the current type directly: they set the busy flag when
// they start to show the current text, clear the current text after taking it, and call
// PopMsg() when the display has ended.
//
// Threads: main thread only. Created on first use and never destroyed; it listens to
// EN_NOTIFY_LOGOUT (busy flag cleared, queue emptied). ResetForTests() empties it and
// registers the listener again (call it after resetting the hub).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "base/CNotification.h"
#include "protocol/records/FrameRecords.h"

class CSystemMsgManager : public CNotifyMonitor {
 public:
  // Kinds posted with EN_NOTIFY_SYSTEM_MESSAGE.
  enum : unsigned int { kKindPlain = 0, kKindType1000 = 1, kKindType2000 = 2 };

  static CSystemMsgManager* getInstance();
  static void ResetForTests();

  // Dropped while the remote configuration does not show scores; otherwise queued and
  // ProcessMsg() runs.
  void PushMsg(const CMD_GF_Message& msg);
  // Takes the first entry as the current text and posts EN_NOTIFY_SYSTEM_MESSAGE, unless
  // busy or empty. The entry stays queued until PopMsg().
  void ProcessMsg();
  // Removes the first entry, clears the busy flag and the current text, and goes on with
  // the next one. Returns 0 (and does nothing) while scores are not shown, else 1.
  int PopMsg();
  size_t GetMsgQueueSize() const { return m_queue.size(); }

  // EN_NOTIFY_LOGOUT.
  void Notify(CNotification* notification) override;

  bool m_bBusy = false;
  std::string m_strCurMsg;  // UTF-8 when it came from a room message, else as received
  uint16_t m_wCurType = 0;

  CSystemMsgManager(const CSystemMsgManager&) = delete;
  CSystemMsgManager& operator=(const CSystemMsgManager&) = delete;

 private:
  CSystemMsgManager();
  ~CSystemMsgManager() override;

  std::deque<CMD_GF_Message> m_queue;
};
