// Applies the landlord game's server messages (main 17, and the restored table of 23/101)
// to the table model and tells the table scenes what happened through notifications. It
// owns no game state. On its own it acknowledges each deal (17/8) and asks the server for
// the whole table again (23/1) when a deal or the landlord's hand does not add up.
//
// Threads: main thread only, inside the delivery of EN_NOTIFY_IN_NET_MSG. One instance,
// created by the first StartReceive() and destroyed when the calls are counted down to 0;
// ResetForTests() destroys it whatever the count.
#pragma once

#include <cstdint>

#include "base/CNotification.h"
#include "base/net/CNetMsg.h"
#include "engine/core/Log.h"

class CLandlordGame;
namespace net_recv {
class CGfGameScene;
}
struct CGameTable;

class CMsgNetInDDZ : public CNotifyMonitor {
 public:
  static void StartReceive();
  static void StopReceive();
  // The live handler, or null.
  static CMsgNetInDDZ* Instance();
  static void ResetForTests();

  void Notify(CNotification* notification) override;

  CMsgNetInDDZ(const CMsgNetInDDZ&) = delete;
  CMsgNetInDDZ& operator=(const CMsgNetInDDZ&) = delete;

 private:
  CMsgNetInDDZ();
  ~CMsgNetInDDZ() override;

  void OnGameMessage(const CNetMsg* msg, bool wildcard);
  void OnClassic(const CNetMsg* msg);
  void OnWildcard(const CNetMsg* msg);
  void OnSharedSub(const CNetMsg* msg);  // 110, 112, 115: the same in both games
  void RestoreTable(const CNetMsg* msg, bool wildcard);
  void RestoreClassic(const net_recv::CGfGameScene& scene, uint8_t status);
  void RestoreWildcard(const net_recv::CGfGameScene& scene, uint8_t status);
  void FinishRestore(const uint8_t trustee[3], bool wildcard);

  // Steps shared by the classic and the wildcard messages.
  void ApplyDeal(uint16_t firstChair, const uint8_t rows[3][20]);
  void ApplyCall(uint16_t caller, uint16_t next, uint8_t multiple, bool called,
                 bool keepsScoreStatus);
  void ApplyGrab(uint16_t chair, uint16_t next, uint8_t grab, uint8_t multiple);
  // False (logged, nothing changed) for a chair that is none of the three.
  bool ApplyPlay(uint16_t player, uint16_t next, const uint8_t* cards, uint8_t n);
  void ApplyPass(uint16_t passer, uint16_t next, bool newRound);
  void ApplySettlement(const void* body, unsigned int size, bool wildcard);
  // Adds the bottom cards to the landlord's row; true when the hand then holds 16 or 20.
  bool AddBottomCards(uint16_t landlord, const uint8_t bottom[3]);
  void TakeBottomCardsAsSeen(uint16_t landlord);

  // The message as the class its sub command names, or null (logged) when it is not.
  template <typename M>
  static const M* As(const CNetMsg* msg, const char* className) {
    const auto* typed = dynamic_cast<const M*>(msg);
    if (typed == nullptr) engine::log("error of dynamic_cast< %s const * const >(msg) ", className);
    return typed;
  }
  static bool IsChair(uint16_t chair) { return chair < 3; }
  static void Post(int id, unsigned int value = 0);
  static void SendDealAcknowledgement();
  static void RequestWholeTable();
  // The own chair (0..2), or 0xFFFF without an own record on a chair.
  static uint16_t OwnChair();
  // The table model's consistency check (active in builds with assertions).
  void CheckTable(const CNetMsg* msg) const;

  CLandlordGame* game_;
  static int receiveCalls_;
};
