// The values of the remote configuration that the session, the message handlers and the
// data holders read or set: show scores, the room address, the voice-pack choice, the
// guide mode, the VIP marks and the login server address. They live here, below the
// remote configuration (web/data/CGameConfig.h), so that the lower layers reach them
// without linking upward; CGameConfig writes them from its answers and offers the same
// accessors.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <string>

class CGameConfigFlags {
 public:
  static CGameConfigFlags* getInstance();

  // The offline novice-guide game is running at the table (no game bonus then).
  bool isGuideMode() const { return m_guideMode; }
  void setGuideMode(bool on) { m_guideMode = on; }

  // 0, 1 or 2, chosen on the start scene; copied into the user's record at logon.
  uint8_t getVoicePackChoice() const { return m_voicePackChoice; }
  void setVoicePackChoice(uint8_t choice) { m_voicePackChoice = choice; }

  // True once a configuration answer arrived, false again after logout.
  bool isShowScore() const { return m_showScore; }
  void setShowScore(bool on) { m_showScore = on; }

  // When scores are not shown, every listed server gets this address.
  const std::string& getRoomAddress() const { return m_roomAddress; }
  void setRoomAddress(const std::string& address) { m_roomAddress = address; }

  // The props data sets both marks when the VIP prop first arrives; the lobby clears the
  // pending one.
  bool isVipSeen() const { return m_vipSeen; }
  void setVipSeen(bool on) { m_vipSeen = on; }
  bool isVipNoticePending() const { return m_vipNoticePending; }
  void setVipNoticePending(bool on) { m_vipNoticePending = on; }

  // "host:port". When nothing is stored, it is built from the main configuration's
  // "login_ip" and "login_port" and stored.
  const std::string& getLoginSvrAddrPort();
  void setLoginSvrAddrPort(const std::string& address) { m_loginSvrAddrPort = address; }

  // What a logout resets: show scores, the room address and the VIP-seen mark.
  void resetOnLogout();

  // Back to the values at construction. Test fixtures call it in SetUp/TearDown.
  void ResetForTests() { *this = CGameConfigFlags(); }

 private:
  CGameConfigFlags() = default;
  CGameConfigFlags(const CGameConfigFlags&) = default;
  CGameConfigFlags& operator=(const CGameConfigFlags&) = default;

  bool m_guideMode = false;
  uint8_t m_voicePackChoice = 0;
  bool m_showScore = false;
  std::string m_roomAddress;
  bool m_vipSeen = false;
  bool m_vipNoticePending = false;
  std::string m_loginSvrAddrPort;
};
