// CStartScene: the first scene of the client, and the one logging out returns to. It
// checks the installed version with the web service and offers the upgrade, asks for the
// remote configuration, logs the player in with the device account (the start button and
// the automatic login once per run) or opens the account login dialog, and then opens the
// lobby, or goes straight back to the table of an unfinished hand. It also offers the
// voice packs, downloaded and unpacked by CVoicePackDownload.
//
// Threads: main thread only. The voice-pack download runs on its own worker, but its
// completion and its progress reach the scene on the main thread (the progress is read
// each frame from the downloader; the completion holds only a weak reference, so a pack
// that finishes after the scene is gone touches nothing of it).
#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "base/CNotification.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

class CMsgBox;

class CStartScene : public engine::Layer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "start.json";
  static constexpr float kVersionWaitSeconds = 20.0f;
  static constexpr float kAutoLoginDelaySeconds = 1.0f;
  static constexpr float kLoginRetrySeconds = 15.0f;
  static constexpr float kLogoDrop = 80.0f;
  static constexpr float kLogoDropSeconds = 0.5f;
  static constexpr int kVoicePackCount = 3;  // box 0 is the built-in voice

  // A new scene holding one start layer.
  static std::shared_ptr<engine::SceneNode> scene();
  // Null (logged) when "start.json" cannot be loaded.
  static std::shared_ptr<CStartScene> create();
  CStartScene();
  ~CStartScene() override;

  bool init();
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void keyBackClicked() override;
  void Notify(CNotification* notification) override;
  // Per frame: the download progress text while a voice pack downloads.
  void update(float dt) override;

  // ---- Version check --------------------------------------------------------------------
  // The answer of "CheckVersion" (null: not JSON). Ignored once the wait has timed out.
  void CheckUpdate(const rapidjson::Value* answer);
  // The way into login; runs once per scene.
  void CheckUpdateOK();
  void WaitCheckUpdate(float dt);
  // The installed version against `remote` (see ChackVersionName in VersionName.h).
  int ChackVersionName(const std::string& remote) const;
  // The player's answer to the upgrade dialog (0 later, 1 now), by the upgrade way.
  void OnUpgradeChooseCallBack(int choice);     // way 1: the browser
  void OnUpgradeChooseCallBackNew(int choice);  // way 0: the device host's download

  // ---- Login ----------------------------------------------------------------------------
  void DoLogin();
  void AutoLogin(float dt);
  void LoginRetry(float dt);
  void CheckIsNewUser();
  void CheckIsNewUserCallback(const rapidjson::Value* answer);
  bool CheckInWhiteList(const std::string& deviceDigest) const;
  void LoadLobbyScene();

  // ---- Buttons ------------------------------------------------------------------------
  void menuBeginCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuLoginCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuRegCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuCallbackPwd(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuOK(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuCan(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menu_OK(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuSound(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void ChkSound(engine::ui::CheckBox* box, bool selected);

  // ---- State, for the table scenes' return and for tests ---------------------------------
  int GetVersionState() const { return versionState_; }
  bool IsLogonInProgress() const { return logonInProgress_; }
  bool IsNetConnected() const { return netConnected_; }
  bool IsDownloadRunning() const { return downloadRunning_; }
  const std::string& GetUpgradeAddress() const { return upgradeAddress_; }
  const std::string& GetDownloadAddress() const { return downloadAddress_; }
  // The "leave the game?" question the back key asks, while it is shown.
  std::shared_ptr<CMsgBox> GetExitQuestion() const;
  engine::ui::Widget* GetRoot() const { return root_.get(); }

 private:
  void Listen(EN_NOTIFY_ID id);
  void StopListening();
  engine::Node* SceneRoot();
  void BindButton(const char* name, bool zoom,
                  void (CStartScene::*handler)(engine::ui::Widget*, engine::ui::TouchEventType));
  void SetPanelShown(engine::ui::Widget* panel, bool shown);
  void ShowUpgradeDialog();
  void EndLogonAttempt();
  void OnLogonFailed(CNotification* notification);
  void OnLoginRoomOk(unsigned int serverId);
  void OnLoginRoomFailed();
  void SetDownloadText(const std::string& text);
  // Makes `pack` the voice the sound files come from (0: the built-in one).
  static void UseVoicePack(int pack);
  std::string createDownloadedDir();

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> panelStart_;
  std::shared_ptr<engine::ui::Widget> panelSure_;
  std::shared_ptr<engine::ui::Widget> panelSound_;
  std::shared_ptr<engine::ui::Widget> imgHelp_;
  std::shared_ptr<engine::ui::Text> labCurVer_;
  std::shared_ptr<engine::ui::Text> labDown_;
  std::shared_ptr<engine::ui::CheckBox> boxes_[kVoicePackCount];
  std::weak_ptr<CMsgBox> exitBox_;  // the "leave the game?" question while it is shown

  std::string versionName_;
  std::string channelId_;
  std::string packageName_;
  std::string upgradeAddress_;
  std::string downloadDir_;
  std::string downloadFile_;
  std::string downloadAddress_;
  int chosenPack_ = 0;
  bool downloadRunning_ = false;

  int versionState_ = 0;
  bool versionAnswered_ = false;  // the answer came, or the wait ran out
  bool checkUpdateDone_ = false;
  bool logonInProgress_ = false;
  bool netConnected_ = false;
  bool deviceFallbackUsed_ = false;
};
