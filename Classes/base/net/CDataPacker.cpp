/*
 * Keeps the byte accounting that packing and unpacking rely on, and gives the record base class
 * its do-nothing defaults. InitPackData or InitUnpackData sets a limit and restarts the count,
 * after which the matching check adds each announced size to it. Both directions share one count
 * and one success flag per thread, so a pack and an unpack must not be interleaved on the same
 * thread.
 */
#include "base/net/CDataPacker.h"

#include "base/net/NetLog.h"
#include "engine/core/Log.h"

namespace {

// The pack/unpack bounds state, one per thread (the client uses only its network thread).
struct PackState {
  // Before the first Init call both limits are 0, so a check for one or more bytes fails.
  unsigned int processedLen = 0;
  bool success = true;
  unsigned int msgPacketLen = 0;
  unsigned int bufLen = 0;
};

thread_local PackState t_state;

}  // namespace

CDataPacker::~CDataPacker() = default;

void CDataPacker::InitPackData(unsigned int bufLen) {
  t_state.bufLen = bufLen;
  t_state.success = true;
  t_state.processedLen = 0;
}

void CDataPacker::InitUnpackData(unsigned int packetLen) {
  t_state.msgPacketLen = packetLen;
  t_state.success = true;
  t_state.processedLen = 0;
}

bool CDataPacker::ProcessSuccessed() { return t_state.success; }

unsigned int CDataPacker::UnpackBytesLeft() {
  // The flag is tested first because a failed check still adds its size, which leaves the count
  // meaningless.
  if (!t_state.success || t_state.processedLen >= t_state.msgPacketLen) return 0;
  return t_state.msgPacketLen - t_state.processedLen;
}

unsigned int CDataPacker::PackBytesLeft() {
  if (!t_state.success || t_state.processedLen >= t_state.bufLen) return 0;
  return t_state.bufLen - t_state.processedLen;
}

// The answer is the flag after the check: the call that detects an overrun already answers
// false, so its caller does not touch the bytes that are not there.
bool CDataPacker::CheckPackLen(unsigned int need) {
  // Added in 64 bits, since 10 + 0xFFFFFFFF would wrap to 9 and seem to fit. Filling the buffer
  // exactly is allowed: with 6 of 8 bytes used, 2 more pass and 3 fail.
  if (t_state.success && static_cast<unsigned long long>(t_state.processedLen) + need >
                             t_state.bufLen) {
    engine::log("%s:%d->Pack msg error! s_dwProcessedLen:%d dwNeedLen:%d s_dwBufLen:%d",
                NET_SRC, __LINE__, t_state.processedLen, need, t_state.bufLen);
    t_state.success = false;
  }
  t_state.processedLen += need;
  return t_state.success;
}

bool CDataPacker::CheckUnpackLen(unsigned int need) {
  // Testing the flag first keeps later failures from being logged again; they still answer false.
  if (t_state.success && static_cast<unsigned long long>(t_state.processedLen) + need >
                             t_state.msgPacketLen) {
    engine::log("%s:%d->unpack msg error! s_dwProcessedLen:%d dwNeedLen:%d s_dwMsgPacketLen:%d",
                NET_SRC, __LINE__, t_state.processedLen, need, t_state.msgPacketLen);
    t_state.success = false;
  }
  t_state.processedLen += need;
  return t_state.success;
}

unsigned int CDataPacker::Unpack(unsigned char*) { return 0; }

unsigned int CDataPacker::Pack(unsigned char*) { return 0; }

void CDataPacker::ShowData() {}

CDataPacker* CDataPacker::Create() {
  engine::log("%s:%d-> not implement create, get NULL!!!! *************************************** ",
              NET_SRC, __LINE__);
  return nullptr;
}

void CDataPacker::ShowListData(const std::list<CDataPacker*>& items) {
  engine::log("list data:+++++++++++++++++++++++++++++++begin");
  int i = 0;
  for (CDataPacker* item : items) {
    engine::log("list data %d:---------------------------------------------begin", i);
    if (item != nullptr) item->ShowData();
    engine::log("list data %d:---------------------------------------------end", i);
    ++i;
  }
  engine::log("list data:+++++++++++++++++++++++++++++++end");
}
