// The headless player: it takes the part of the start scene, the lobby and the table
// scenes without drawing anything. It logs in, enters a room through the gateway, sits,
// plays the given number of hands (its own decisions come from CBotStrategy, or the server
// plays in trustee), reports one line per settled hand and a summary, then stands up.
// The summary also gives the longest wait for the server: the time from a message this
// client sent to the next message it received. A server that falls silent (no keep-alive
// for the stall time, counted from the connection's start) has its connection closed as the
// table scenes do; the session's watchdog logs in again and the player goes back.
//
// It listens to the notifications the scenes would, reads the table model after each of
// them and answers with the messages the table scenes send. Turn decisions wait for the
// next Update(), so the model is complete when they are taken.
//
// Threads: main thread only (notifications and the director's frames).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "CBotRewardCollector.h"
#include "base/CNotification.h"

struct tagUserData;

struct BotSettings {
  std::string account;  // empty: remembered account or new guest account
  std::string password;
  uint16_t room = 0;    // server id; 0: the first ordinary room of `kind`
  uint16_t kind = 203;
  int hands = 3;
  bool trustee = false;
  // A match to take part in (its id; `room` is its room): the player signs up on entering
  // the room, plays every hand the match seats it at and ends with the prize notice.
  uint32_t match = 0;
  // A connection the server stays silent on this long (no keep-alive since it was made or
  // since the last one) is closed; the session's watchdog then logs in again.
  double stallSeconds = 40;
  // After its hands: take the fulfilled tasks' rewards and spin the wheel (CBotRewardCollector).
  bool collect = false;
};

class CBotController : public CNotifyMonitor {
 public:
  enum class State { Running, Done, Failed };
  // Exit codes of the program.
  static constexpr int kExitDone = 0;
  static constexpr int kExitLogonRefused = 1;
  static constexpr int kExitFailed = 2;
  // How long a settled hand waits for the own score change before it is reported anyway.
  static constexpr float kScoreWaitSeconds = 3.0f;
  // How long the stand-up at the end waits for the server's answer.
  static constexpr float kLeaveWaitSeconds = 2.0f;

  using LineSink = std::function<void(const std::string& line)>;

  // Starts the login-server and room handlers and listens to the hub.
  CBotController(const BotSettings& settings, LineSink results);
  ~CBotController() override;
  CBotController(const CBotController&) = delete;
  CBotController& operator=(const CBotController&) = delete;

  // Sends the logon.
  void Start();
  // One frame: a pending turn decision, a hand waiting for its score, the leave.
  void Update(float dt);
  void Notify(CNotification* notification) override;

  State GetState() const { return state_; }
  int ExitCode() const { return exitCode_; }
  const std::string& FailureReason() const { return failure_; }
  // What the player is waiting for, for a time-out message.
  std::string Describe() const;
  int HandsReported() const { return handsReported_; }
  // Connections closed because the server fell silent.
  int StallsNoticed() const { return stalls_; }
  // The longest wait so far from a sent message to the next received one.
  long long MaxWaitMs() const { return maxWaitMs_; }

 private:
  enum class Phase { LoggingOn, EnteringRoom, Seating, Playing, Collecting, Leaving, Finished };

  void NoteSent();
  void NoteReceived();
  void OnLogonFailed(CNotification* notification);
  void OnConnectRoom(uint16_t rejoinServer);
  void OnLoginRoomOk(uint16_t serverId);
  void OnRawMessage(const class CNetMsg* msg);
  void OnOwnStatus(const tagUserData& me, EN_NOTIFY_ID id);
  void OnTableEvent(EN_NOTIFY_ID id);
  void OnTrustee();
  void OnHandEnd();
  void ReportHand();
  void StandUp();
  void Finish();
  void Fail(int exitCode, const std::string& reason);
  void WatchTheServer();

  // Turn decisions, sent with the messages of the current room's game.
  void ActOnTurn();
  void AnswerCall(bool grabbing);
  void Play();
  void SendTrustee(bool on);
  void SendPass();

  bool Wildcard() const { return kind_ == 2001; }
  bool OwnChair(uint16_t& chair) const;
  bool HandsWanted() const;

  BotSettings settings_;
  std::unique_ptr<CBotRewardCollector> collector_;
  LineSink results_;
  Phase phase_ = Phase::LoggingOn;
  State state_ = State::Running;
  int exitCode_ = kExitDone;
  std::string failure_;
  bool deviceLogonTried_ = false;
  bool gameHandlerStarted_ = false;

  uint16_t serverId_ = 0;
  uint16_t kind_ = 0;
  bool decisionDue_ = false;
  uint16_t turnOwner_ = 0xFFFF;  // the chair whose cards are on the table

  bool resultPending_ = false;
  float resultWait_ = 0;
  int32_t pendingScore_ = 0;
  uint16_t pendingChair_ = 0;
  uint16_t pendingLandlord_ = 0;
  int handsReported_ = 0;
  bool matchJoined_ = false;
  int wins_ = 0;
  int losses_ = 0;
  float leaveWait_ = 0;

  bool awaitingAnswer_ = false;
  std::chrono::steady_clock::time_point sentAt_{};
  long long maxWaitMs_ = 0;
  int stalls_ = 0;
};
