// The system-message queue rules: dropped while scores are hidden, one shown at a time,
// the kinds, the cut of a broadcast, over-long texts skipped, GBK texts converted, logout.
#include <cstring>

#include "CGamePlayerFixture.h"
#include "database/CSystemMsgManager.h"

namespace {

// wLength holds the full length of the text even when the copy is cut to fit szContent. That lets
// a test build an over-long message, which the queue can recognise by its length.
CMD_GF_Message Entry(uint16_t type, int32_t code, const std::string& text, uint16_t wordA = 0,
                     uint32_t wordB = 0) {
  CMD_GF_Message m;
  // Zeroes the whole record first. As the copy below leaves at least the last byte of szContent
  // alone, the text is terminated in every case.
  std::memset(&m, 0, sizeof(m));
  m.wType = type;
  m.lCode = code;
  m.wWordA = wordA;
  m.dwWordB = wordB;
  m.wLength = static_cast<uint16_t>(text.size());
  std::memcpy(m.szContent, text.data(), std::min(text.size(), sizeof(m.szContent) - 1));
  return m;
}

class SystemMsgTest : public sessiontest::SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    CSystemMsgManager::ResetForTests();
    recorder_.Listen(EN_NOTIFY_SYSTEM_MESSAGE);
    // PushMsg() drops messages while scores are hidden, so the flag has to be set for the queue to
    // take anything.
    CGameConfigFlags::getInstance()->setShowScore(true);
  }
  void TearDown() override {
    SessionFixture::TearDown();
    CSystemMsgManager::ResetForTests();
  }
  CSystemMsgManager* Q() { return CSystemMsgManager::getInstance(); }
};

TEST_F(SystemMsgTest, DroppedWhileScoresHidden) {
  CGameConfigFlags::getInstance()->setShowScore(false);
  Q()->PushMsg(Entry(1000, 20, "a"));
  EXPECT_EQ(Q()->GetMsgQueueSize(), 0u);
  EXPECT_EQ(Q()->PopMsg(), 0);
  EXPECT_TRUE(recorder_.posted().empty());
}

TEST_F(SystemMsgTest, OneAtATimeWithItsKind) {
  Q()->PushMsg(Entry(1000, 20, "first"));
  // The first push found the queue idle and showed its message at once. Setting the flag by hand
  // plays the scene's part, so the next two pushes only queue up.
  Q()->m_bBusy = true;  // the scene shows it
  Q()->PushMsg(Entry(2000, 27, "second"));
  Q()->PushMsg(Entry(1000, 21, "third"));
  // The message being shown stays at the head of the queue until PopMsg() removes it and moves on,
  // so it is counted too.
  EXPECT_EQ(Q()->GetMsgQueueSize(), 3u);
  EXPECT_EQ(Q()->m_strCurMsg, "first");
  Q()->PopMsg();
  EXPECT_EQ(Q()->m_strCurMsg, "second");
  EXPECT_EQ(Q()->m_wCurType, 2000);
  Q()->PopMsg();
  EXPECT_EQ(Q()->m_strCurMsg, "third");
  ASSERT_EQ(recorder_.posted().size(), 3u);
  // The posted value is the kind, drawn from type and code together: 1000 with 20 gives 1, 2000
  // with 27 gives 2.
  EXPECT_EQ(recorder_.posted()[0].value, 1u);
  EXPECT_EQ(recorder_.posted()[1].value, 2u);
  EXPECT_EQ(recorder_.posted()[2].value, 0u);  // type 1000 with another code is plain
  EXPECT_EQ(Q()->GetMsgQueueSize(), 1u);
}

TEST_F(SystemMsgTest, OverLongPlainTextIsSkippedAndBroadcastIsCut) {
  // Marked busy beforehand so that the pushes only fill the queue and the single PopMsg() below
  // has to deal with it.
  Q()->m_bBusy = true;
  Q()->PushMsg(Entry(5, 0, std::string(1024, 'x')));
  Q()->PushMsg(Entry(5, 0, std::string(1024, 'y')));
  std::strcpy(player()->m_szNickName, "abc");  // L = 4: cut to 131 bytes when above 132
  // With the nickname's 3 bytes and the colon the text has 204 bytes. That is above the limit of
  // 132, so 131 remain.
  Q()->PushMsg(Entry(8, 0, "abc:" + std::string(200, 'z')));
  Q()->PopMsg();
  EXPECT_EQ(Q()->GetMsgQueueSize(), 1u);  // both long ones dropped
  EXPECT_EQ(Q()->m_wCurType, 8);
  EXPECT_EQ(Q()->m_strCurMsg.size(), 131u);
  ASSERT_EQ(recorder_.posted().size(), 1u);

  // Exactly 1023 bytes is kept.
  Q()->m_bBusy = true;
  // One byte less than the texts dropped above, which puts the limit between 1023 and 1024 bytes.
  Q()->PushMsg(Entry(5, 0, std::string(1023, 'k')));
  Q()->PopMsg();
  EXPECT_EQ(Q()->m_strCurMsg.size(), 1023u);
}

TEST_F(SystemMsgTest, GbkConvertedOnlyForRoomMessages) {
  const std::string gbk = "\xcf\xb5\xcd\xb3";
  // Both words have to be 0xFFFF for the conversion; 0x1234FFFF passes because its low half is.
  // The four GBK bytes become six bytes of UTF-8.
  Q()->PushMsg(Entry(3, 0, gbk, 0xFFFF, 0x1234FFFF));  // only the low 16 bits are tested
  EXPECT_EQ(Q()->m_strCurMsg, "\xe7\xb3\xbb\xe7\xbb\x9f");
  // 0xFFFE differs in the last bit, so the bytes are left as they came.
  Q()->PushMsg(Entry(3, 0, gbk, 0xFFFF, 0xFFFE));
  Q()->PopMsg();
  EXPECT_EQ(Q()->m_strCurMsg, gbk);
}

TEST_F(SystemMsgTest, LogoutClearsQueueAndBusyFlag) {
  Q()->m_bBusy = true;
  Q()->PushMsg(Entry(1000, 20, "a"));
  CMessageCenter::getInstance()->Notify(CNotification::Create(EN_NOTIFY_LOGOUT, nullptr, false, 0));
  EXPECT_EQ(Q()->GetMsgQueueSize(), 0u);
  EXPECT_FALSE(Q()->m_bBusy);
}

}  // namespace
