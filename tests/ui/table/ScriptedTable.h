// A classic table driven by a script instead of a server: the own player and two others
// are put in the table model, the model is set as the game-message handlers would set it,
// and the notifications they post are posted by hand. The scene is the real one; what it
// sends is caught on the hub (no network proxy takes it), and the device host records
// every host call. Used where a server deal cannot be steered to the wanted position.
//
// Threads: the test's main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "base/DeviceBridge.h"
#include "base/net/CNetMsg.h"
#include "database/CLandlordGame.h"

namespace table_test {

// Records every void host call with its signature and first int argument.
class RecordingHost : public CDeviceHost {
 public:
  struct Call {
    std::string method, signature;
    int firstInt = 0;
  };
  bool CallStaticString(const std::string&, std::string&) override { return false; }
  bool CallStaticInt(const std::string&, int&) override { return false; }
  bool CallStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<CHostArg>& args) override;
  std::vector<Call> calls;
};

class ScriptedTable : public TableTest {
 protected:
  static constexpr uint32_t kOwnUser = 5001;
  static constexpr uint16_t kTable = 4;

  void SetUp() override;
  void TearDown() override;
  void Notify(CNotification* n) override;

  static CGameTable& Model() { return CLandlordGame::Game()->GetGameTable(); }
  static void Post(EN_NOTIFY_ID id, unsigned int value = 0, void* data = nullptr);
  static void SetHand(uint16_t chair, const std::vector<uint8_t>& cards);
  // The cards on the table now, as the play of `chair`.
  static void SetTurn(uint16_t chair, const std::vector<uint8_t>& cards);
  // Rebuilds the scene from the model through the return to a running hand.
  void Resume(uint8_t state, uint16_t current, uint16_t landlord = 1);
  // A play of `chair` arrives (its cards leave its hand); `next` acts next.
  void ArrivePlay(uint16_t chair, uint16_t next, const std::vector<uint8_t>& cards);
  // A pass of `chair` arrives; with `newRound` the table is empty for `next`.
  void ArrivePass(uint16_t chair, uint16_t next, bool newRound);

  // The card bytes of every play the scene sent, in order.
  std::vector<std::vector<uint8_t>> SentPlays() const;
  bool Sent(uint16_t main, uint16_t sub) const;
  std::vector<uint8_t> SelectedBytes() const;
  std::string TextOf(const std::string& name) const;

  std::vector<std::unique_ptr<CNetMsg>> sent_;
  RecordingHost* host_ = nullptr;

 private:
  std::unique_ptr<CDeviceHost> wiredHost_;
};

}  // namespace table_test
