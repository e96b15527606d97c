// Checks the table model after every game message the client applied, against what
// that message said: the model's consistency rules, the chair to act, the landlord and
// his bottom cards, the cards each play takes from a hand, the new round after passes,
// and at the settlement the left cards of every chair and a zero sum of the scores.
// Registered after the game handler, so it sees each message once it is applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/CNotification.h"

namespace e2e {

class TableChecker : public CNotifyMonitor {
 public:
  TableChecker();
  ~TableChecker() override;
  TableChecker(const TableChecker&) = delete;
  TableChecker& operator=(const TableChecker&) = delete;

  void Notify(CNotification* notification) override;

  // Every rule found broken, with the message it followed.
  const std::vector<std::string>& Problems() const { return problems_; }
  int MessagesChecked() const { return checked_; }
  int Plays() const { return plays_; }
  int Settlements() const { return settlements_; }
  int Restores() const { return restores_; }
  // The scores of the last settlement, by chair.
  const int32_t* LastScores() const { return lastScores_; }

 private:
  void Expect(bool ok, const std::string& what);
  void CheckGame(uint16_t sub, const void* body);

  std::vector<std::string> problems_;
  std::string context_;
  uint16_t countsBefore_[3] = {};
  int checked_ = 0;
  int plays_ = 0;
  int settlements_ = 0;
  int restores_ = 0;
  int32_t lastScores_[3] = {};
};

}  // namespace e2e
