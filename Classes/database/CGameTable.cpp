/*
 * Partly resets the table record, leaving hands and seats alone.
 */
#include "database/CGameTable.h"

#include <cstring>

void CGameTable::initData() {
  std::memset(&m_GameEnd, 0, sizeof(m_GameEnd));
  std::memset(&m_RandomTask, 0, sizeof(m_RandomTask));
  // Zero would be a real chair.
  m_wLastOutUser = kNoLastChair;
  m_bTurnCardType = 0;
  m_bTurnPlayType = 0;
  m_bTurnCardCount = 0;
}
