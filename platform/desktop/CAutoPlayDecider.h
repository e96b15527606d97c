// The choices of the desktop autoplay, apart from the scenes: given what is on screen
// (which scene, which named controls can be touched now) and what the table model says,
// it names the next control to touch, or says to wait. It remembers only what a player
// would: when the start button or a room was last touched, and what was already tried in
// the current turn. CAutoPlayer gathers the view from the running scene and carries the
// step out through the UI test driver.
//
// Threads: main thread only (plain data; no engine calls).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "DesktopOptions.h"

enum class AutoScreen {
  Unknown,           // nothing known runs (a transition, or no scene yet)
  PlaceholderStart,  // the core's stand-in: the real start scene is not installed
  Start,
  Lobby,
  Table,
};

// A room of the login server's list, as the lobby's choice needs it.
struct AutoRoom {
  uint16_t serverId = 0;
  uint16_t kind = 0;
  uint16_t sort = 0;
  int64_t minGold = 0;
  int64_t maxGold = 0;  // 0: no limit
};

struct AutoPlayView {
  AutoScreen screen = AutoScreen::Unknown;
  double secondsOnScreen = 0;       // game time since this screen appeared
  std::set<std::string> touchable;  // named controls that a touch would reach now

  // Lobby: the room buttons a touch reaches now (their tags), and the model's rooms.
  std::vector<uint16_t> roomButtons;
  std::vector<AutoRoom> rooms;
  int64_t gold = 0;

  // Table, from the model.
  std::vector<uint8_t> hand;  // the local player's cards
  bool ownTurn = false;
  bool ownTrustee = false;
  uint8_t gameStatus = 0;   // STATUS_FREE, STATUS_SCORE ... STATUS_PLAYING
  int selectedCards = -1;   // raised cards of the hand view; -1 when unknown
  uint32_t turnSerial = 0;  // changes whenever the turn moves on
  bool handsWanted = true;  // more hands are to be played
};

struct AutoPlayStep {
  enum class Kind { Wait, Tap, TapBeside, TapRoom, PressBack, GiveUp };
  Kind kind = Kind::Wait;
  std::string widget;     // Tap, TapBeside: the control's name
  uint16_t serverId = 0;  // TapRoom: the tag of the room button
  std::string why;        // one line for the log

  static AutoPlayStep Wait(std::string why = {});
  static AutoPlayStep Tap(std::string widget, std::string why);
  // A touch on a panel beside the controls it holds (near its lower left corner), as a
  // player closes a choice by touching the table around it.
  static AutoPlayStep TapBeside(std::string widget, std::string why);
  static AutoPlayStep TapRoom(uint16_t serverId, std::string why);
  static AutoPlayStep Back(std::string why);
  // Nothing a player could touch leads on (`why` says what blocks the way).
  static AutoPlayStep GiveUp(std::string why);
};

class CAutoPlayDecider {
 public:
  // A fresh screen is left alone this long, so its entry animations settle as a player
  // would wait for them.
  static constexpr double kStartSettleSeconds = 1.5;
  static constexpr double kLobbySettleSeconds = 2.0;
  static constexpr double kTableSettleSeconds = 0.5;
  // A touch that should have moved on (start, a room) is repeated after this long.
  static constexpr double kRetrySeconds = 20.0;
  // A lobby that shows nothing to touch this long gets the back key (a dialog on top).
  static constexpr double kLobbyStuckSeconds = 8.0;
  // Touches in one turn before the player stops trying and lets the countdown decide.
  static constexpr int kMaxTouchesPerTurn = 6;
  // The room kinds the autoplay enters.
  static constexpr uint16_t kClassicKind = 203;
  static constexpr uint16_t kWildcardKind = 2001;

  explicit CAutoPlayDecider(AutoPlayMode mode, AutoPlayKind kind = AutoPlayKind::Classic)
      : mode_(mode), kind_(kind) {}

  static uint16_t KindId(AutoPlayKind kind);

  // The next step for this view; `now` is game time in seconds (steadily increasing).
  AutoPlayStep Decide(const AutoPlayView& view, double now);

  // The room of kind `kind` a player with `gold` chips may enter, preferring one where
  // the chips are at least 1.5 times the minimum (the last such in list order, as quick
  // start does), else the first whose limits admit the chips; 0 when none. Match rooms
  // (sort above 999) are never chosen.
  static uint16_t ChooseRoom(const std::vector<AutoRoom>& rooms, int64_t gold,
                             uint16_t kind = kClassicKind);

 private:
  AutoPlayStep DecideStart(const AutoPlayView& view, double now);
  AutoPlayStep DecideLobby(const AutoPlayView& view, double now);
  AutoPlayStep DecideTable(const AutoPlayView& view);
  AutoPlayStep DecidePlay(const AutoPlayView& view);
  // The wildcard table's reading choice is open.
  AutoPlayStep DecideReading(const AutoPlayView& view);
  AutoPlayStep TouchInTurn(const AutoPlayView& view, std::string widget, std::string why);

  AutoPlayMode mode_;
  AutoPlayKind kind_;
  AutoScreen lastScreen_ = AutoScreen::Unknown;
  double startTouchedAt_ = -1;
  double roomTouchedAt_ = -1;
  double lobbyBackAt_ = -1;  // the last touch or back key in the lobby
  bool roomListTried_ = false;
  uint32_t turn_ = 0;  // the turn serial the counters below belong to
  int touchesThisTurn_ = 0;
  bool hintedThisTurn_ = false;
  bool playedThisTurn_ = false;
  bool trusteeAskedThisTurn_ = false;
  bool readingPickedThisTurn_ = false;
};
