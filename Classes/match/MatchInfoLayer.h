// MatchInfoLayer: the information of one match over the lobby ("matchroominfo.json"): its
// name, the players signed up, the first three rewards, the description, the fee options
// of a fee list, and the sign-up and sign-out buttons. Signing up to a scheduled match
// (type 3) goes to the login server; for a match of type 1 the player enters its room
// (the lobby's way in is handed over). The layer refreshes itself on EN_NOTIFY_MATCH_INFO.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/CNotification.h"
#include "dialogs/ModalLayer.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

class MatchInfoLayer : public ModalLayer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "matchroominfo.json";

  static std::shared_ptr<MatchInfoLayer> create();
  static std::shared_ptr<engine::Node> scene();
  MatchInfoLayer();
  ~MatchInfoLayer() override;

  // Entering a match's room from the sign-up of a type 1 match.
  void setEnterRoom(std::function<void(uint16_t serverId)> enter) { enterRoom_ = std::move(enter); }

  void fieldMatchData(uint32_t matchId);
  void upDataMatchInfo();
  // Fills the fee list; returns the number of options.
  int setComboxListData();

  void menuBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuShowMatchInfo(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuComBox(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menubtnComb(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuSignUp(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuSignOut(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void keyBackClicked() override {}  // the back key does nothing here
  void Notify(CNotification* n) override;

  uint32_t matchId() const { return matchId_; }
  engine::ui::Widget* root() const { return root_.get(); }

 private:
  bool init();
  std::shared_ptr<engine::ui::Widget> widget(const char* name) const;
  void showSignUpButtons();
  void setChosenOption(const std::string& title, int tag);

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::function<void(uint16_t)> enterRoom_;
  uint32_t matchId_ = 0;
};
