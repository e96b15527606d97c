// PlayerDetails: the card "panel_detail" a touch on a seat's head opens: name, VIP mark,
// gold, win and escape rates, the own credit and the record of wins and losses. Outside a
// hand the card hides who is who: a fixed nickname and "--" for every number, so that the
// details cannot be used to pick a table of friends.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TableStage;
struct tagUserData;

class PlayerDetails {
 public:
  // Whole percentages: wins of the games played (100% before the first), escapes of the
  // games played (0% before the first).
  static std::string WinRate(uint32_t wins, uint32_t losses);
  static std::string EscapeRate(uint32_t escapes, uint32_t wins, uint32_t losses);

  struct Hooks {
    std::function<bool()> handRunning;
    std::function<const tagUserData*(int seat)> userAtSeat;
  };

  PlayerDetails(TableStage& stage, bool guideMode, Hooks hooks);
  void wire();
  void open(int seat);
  void close();
  bool isOpen() const;

 private:
  void fill(const tagUserData& user, bool inHand);

  TableStage& stage_;
  const bool guideMode_;
  Hooks hooks_;
};
