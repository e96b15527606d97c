// CLobbyScene: the hub between games. It shows the player (face, nickname, chips, credit),
// the three entries (wildcard rooms, classic rooms, matches), the room lists as pages of
// four room buttons, quick start, the scrolling broadcast line fed by the system-message
// queue, the horn sender, the credit ranking and the exit box. Picking a room asks the
// login server to route the connection to the room's server; the room's answer replaces
// the lobby by the classic or the wildcard table scene.
//
// Entry modes of scene(mode): 0 the main panel, 1 the classic rooms, 2 the matches, 3 the
// wildcard rooms. The settings and the player information open their dialogs; the screens
// of the shop, exchange, activity and share side open the shared "not available" notice
// under their tag (dialogs/DialogAttach.h).
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/CNotification.h"
#include "engine/gfx/Geometry.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "dialogs/CLobbyBroadcast.h"
#include "lobby/CLobbyRoomList.h"
#include "match/LobbyMatchPanel.h"

class CLobbyScene : public engine::Layer, public CNotifyMonitor {
 public:
  enum Mode { kModeMain = 0, kModeClassic = 1, kModeMatch = 2, kModeWildcard = 3 };
  // Children the lobby itself opens (besides the shared dialogs).
  static constexpr int kTagTaskScene = 1000;
  static constexpr int kTagMyInfoScene = 1001;
  static constexpr int kTagActivityScene = 1002;
  static constexpr int kTagShopScene = 1003;
  static constexpr int kTagExchangeScene = 1004;
  static constexpr int kTagMatchInfo = 1006;
  static constexpr int kTagServicesScene = 1007;

  // A new scene holding one lobby layer whose entry mode is `mode`.
  static std::shared_ptr<engine::SceneNode> scene(int mode);
  // The lobby a player comes back to from a table: the room list of the kind of the room
  // just left (the current kind), the classic list when that kind has none.
  static int ModeAfterLeavingRoom();
  static std::shared_ptr<engine::SceneNode> sceneAfterLeavingRoom();

  explicit CLobbyScene(int mode);
  ~CLobbyScene() override;

  bool init();
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void keyBackClicked() override;
  void Notify(CNotification* notification) override;

  // Handlers of the layout's buttons (touch events of their widgets).
  void menuBeginCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void roomListBtnClick(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void backNormalPanelClick(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuCallbackGoto2(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  // Opens the task screen over the lobby (tag kTagTaskScene), once.
  void menuCallbackTask(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void showExitMessageBox();
  void menuCallbackExitLayerExit(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuCallbackExitLayerClose(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuCallbackExitLayerSendClose(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void OnUserClickPanel(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void OnUserChat(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  // Clears the guide mode, makes the room's kind current and asks the login server to
  // route the connection to the room's server.
  void DoEnterRoom(const tagGameServer& room);

  // For tests and the screens opened from here.
  int getMode() const { return mode_; }
  const CLobbyRoomList& getRoomList() const { return rooms_; }
  engine::ui::Widget* getRoot() const { return root_.get(); }
  // The widget of this name in the lobby's layout, or null.
  std::shared_ptr<engine::ui::Widget> widget(const std::string& name) const;

 private:
  void Listen();
  void Unlisten();
  template <class T>
  std::shared_ptr<T> find(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(widget(name));
  }
  using Handler = void (CLobbyScene::*)(engine::ui::Widget*, engine::ui::TouchEventType);
  void bind(const std::string& name, Handler handler, bool zoom = false);
  // A button whose screen is not in this client: it plays the click and shows a toast.
  void bindNotOpen(const std::string& name);
  // A button that plays the click and runs `open`.
  void bindDialog(const std::string& name, std::function<void()> open);
  // A button of a screen this client does not have: the "not available" notice under `tag`.
  void bindUnavailable(const std::string& name, const char* screen, int tag);
  // The player information under tag 1001, unless it or a notice (tag 23) is up.
  void openMyInfo();

  void showMainPanel(bool animate);
  void showRoomListPanel(int mode);
  void showMatchPanel();
  void slideEntryButtons();
  void slideBottomButtons();
  void updatePageIndicator();
  void refreshUserInfo();
  void showChips();
  void showCredit();
  void showExitBox(bool visible);
  void showHornSender(bool visible);
  void sendLobbyRequests();
  void onRoomLoginAnswer(unsigned int serverId);
  void onRoomLoginFailed();
  void onFirstLoginAnswer(const CNotification& notification);
  // A new player on the first logon is taken to the guide table a moment after the
  // lobby appeared (once the first-logon answer confirmed the guide).
  void takeToGuideTable();
  uint16_t guideTableKind() const;
  void onLoginBonus(unsigned int stage);
  void onTaskTips();
  void onRebateInfo(const CNotification& notification);
  void onCreditInfo(const CNotification& notification);
  void fillExchangeRankList(const CNotification& notification);
  void showEmptyRanking();
  void bankruptcyCheck();
  void leaveToStartScene();
  void releaseRoomButton();
  // Takes down the overlay that covers the lobby until its first filling.
  void removeFillingOverlay();

  int mode_;
  CLobbyRoomList rooms_;
  std::unique_ptr<LobbyMatchPanel> matches_;
  CLobbyBroadcast broadcast_;
  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;           // "panel_lobby"
  std::shared_ptr<engine::ui::Widget> roomPageModel_;  // a pristine first page of a room list
  std::shared_ptr<engine::ui::Widget> pointModel_;     // a pristine page-indicator item
  std::shared_ptr<engine::ui::PageView> shownPages_;   // the room list being shown
  engine::ui::Widget* pressedRoom_ = nullptr;          // the room button waiting for an answer
  std::weak_ptr<engine::Node> fillingOverlay_;         // the loading overlay until filled
  std::vector<engine::Vec2> entryPositions_;           // layout positions of item1..item3
  std::vector<engine::Vec2> bottomPositions_;          // layout positions of the bottom row
  engine::Vec2 rankListHome_;                          // the ranking list above its window
  int vipSeconds_ = -1;
  int64_t chipsBeforeBonus_ = 0;
  bool entered_ = false;
  bool leaving_ = false;
};
