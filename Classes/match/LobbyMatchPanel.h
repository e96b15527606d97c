// LobbyMatchPanel: the lobby's match panel ("panel_match" of the lobby layout): three tabs
// by match type, each with its list of the matches the login server announced, a row per
// match from the item model "panel_cell" (icon, name, fee, conditions and start time), and
// the match information layer a row's "btnJoin" opens. It also answers the lobby's three
// match notifications: a new match list, the match-come (enter the room when the start is
// near) and the sign-ups (schedule the entry into the next scheduled match).
//
// The lobby owns the panel (its "btn_back" is the lobby's) and gives it the scene node (for
// timers and the information layer) and its way into a room.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/gfx/Node.h"
#include "engine/ui/Widget.h"

class CNotification;

class LobbyMatchPanel {
 public:
  static constexpr int kTagInfoLayer = 1006;
  static constexpr int kTypeNormal = 1;
  static constexpr int kTypePhysical = 2;
  static constexpr int kTypeScheduled = 3;

  struct Hooks {
    // Enters the room with the server id; false when the lobby lists no such room.
    std::function<bool(uint16_t serverId)> enterRoom;
  };

  LobbyMatchPanel(engine::Node& scene, engine::ui::Widget* lobbyRoot, Hooks hooks);

  // Opens the panel: the match look of the top bar, the tabs bound, the first tab's list
  // after 0.1 s.
  void showMatchRoomListPanel();
  // Fills the list of one match type.
  void showMatchTypePanel(unsigned type);
  // Back on the main panel: the first tab's pictures again.
  void resetTabs();
  void menuMatchTap(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void MatchRoomBtnClick(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  // The scheduled entry into the signed-up scheduled match that begins first.
  void updateMatchStatus(float elapsed);

  // EN_NOTIFY_MATCH_LIST, EN_NOTIFY_MATCH_COME, EN_NOTIFY_MATCH_SIGNUP.
  void Notify(const CNotification& n);

 private:
  std::shared_ptr<engine::ui::Widget> widget(const char* name) const;
  void setTabPictures(int tag);
  void fillRow(engine::ui::Widget& row, uint32_t matchId);
  void enterRoomOrSayNotOpen(uint16_t serverId);
  // The signed-up scheduled match with the fewest seconds to its start; false when none.
  bool nextScheduledMatch(uint32_t& matchId, uint32_t& seconds) const;
  void onMatchCome(unsigned seconds);
  void onSignUps();

  engine::Node& scene_;
  engine::ui::Widget* root_;
  std::shared_ptr<engine::ui::Widget> panel_;
  std::shared_ptr<engine::ui::Widget> cellModel_;
  Hooks hooks_;
};
