/*
 * Builds the login address on first use and keeps it, so later changes to the main configuration
 * have no effect while an address is stored.
 */
#include "database/CGameConfigFlags.h"

#include "base/CGlobal.h"

CGameConfigFlags* CGameConfigFlags::getInstance() {
  static CGameConfigFlags* instance = new CGameConfigFlags();
  return instance;
}

const std::string& CGameConfigFlags::getLoginSvrAddrPort() {
  if (m_loginSvrAddrPort.empty()) {
    const CGlobal* global = CGlobal::getInstance();
    m_loginSvrAddrPort = global->GetMainConfig("login_ip") + ":" + global->GetMainConfig("login_port");
  }
  return m_loginSvrAddrPort;
}

void CGameConfigFlags::resetOnLogout() {
  // The login address, guide mode, voice pack and pending VIP notice survive a logout.
  m_showScore = false;
  m_roomAddress.clear();
  m_vipSeen = false;
}
