/*
 * Hands out queued messages one at a time. PushMsg appends and ProcessMsg announces the front
 * entry, which stays in the queue while it is on display; PopMsg then removes it and announces the
 * next. The busy flag is what holds back further announcements, and it is read here but set to
 * true by the receiver.
 */
#include "database/CSystemMsgManager.h"

#include <cstring>

#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"

namespace {

constexpr uint16_t kTypeBroadcast = 8;  // a player's horn: "nickname:text"
constexpr size_t kMaxPlainText = 1023;

bool ScoresShown() { return CGameConfigFlags::getInstance()->isShowScore(); }

}  // namespace

CSystemMsgManager* CSystemMsgManager::getInstance() {
  static CSystemMsgManager* manager = new CSystemMsgManager();
  return manager;
}

CSystemMsgManager::CSystemMsgManager() {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGOUT, this);
}

CSystemMsgManager::~CSystemMsgManager() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_LOGOUT, this);
}

void CSystemMsgManager::ResetForTests() {
  CSystemMsgManager* m = getInstance();
  m->m_queue.clear();
  m->m_bBusy = false;
  m->m_strCurMsg.clear();
  m->m_wCurType = 0;
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGOUT, m);
}

void CSystemMsgManager::PushMsg(const CMD_GF_Message& msg) {
  if (!ScoresShown()) return;
  m_queue.push_back(msg);
  // The content may fill the whole array, so the last byte of the stored copy is forced to zero.
  m_queue.back().szContent[sizeof(msg.szContent) - 1] = '\0';
  ProcessMsg();
}

void CSystemMsgManager::ProcessMsg() {
  // A loop rather than PopMsg's recursion: a run of over-long texts drops them one by one.
  while (!m_bBusy && !m_queue.empty()) {
    const CMD_GF_Message& msg = m_queue.front();
    m_strCurMsg.assign(msg.szContent, strnlen(msg.szContent, sizeof(msg.szContent)));
    m_wCurType = msg.wType;

    if (msg.wType == kTypeBroadcast) {
      const char* nick = CGamePlayer::getInstance()->m_szNickName;
      const size_t prefix = strnlen(nick, sizeof(CGamePlayer::m_szNickName)) + 1;
      // A nickname of 4 bytes makes prefix 5, its colon included: a message of up to 133 bytes
      // stays whole and a longer one is cut to 132.
      if (m_strCurMsg.size() > prefix + 128) m_strCurMsg.resize(prefix + 127);
    }

    unsigned int kind = kKindPlain;
    if (msg.wType == 1000 && msg.lCode == 20) {
      kind = kKindType1000;
    } else if (msg.wType == 2000 && msg.lCode == 27) {
      kind = kKindType2000;
    } else {
      if (m_strCurMsg.size() > kMaxPlainText) {
        // msg refers to the entry removed here, so it must not be read after this line.
        m_queue.pop_front();
        m_strCurMsg.clear();
        continue;
      }
      // Room messages (words A and B both 0xFFFF) arrive in GBK.
      if (msg.wWordA == 0xFFFF && (msg.dwWordB & 0xFFFFu) == 0xFFFFu) GBKToUTF8(m_strCurMsg);
    }
    // Posted last, since the receiver reads the current text and type that were set above.
    CMessageCenter::SendNotify(
        CNotification::Create(EN_NOTIFY_SYSTEM_MESSAGE, nullptr, false, kind));
    return;
  }
}

int CSystemMsgManager::PopMsg() {
  if (!ScoresShown()) return 0;
  if (!m_queue.empty()) m_queue.pop_front();
  m_bBusy = false;
  m_strCurMsg.clear();
  ProcessMsg();
  return 1;
}

void CSystemMsgManager::Notify(CNotification* notification) {
  if (notification == nullptr || notification->id != EN_NOTIFY_LOGOUT) return;
  m_bBusy = false;
  m_queue.clear();
}
