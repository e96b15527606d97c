// CMyInfoScene: the player-information panel of the lobby ("myinfo.json"): the account
// number, the face, the nickname field, the gender choice, gold and credit, the VIP days
// left, the game record (asked from the login server, main 21 sub 203) and the phone
// binding state (web action "getbindstatus"). "btnsave" sends the nickname, the face and
// the gender (main 21 sub 105); they become the player's only when the server accepts
// them. A nickname that is too long or holds a sensitive word is refused before sending.
//
// A modal layer (black, alpha 165) that sees every touch without swallowing (priority
// -1). The lobby opens it as its child with tag 1001.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/CNotification.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "dialogs/ModalLayer.h"

class CMyInfoScene : public ModalLayer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "myinfo.json";
  static constexpr size_t kMaxNicknameBytes = 18;

  // Null (logged) when the layout cannot be loaded.
  static std::shared_ptr<CMyInfoScene> create();
  CMyInfoScene();
  ~CMyInfoScene() override;

  bool init();
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void Notify(CNotification* notification) override;

  void menuBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuSave(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuGender(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuFace(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void bindPhoneBtnClick(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void UpdateUserScore();
  void UpdateUserWarRecord(int played, int won);
  // "|" means not bound; any other text is the bound phone's state.
  void SetBindStatus(const std::string& text);

  uint16_t getChosenFace() const { return chosenFace_; }
  int getChosenGender() const { return chosenGender_; }
  engine::ui::Widget* getRoot() const { return root_.get(); }

  // The faces the chooser steps through.
  static constexpr uint16_t kFirstFace = 0;
  static constexpr uint16_t kLastFace = 40;

 private:
  std::shared_ptr<engine::ui::Widget> widget(const char* name) const;
  void showFace(uint16_t faceId);
  void showGender(int gender);
  void onFaceAccepted();

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> panel_;  // "panel_myinfo"
  std::shared_ptr<engine::ui::TextField> nickname_;
  uint16_t chosenFace_ = 0;
  int chosenGender_ = 0;
  std::string sentNickname_;  // UTF-8, as last sent
  bool entered_ = false;
};
