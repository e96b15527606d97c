// MatchRankLayer: the match over a match room's table ("gamematchlayer.json"). It shows
// the sign-up panel with the first prize and the sign-up counts, the start clock of a
// scheduled match, the own rank, the ranking on request, the stages with the player's
// progress and the tips line of the current stage, the promoted and waiting panels, the
// match-begins banner, and the result with its prizes; it offers signing up again,
// leaving the match and leaving the room. Everything it shows comes from MatchData and the
// match records, refreshed by the match notifications the room handler posts.
//
// Threads: main thread only. The clock and the delayed panels end with the layer.
#pragma once

#include <functional>
#include <memory>

#include "base/CNotification.h"
#include "engine/gfx/Layer.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

struct CMD_GP_MatchRoomInfo;

class MatchRankLayer : public engine::Layer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "gamematchlayer.json";
  static constexpr int kZOrder = 99;
  static constexpr int kFirstStageMarkTag = 30001;
  static constexpr int kClockStart = 20;
  static constexpr float kPanelDelay = 6.0f;

  static std::shared_ptr<MatchRankLayer> create();
  static std::shared_ptr<engine::Node> scene();
  // Adds the layer to a match room's table once (z 99); `onStay` as setOnStay.
  static std::shared_ptr<MatchRankLayer> attachTo(engine::Node* table, std::function<void()> onStay);
  MatchRankLayer();
  ~MatchRankLayer() override;

  // Called when the layer refuses to leave the room (a running match, a sign-up): the
  // table switches its back key on again.
  void setOnStay(std::function<void()> stay) { onStay_ = std::move(stay); }

  void setMatchBaseInfo();
  void updataMatchStatus();
  void InitMatchProgressUI();
  void updateMatchProgressData();
  void ShowBeginClock(bool on);
  void OnClock(float elapsed);
  void setMatchLevel(unsigned level);

  void menuShowRank(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuSignInMatch(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuExitMatch(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuExitRoom(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuTryAgain(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuShere(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  void keyBackClicked() override {}  // the back key does nothing here
  void onExit() override;
  void Notify(CNotification* n) override;

  engine::ui::Widget* root() const { return root_.get(); }
  std::shared_ptr<engine::ui::Widget> widget(const char* name) const;

 private:
  bool init();
  void bindButtons();
  CMD_GP_MatchRoomInfo currentMatch() const;
  int matchType() const;
  bool resultShown() const;
  void showRanking();
  void showTips();
  void showPrize();
  void onStatusNotice();
  void onWaitingForTable(unsigned size);
  void leaveRoom(engine::ui::Widget* pressed);
  void showLater(const char* panel, std::function<void()> then = nullptr);
  void stopAndHide(const char* panel);
  void setRankTexts();

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> rankModel_;
  std::function<void()> onStay_;
  bool progressBuilt_ = false;
  int clock_ = 0;
};
