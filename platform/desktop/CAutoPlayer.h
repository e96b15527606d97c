// The desktop autoplay: the local seat plays by itself, through the scenes, the way a
// player would. Each frame it looks at the running scene (CScreenProbe) and the table
// model, lets CAutoPlayDecider choose the next touch, and carries it out with the UI test
// driver, so every touch goes through the real touch dispatch of the scenes. It logs in
// from the start scene, enters a room of the wanted kind (classic or wildcard) from the
// lobby and plays hands (hints and plays, or trustee; at the wildcard table the first
// reading when a play reads several ways) until the wanted number has ended.
//
// It counts hands on EN_NOTIFY_GAME_END and prints one progress line per hand
// ("ddz: classic hand 1 of 3: landlord chair 2, result +120"). With a screenshot folder it
// saves each hand's deal (once the hand view holds the dealt cards; the first decision of
// a hand waits for that, as a player looks at the cards first), at the wildcard table the
// reveal of the wildcard rank (once the reel has stopped on it), and each hand's result
// (once the result panel shows). A scene that runs without its layout (a stand-in for a
// scene not built yet) stops it with State::Placeholder; a way that no touch can open
// (logons refused again and again, no classic room that admits the chips) with
// State::Failed.
//
// Threads: main thread only (hub deliveries and the frame hook).
#pragma once

#include <functional>
#include <string>

#include "CAutoPlayDecider.h"
#include "CScreenProbe.h"
#include "base/CNotification.h"

class CScreenshotSaver;

class CAutoPlayer : public CNotifyMonitor {
 public:
  enum class State { Running, Done, Failed, Placeholder };

  // Game seconds between two looks at the screen, and the pause after a touch, so the
  // scene answers (and a person watching sees it) before the next one.
  static constexpr double kLookInterval = 0.25;
  static constexpr double kPauseAfterTouch = 0.6;
  // A scene without its layout this long is a stand-in.
  static constexpr double kPlaceholderSeconds = 3.0;
  // The deal picture waits for the dealt cards at most this long after the deal.
  static constexpr double kDealPictureLatest = 3.0;
  // The result picture follows the result panel by this much, or comes this long after
  // the end of the hand at the latest.
  static constexpr double kResultPictureDelay = 0.4;
  static constexpr double kResultPictureLatest = 4.0;
  // The reveal picture comes once the reel has run this share of its way (the real rank
  // then sits in the reel's window), or this long after the game start at the latest.
  static constexpr double kRevealReelShare = 0.99;
  static constexpr double kRevealPictureLatest = 4.0;
  // Refused logons before the player gives up.
  static constexpr int kMaxLogonRefusals = 3;

  using LineSink = std::function<void(const std::string& line)>;

  // `shots` may be null or disabled (no pictures); it must outlive the player.
  CAutoPlayer(int hands, AutoPlayMode mode, AutoPlayKind kind, CScreenshotSaver* shots,
              LineSink progress);
  ~CAutoPlayer() override;
  CAutoPlayer(const CAutoPlayer&) = delete;
  CAutoPlayer& operator=(const CAutoPlayer&) = delete;

  // One frame with `dt` seconds of game time, after the frame was drawn.
  void Update(float dt);
  void Notify(CNotification* notification) override;

  State GetState() const { return state_; }
  const std::string& StopReason() const { return stopReason_; }
  int HandsPlayed() const { return handsPlayed_; }
  // Where the player is, for a time-out message ("at the table, hand 2 of 3").
  std::string Describe() const;

 private:
  AutoPlayView BuildView(const ScreenInfo& info) const;
  bool Execute(const AutoPlayStep& step, const ScreenInfo& info);
  void WatchPictures(const ScreenInfo& info, float dt);
  void TakeDealPicture();
  void WatchReveal(const ScreenInfo& info);
  void OnHandEnd();
  void Stop(State state, const std::string& reason);

  int hands_;
  AutoPlayKind kind_;
  CAutoPlayDecider decider_;
  CScreenshotSaver* shots_;
  LineSink progress_;
  State state_ = State::Running;
  std::string stopReason_;

  double now_ = 0;
  double nextLook_ = 0;
  AutoScreen screen_ = AutoScreen::Unknown;
  double screenSince_ = 0;
  uint32_t turnSerial_ = 0;
  bool ownTrustee_ = false;
  int logonRefusals_ = 0;

  int handsPlayed_ = 0;
  int wins_ = 0;
  bool dealPicturePending_ = false;
  double dealSince_ = 0;
  bool resultPicturePending_ = false;
  double resultSince_ = 0;
  double resultPanelSince_ = -1;
  bool revealPicturePending_ = false;
  double revealSince_ = 0;
  const void* revealLayer_ = nullptr;  // the reveal layer being watched
  bool revealReelSeen_ = false;
  float revealReelStartY_ = 0;
};
