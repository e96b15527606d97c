/*
 * Drives the start screen from the version check to the lobby or back to an interrupted table.
 * Once the transition ends it asks for the current version; an answer, a timeout or the player's
 * choice in the upgrade dialog leads to CheckUpdateOK, which starts listening for logon events.
 * DoLogin then sends the logon and keeps a retry timer running, and a finished logon passes
 * through the novice check to LoadLobbyScene. Replies arrive through Notify. The steps share
 * versionState_, which blocks logons when an upgrade is required, logonInProgress_, which marks a
 * live attempt, and netConnected_, which tells the retry timer whether to try again.
 */
#include "lobby/CStartScene.h"

#include <cstring>

#include "SceneRouter.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/DeviceBridge.h"
#include "base/SoundSwitches.h"
#include "base/Utils.h"
#include "base/net/CNetProxy.h"
#include "database/CAppStatus.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/EaseAction.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"
#include "lobby/CLoginLayer.h"
#include "lobby/CRegisterLayer.h"
#include "dialogs/CMsgBox.h"
#include "dialogs/CNotificationLayer.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "dialogs/LoadingLayer.h"
#include "lobby/RoomLoginAnswer.h"
#include "lobby/UserSoundConfig.h"
#include "lobby/VersionName.h"
#include "observer/CMsgNetInRoom.h"
#include "observer/CMsgNetInSaloon.h"
#include "protocol/LoginRecvMessages.h"
#include "web/CHTTPRequest.h"
#include "web/WebAction.h"
#include "web/data/CGameConfig.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// Timer keys: a timer is stopped by passing unschedule the same key it was scheduled under.
constexpr const char* kWaitCheckUpdateKey = "WaitCheckUpdate";
constexpr const char* kAutoLoginKey = "AutoLogin";
constexpr const char* kLoginRetryKey = "LoginRetry";

// Logon refusals that switch silently to the device account.
constexpr int kErrorAccountMissing = 7;
constexpr int kErrorAccountTaken = 1062;

// These are handed to AppendRegisterLayer and must stay equal to CRegisterLayer::kModeRegister (0)
// and kModeRecover (1).
constexpr int kRegisterModeNew = 0;
constexpr int kRegisterModeRecover = 1;

// StopListening removes exactly these ids, so an id passed to Listen has to be in this list as
// well, or the message center would keep a pointer to a destroyed scene.
const EN_NOTIFY_ID kListened[] = {
    EN_NOTIFY_LOGON_FINISH,   EN_NOTIFY_LOGON_FAILED,      EN_NOTIFY_NET_BREAK,
    EN_NOTIFY_NET_CONNECTED,  EN_NOTIFY_WEB_CHECK_VERSION, EN_NOTIFY_WEB_NEW_USER,
    EN_NOTIFY_UPGRADE_CHOSEN, EN_NOTIFY_LOGIN_ROOM_OK,     EN_NOTIFY_LOGIN_ROOM_FAILED,
};

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

// Gives null when the notification carries no document; the handlers take that as a failed
// request.
const rapidjson::Value* Answer(CNotification* n) {
  return n->data != nullptr ? static_cast<const engine::JsonDocument*>(n->data) : nullptr;
}

}  // namespace

// The scene is returned even when the layer could not be created; it is then empty.
std::shared_ptr<engine::SceneNode> CStartScene::scene() {
  auto scene = engine::SceneNode::create();
  scene->setName("CStartScene");
  if (auto layer = create()) scene->addChild(layer);
  return scene;
}

std::shared_ptr<CStartScene> CStartScene::create() {
  auto layer = std::make_shared<CStartScene>();
  if (!layer->init()) return nullptr;
  return layer;
}

CStartScene::CStartScene() = default;

// onExit already stops listening; doing it here too covers a layer that is destroyed without
// having left the stage.
CStartScene::~CStartScene() { StopListening(); }

// Builds the screen and fails only when the layout cannot be attached. Missing buttons and check
// boxes are logged, and other missing widgets are skipped, so the screen still comes up with a
// partial layout.
bool CStartScene::init() {
  CAppStatus::App();
  versionState_ = kVersionCurrent;
  logonInProgress_ = false;
  // A starting value: the connect and break notifications update it once CheckUpdateOK has begun
  // listening for them.
  netConnected_ = CNetProxy::getInstance()->IsConncted();
  // The configured address is the fallback; CheckUpdate replaces it when the version answer brings
  // a usable one.
  upgradeAddress_ = CGlobal::getInstance()->GetMainConfig("upgrade_url");

  if (!AttachCenteredLayout(this, kLayoutFile, "CStartScene", group_, root_)) return false;

  panelStart_ = engine::ui::findWidget(root_.get(), "panel_start");
  if (!panelStart_) {
    engine::log("CStartScene: %s has no \"panel_start\"", kLayoutFile);
    // The whole layout becomes the search scope, so the lookups below can still find their
    // widgets.
    panelStart_ = root_;
  }
  const engine::Node* scope = panelStart_.get();
  BindButton("btnstart", true, &CStartScene::menuBeginCallback);
  BindButton("btnlogin", true, &CStartScene::menuLoginCallback);
  BindButton("btnlogin_0", false, &CStartScene::menuLoginCallback);
  BindButton("btnreg", true, &CStartScene::menuRegCallback);
  BindButton("btncallback", true, &CStartScene::menuCallbackPwd);
  BindButton("btnok", true, &CStartScene::menuOK);
  BindButton("btncan", true, &CStartScene::menuCan);
  BindButton("btn_ok", true, &CStartScene::menu_OK);
  BindButton("btnsound", true, &CStartScene::menuSound);
  // "btnlogin_0" shares its handler with "btnlogin" but starts hidden and disabled.
  SetPanelShown(engine::ui::findWidget(scope, "btnlogin_0").get(), false);

  imgHelp_ = engine::ui::findWidget(scope, "imghelp");
  if (imgHelp_) {
    imgHelp_->setTouchEnabled(true);
    // A tap on the help picture itself closes it.
    imgHelp_->addTouchEventListener([this](Widget*, TouchEventType type) {
      if (type == TouchEventType::Ended) SetPanelShown(imgHelp_.get(), false);
    });
    SetPanelShown(imgHelp_.get(), false);
  }
  panelSure_ = engine::ui::findWidget(scope, "panel_sure");
  panelSound_ = engine::ui::findWidget(scope, "panel_sound");
  SetPanelShown(panelSure_.get(), false);
  SetPanelShown(panelSound_.get(), false);
  labCurVer_ = engine::ui::findWidgetAs<engine::ui::Text>(scope, "lab_curver");
  labDown_ = engine::ui::findWidgetAs<engine::ui::Text>(scope, "lab_down");
  SetDownloadText("");

  for (int i = 0; i < kVoicePackCount; ++i) {
    const std::string name = "chk" + std::to_string(i);
    boxes_[i] = engine::ui::findWidgetAs<engine::ui::CheckBox>(scope, name);
    if (!boxes_[i]) {
      engine::log("CStartScene: %s has no check box \"%s\"", kLayoutFile, name.c_str());
      continue;
    }
    // The first box starts selected. The listener is attached afterwards, so this initial choice
    // cannot reach ChkSound.
    boxes_[i]->setSelected(i == 0);
    boxes_[i]->addEventListener(
        [this](engine::ui::CheckBox* box, bool selected) { ChkSound(box, selected); });
  }

  setKeypadEnabled(true);

  if (auto logo = engine::ui::findWidget(scope, "img_logo")) {
    // The layout position is read before the logo is moved, because it is the target of the drop:
    // the logo starts kLogoDrop higher and bounces back to where the layout put it.
    const engine::Vec2 home = logo->getPosition();
    logo->setPosition(home.x, home.y + kLogoDrop);
    logo->runAction(engine::EaseAction::create(engine::Easing::BounceOut,
                                               engine::MoveTo::create(kLogoDropSeconds, home)));
  }
  scheduleUpdate();
  return true;
}

// Connects a button of the start panel to a member function. A missing button is logged and left
// out, so the other bindings still take place. The listener keeps a raw `this`; the button belongs
// to the layout this layer holds.
void CStartScene::BindButton(const char* name, bool zoom,
                             void (CStartScene::*handler)(Widget*, TouchEventType)) {
  auto button = engine::ui::findWidgetAs<engine::ui::Button>(panelStart_.get(), name);
  if (!button) {
    engine::log("CStartScene: %s has no button \"%s\"", kLayoutFile, name);
    return;
  }
  button->setPressedActionEnabled(zoom);
  button->addTouchEventListener(
      [this, handler](Widget* sender, TouchEventType type) { (this->*handler)(sender, type); });
}

// Switches visibility and the enabled state together, so a hidden panel is also disabled. Null is
// accepted, which lets callers pass the result of a failed lookup straight in.
void CStartScene::SetPanelShown(Widget* panel, bool shown) {
  if (panel == nullptr) return;
  panel->setVisible(shown);
  panel->setEnabled(shown);
}

// Overlays and dialogs are attached to the parent, not to this layer, and are later found there by
// tag. Adding and removing must therefore both go through this method, or an overlay would be
// looked for under the wrong node. Without a parent the layer itself serves.
engine::Node* CStartScene::SceneRoot() {
  engine::Node* parent = getParent();
  return parent != nullptr ? parent : this;
}

void CStartScene::Listen(EN_NOTIFY_ID id) { CMessageCenter::getInstance()->AddListenner(id, this); }

void CStartScene::StopListening() {
  CMessageCenter* hub = CMessageCenter::getInstance();
  for (EN_NOTIFY_ID id : kListened) hub->RemoveListenner(id, this);
}

// ---- Start-up and the version check ------------------------------------------------------

void CStartScene::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  // Stays up until CheckUpdate or WaitCheckUpdate takes it down.
  AppendLoadingLayer(SceneRoot(), LoadingLayer::kModeFullPanel);
  versionName_ = getVersionName();
  channelId_ = getChannelId();
  packageName_ = getPackageName();
  if (labCurVer_) labCurVer_->setText(versionName_);

  versionState_ = kVersionCurrent;
  versionAnswered_ = false;
  // Registered before the request goes out, so the answer finds its listener.
  Listen(EN_NOTIFY_WEB_CHECK_VERSION);
  CHTTPRequest::getInstance()->SendHttpRequestGet(
      web_action::kCheckVersion.action,
      FormatWebParameters(web_action::kCheckVersion.format, versionName_.c_str(),
                          channelId_.c_str()),
      EN_NOTIFY_WEB_CHECK_VERSION, false);
  // The answer and this timer race; whichever comes first sets versionAnswered_, and the other
  // then does nothing more.
  scheduleOnce(
      kWaitCheckUpdateKey, [this](float dt) { WaitCheckUpdate(dt); }, kVersionWaitSeconds);
  CGameConfig::getInstance()->requestConfig(versionName_, channelId_);
  LoadUserSoundConfig();
}

// Clearing logonInProgress_ makes a later LoadLobbyScene return at once, and stopping the retry
// timer keeps a scene that has left from logging on again.
void CStartScene::onExit() {
  logonInProgress_ = false;
  unschedule(kLoginRetryKey);
  StopListening();
  engine::Layer::onExit();
}

// No answer in time counts as an up-to-date client: versionState_ is still kVersionCurrent, so
// after the error text the start goes on and logging on is allowed.
void CStartScene::WaitCheckUpdate(float) {
  if (versionAnswered_) return;
  versionAnswered_ = true;
  engine::log("CStartScene: no version answer within %.0f s", kVersionWaitSeconds);
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_WEB_CHECK_VERSION, this);
  RemoveLoadingLayer(SceneRoot());
  MessageBox(Text("SS_CheckUpdateError"));
  CheckUpdateOK();
}

void CStartScene::CheckUpdate(const rapidjson::Value* answer) {
  // An answer after the wait ran out would take down the overlay of the logon that is
  // already going on and start the login a second time.
  if (versionAnswered_) {
    engine::log("CStartScene: late version answer ignored");
    return;
  }
  versionAnswered_ = true;
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_WEB_CHECK_VERSION, this);
  RemoveLoadingLayer(SceneRoot());
  PlaySEffect("EFFECTFILE_BTNCLICK");
  unschedule(kWaitCheckUpdateKey);

  // A failed check does not hold the player back. Null has to be tested first because the next
  // operand dereferences the answer.
  if (answer == nullptr || CHTTPRequest::GetIntFromJsonByKey(*answer, "ErrorCode") != 0) {
    MessageBox(Text("SS_CheckUpdateError"));
    CheckUpdateOK();
    return;
  }
  const std::string remote = CHTTPRequest::GetStringFromJsonByKey(*answer, "Version");
  const std::string address = CHTTPRequest::GetStringFromJsonByKey(*answer, "URL");
  // An empty address is passed over silently and an unusable one is logged; in both cases
  // upgradeAddress_ keeps its earlier value.
  if (IsUsableUpgradeAddress(address)) {
    upgradeAddress_ = address;
  } else if (!address.empty()) {
    engine::log(
        "CStartScene: the upgrade address of the answer is not an http(s) address; "
        "keeping %s",
        upgradeAddress_.c_str());
  }
  versionState_ = ChackVersionName(remote);
  engine::log("CStartScene: installed %s, offered %s: version state %d", versionName_.c_str(),
              remote.c_str(), versionState_);
  // Any state other than current asks the player first; CheckUpdateOK then waits for the choice.
  if (versionState_ == kVersionCurrent) {
    CheckUpdateOK();
  } else {
    ShowUpgradeDialog();
  }
}

// The leading "::" selects the free function. Without it, name lookup would stop at this
// one-argument member and the call would not compile.
int CStartScene::ChackVersionName(const std::string& remote) const {
  return ::ChackVersionName(versionName_, remote);
}

// If the dialog cannot be shown, an optional upgrade is skipped and the start goes on. A required
// one stops here: CheckUpdateOK is not run, and DoLogin answers with the out-of-date text.
void CStartScene::ShowUpgradeDialog() {
  Listen(EN_NOTIFY_UPGRADE_CHOSEN);
  if (!AppendNotificationLayer(SceneRoot(), CNotificationLayer::kKindUpgrade, "")) {
    engine::log("CStartScene: no upgrade dialog could be shown; continuing");
    if (versionState_ != kVersionUpgradeRequired) CheckUpdateOK();
  }
}

// Handles the choice when the package is downloaded by the app. Choice 1 starts the download and
// closes the dialog; with an optional upgrade the start continues beside it, while with a required
// one the scene stays but logging on remains blocked. Another choice ends the program if the
// upgrade is required and otherwise carries on.
void CStartScene::OnUpgradeChooseCallBackNew(int choice) {
  const bool required = versionState_ == kVersionUpgradeRequired;
  if (choice == 1) {
    downloadAPK(upgradeAddress_);
    RemoveNotificationLayer(SceneRoot());
    if (!required) CheckUpdateOK();
    return;
  }
  if (required) {
    engine::log("CStartScene: the upgrade is required and was put off; ending");
    engine::Director::getInstance()->end();
    return;
  }
  RemoveNotificationLayer(SceneRoot());
  CheckUpdateOK();
}

// Handles the choice when the address is opened as a link. A required upgrade ends the program
// whatever was chosen, after the link has been opened for choice 1; an optional one carries on
// either way.
void CStartScene::OnUpgradeChooseCallBack(int choice) {
  if (choice == 1) openURL(upgradeAddress_, 1);
  if (versionState_ == kVersionUpgradeRequired) {
    engine::log("CStartScene: the upgrade is required; ending");
    engine::Director::getInstance()->end();
    return;
  }
  RemoveNotificationLayer(SceneRoot());
  CheckUpdateOK();
}

// The version check can end by timeout, failed answer, matching version or dialog, and these paths
// all meet here. The flag lets the body run once, which matters because StartReceive counts its
// calls and a second run would add to the count.
void CStartScene::CheckUpdateOK() {
  if (checkUpdateDone_) return;
  checkUpdateDone_ = true;
  // Counted starts: the handlers already run when the program wired the client at launch.
  CMsgNetInSaloon::StartReceive();
  CMsgNetInRoom::StartReceive();
  Listen(EN_NOTIFY_LOGON_FINISH);
  Listen(EN_NOTIFY_LOGON_FAILED);
  Listen(EN_NOTIFY_NET_BREAK);
  Listen(EN_NOTIFY_NET_CONNECTED);
  Listen(EN_NOTIFY_LOGIN_ROOM_OK);
  Listen(EN_NOTIFY_LOGIN_ROOM_FAILED);

  CGameConfig* config = CGameConfig::getInstance();
  // Auto login is used up by one start: the flag is cleared as soon as the timer is set, so
  // returning to this screen does not log on again by itself unless the flag is set anew.
  if (config->isAutoLogin()) {
    AppendLoadingLayer(SceneRoot(), LoadingLayer::kModeFullPanel);
    scheduleOnce(
        kAutoLoginKey, [this](float dt) { AutoLogin(dt); }, kAutoLoginDelaySeconds);
    config->setAutoLogin(false);
  }
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  g_MusicState = kMusicBG;
  // Music that is already playing is left alone instead of being started over.
  if (g_EnableMusic && !audio->isBackgroundMusicPlaying()) PlayMusic("MUSICFILE_MUSICBG");
}

// ---- Login ---------------------------------------------------------------------------------

void CStartScene::AutoLogin(float) {
  // The overlay from CheckUpdateOK goes first, since DoLogin puts up its own and the out-of-date
  // path must leave none behind.
  RemoveLoadingLayer(SceneRoot());
  if (versionState_ == kVersionUpgradeRequired) {
    MessageBox(Text("SS_OutOfDateVer"));
    return;
  }
  DoLogin();
}

// Starts a fresh logon attempt. It is refused while an upgrade is required, and a second press
// during a live attempt is ignored, so one attempt has one overlay and one retry timer.
void CStartScene::DoLogin() {
  if (versionState_ == kVersionUpgradeRequired) {
    MessageBox(Text("SS_OutOfDateVer"));
    return;
  }
  if (logonInProgress_) return;
  logonInProgress_ = true;
  // A new attempt by the player gets its own silent try with the device account.
  deviceFallbackUsed_ = false;
  AppendLoadingLayer(SceneRoot(), LoadingLayer::kModeFullPanel);
  CGamePlayer::getInstance()->LogonToPlaza();
  // This timer repeats. It runs until EndLogonAttempt, LoadLobbyScene, onExit or a tick without a
  // connection stops it.
  schedule(
      kLoginRetryKey, [this](float dt) { LoginRetry(dt); }, kLoginRetrySeconds);
}

// Called by the timer while the attempt has not ended. With a connection it sends the logon again;
// without one it gives up, removes the overlay, tells the player and stops the timer, so that the
// start buttons work again.
void CStartScene::LoginRetry(float) {
  if (netConnected_) {
    engine::log("CStartScene: no logon answer yet; logging in again");
    // A broken connection clears this flag. If the connection is back by the next tick, the flag
    // must be set again, or LoadLobbyScene would ignore the logon that follows.
    logonInProgress_ = true;
    CGamePlayer::getInstance()->LogonToPlaza();
    return;
  }
  CAppStatus* app = CAppStatus::App();
  app->SetLoginStage(CAppStatus::kStageNone);
  app->heart_beat(0);
  RemoveLoadingLayer(SceneRoot());
  MessageBox(Text("NetConnectError"));
  logonInProgress_ = false;
  unschedule(kLoginRetryKey);
}

// A logon attempt is over without a lobby: nothing retries it until the player asks.
void CStartScene::EndLogonAttempt() {
  logonInProgress_ = false;
  deviceFallbackUsed_ = false;
  unschedule(kLoginRetryKey);
  RemoveLoadingLayer(SceneRoot());
}

// Decides between a silent switch to the device account and showing the refusal. For example, code
// 7 on the first refusal sets deviceFallbackUsed_ and logs on with the device id; if that is
// refused with 7 or 1062 too, the flag is already set and the attempt ends with a message. A
// notification without data counts as code 0, which is not silent and leads to the unknown-error
// text.
void CStartScene::OnLogonFailed(CNotification* notification) {
  logonInProgress_ = false;
  const auto* error = static_cast<const net_recv::CGpLogonError*>(notification->data);
  const int code = error != nullptr ? error->head.lErrorCode : 0;
  const bool silent = code == kErrorAccountMissing || code == kErrorAccountTaken;
  // The device account gets one silent try per refusal; refused the same way again, the
  // server's text is shown instead of logging on in a loop.
  if (silent && !deviceFallbackUsed_) {
    engine::log("CStartScene: logon refused with %d; logging on with the device account", code);
    deviceFallbackUsed_ = true;
    logonInProgress_ = true;
    CGamePlayer::getInstance()->LogonToPlazaWithDeviceID();
    return;
  }
  EndLogonAttempt();
  std::string text;
  // strnlen stops at the size of the array, so a text that fills it without a terminating zero is
  // not read past its end.
  if (error != nullptr) text.assign(error->szText, strnlen(error->szText, sizeof(error->szText)));
  if (text.empty()) {
    MessageBox(Text("UnknowError"));
  } else {
    // The server's text is passed on unconverted, through the GBK variant of the message call.
    MessageBoxGBK(text, nullptr, true);
  }
}

// Runs after a successful logon. The fallback flag is cleared because the refusals before it no
// longer count. The retry timer is still on at this point; LoadLobbyScene stops it when it moves
// on to the lobby.
void CStartScene::CheckIsNewUser() {
  deviceFallbackUsed_ = false;
  const std::string digest = getMD5(getGetDeviceID());
  if (CheckInWhiteList(digest)) {
    // A listed device skips the novice check; it goes on to the lobby like any other.
    engine::log("CStartScene: device on the white list; no novice check");
    LoadLobbyScene();
    return;
  }
  // Listened for per check; CheckIsNewUserCallback removes the listener when the answer arrives.
  Listen(EN_NOTIFY_WEB_NEW_USER);
  CHTTPRequest* web = CHTTPRequest::getInstance();
  web->SendHttpRequestGet(
      web_action::kIsValidGuideUser.action,
      FormatWebParameters(web_action::kIsValidGuideUser.format,
                          static_cast<int>(CGamePlayer::getInstance()->CurrentUserID()),
                          web->GetSessionValue().c_str()),
      EN_NOTIFY_WEB_NEW_USER, false);
}

// The setting is compared as a whole, so it names a single digest. The test for empty makes an
// unset entry match no device.
bool CStartScene::CheckInWhiteList(const std::string& deviceDigest) const {
  const std::string listed = CGlobal::getInstance()->GetMainConfig("device_whitelist_md5");
  return !listed.empty() && deviceDigest == listed;
}

// Leads to the lobby whatever the answer says. The guide state is set only when scores are shown
// and the server reports error code 0; a failed or missing answer merely leaves it unchanged.
void CStartScene::CheckIsNewUserCallback(const rapidjson::Value* answer) {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_WEB_NEW_USER, this);
  CGameConfig* config = CGameConfig::getInstance();
  if (answer != nullptr && config->isShowScore() &&
      CHTTPRequest::GetIntFromJsonByKey(*answer, "ErrorCode") == 0) {
    config->setGuideState(1);
  }
  LoadLobbyScene();
}

// Ends a logon in one of two places. Without a live attempt, for instance after the connection
// broke during the novice check, it does nothing. A non-zero rejoin room sends a room login
// instead of opening the lobby, and the attempt stays open with overlay and timer until
// OnLoginRoomOk or OnLoginRoomFailed hears the result.
void CStartScene::LoadLobbyScene() {
  if (!logonInProgress_) return;
  const uint16_t rejoin = CAppStatus::App()->GetRejoinServer();
  if (rejoin != 0) {
    engine::log("CStartScene: an unfinished hand in room %u; rejoining it", rejoin);
    CGameConfig::getInstance()->setGuideMode(false);
    CLandlordGame::Game()->LoginRoom(rejoin);
    return;
  }
  logonInProgress_ = false;
  unschedule(kLoginRetryKey);
  RemoveLoadingLayer(SceneRoot());
  // A copy is converted to UTF-8 for the log; the player's stored nickname keeps its GBK bytes.
  std::string nickname = CGamePlayer::getInstance()->m_szNickName;
  GBKToUTF8(nickname);
  engine::log("nickname:%s", nickname.c_str());
  engine::log(" -- start turn to lobby--");
  SceneRouter::ShowLobby();
}

// Room id 0 is ignored. AcceptRoomLoginAnswer gives the game kind whose table is to be shown; kind
// 0 is handled like a refused room login, so the overlay goes and the player is told.
void CStartScene::OnLoginRoomOk(unsigned int serverId) {
  if (serverId == 0) return;
  const uint16_t kind = AcceptRoomLoginAnswer(static_cast<uint16_t>(serverId));
  if (kind == 0) {
    OnLoginRoomFailed();
    return;
  }
  engine::log("CStartScene: back to the table of room %u (kind %u)", serverId,
              CLandlordGame::Game()->m_wCurKindID);
  SceneRouter::ShowTable(kind);
}

// The room could not be joined: the player is told and the start buttons work again.
void CStartScene::OnLoginRoomFailed() {
  EndLogonAttempt();
  MessageBox(Text("LoginRoom"));
}

// ---- Notifications, buttons and the back key -----------------------------------------------

void CStartScene::Notify(CNotification* notification) {
  if (notification == nullptr) return;
  // The id decides how the payload is read: web answers carry a JSON document in `data`, a logon
  // refusal carries a CGpLogonError there, and the upgrade choice and the room id travel as plain
  // numbers in `size`.
  switch (notification->id) {
    case EN_NOTIFY_WEB_CHECK_VERSION:
      CheckUpdate(Answer(notification));
      break;
    case EN_NOTIFY_UPGRADE_CHOSEN: {
      const int choice = static_cast<int>(notification->size);
      const int way = CGameConfig::getInstance()->getUpgradeWay();
      // Way 1 opens the address as a link, and anything else downloads; an unknown value is logged
      // and treated as 0.
      if (way == 1) {
        OnUpgradeChooseCallBack(choice);
      } else {
        if (way != 0) engine::log("CStartScene: unknown upgrade way %d; using 0", way);
        OnUpgradeChooseCallBackNew(choice);
      }
      break;
    }
    case EN_NOTIFY_LOGON_FINISH:
      CheckIsNewUser();
      break;
    case EN_NOTIFY_LOGON_FAILED:
      OnLogonFailed(notification);
      break;
    case EN_NOTIFY_NET_BREAK:
      // The retry timer is left running on purpose of the next tick: it logs on again if the
      // connection has returned, and otherwise reports the error and stops.
      netConnected_ = false;
      logonInProgress_ = false;
      break;
    case EN_NOTIFY_NET_CONNECTED:
      netConnected_ = true;
      break;
    case EN_NOTIFY_WEB_NEW_USER:
      CheckIsNewUserCallback(Answer(notification));
      break;
    case EN_NOTIFY_LOGIN_ROOM_OK:
      OnLoginRoomOk(notification->size);
      break;
    case EN_NOTIFY_LOGIN_ROOM_FAILED:
      OnLoginRoomFailed();
      break;
    default:
      break;
  }
}

// Guest start. The guest marker is saved before LoadUserInfoFromFile, so the stored login kind is
// already the guest one when the user data is loaded for DoLogin.
void CStartScene::menuBeginCallback(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  saveDataByKeyValue(CGamePlayer::kKeyLoginKind, CGamePlayer::kGuestMarker);
  CGamePlayer::getInstance()->LoadUserInfoFromFile();
  DoLogin();
}

void CStartScene::menuLoginCallback(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // A login dialog that is already open is kept, so quick presses do not stack a second one under
  // the same tag.
  if (SceneRoot()->getChildByTag(dialog::kTagLoginLayer)) return;
  AppendLoginLayer(SceneRoot());
}

void CStartScene::menuRegCallback(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  AppendRegisterLayer(SceneRoot(), kRegisterModeNew);
}

void CStartScene::menuCallbackPwd(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // Opens the same dialog as the register button; the mode alone makes it reset a password.
  AppendRegisterLayer(SceneRoot(), kRegisterModeRecover);
}

// exitBox_ is a weak reference, so it does not keep the box alive. A box that still exists but has
// no parent is off the screen and counts as not shown.
std::shared_ptr<CMsgBox> CStartScene::GetExitQuestion() const {
  auto box = exitBox_.lock();
  return box && box->getParent() != nullptr ? box : nullptr;
}

// One press undoes one step: an open dialog is closed first, then a shown exit question is taken
// away, and only with neither present is the question asked. With the register dialog open, the
// first press closes it, the second asks about leaving and the third withdraws the question.
void CStartScene::keyBackClicked() {
  engine::Node* root = SceneRoot();
  for (int tag : {dialog::kTagLoginLayer, dialog::kTagBindPhoneLayer, dialog::kTagRegisterLayer}) {
    if (root->getChildByTag(tag)) {
      // The login dialog goes without clean-up, like its own back button.
      root->removeChildByTag(tag, tag != dialog::kTagLoginLayer);
      return;
    }
  }
  // Leaving the game is asked first: the back key sits where a thumb rests. The same key
  // again answers "no".
  if (auto shown = GetExitQuestion()) {
    shown->getParent()->removeChild(shown.get(), true);
    exitBox_.reset();
    return;
  }
  // The callback holds the scene weakly, so an open box does not keep the scene alive, and an
  // answer after the scene is gone has no effect.
  std::weak_ptr<CStartScene> weak = std::static_pointer_cast<CStartScene>(shared_from_this());
  auto box = CMsgBox::ShowMsg(Text("ML_SystemTips"), Text("SS_ExitConfirm"), EN_MSG_BOX_OK_CANCEL,
                              [weak](CMsgBox& answered) {
                                // Result 0 is the one that leaves the game; other results just let
                                // the box go.
                                if (answered.getResult() != 0) return;
                                auto scene = weak.lock();
                                if (!scene) return;
                                engine::log("CStartScene: the player chose to leave; ending");
                                // Turned off first, so a further back press cannot raise the
                                // question again while the program is ending.
                                scene->setKeypadEnabled(false);
                                engine::Director::getInstance()->end();
                              });
  if (!box) engine::log("CStartScene: the exit question could not be shown");
  // When no box could be made this stays empty, and the next back press tries to ask again.
  exitBox_ = box;
}
