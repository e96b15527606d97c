/*
 * Builds the lobby in two stages, then steers the player into a room. The constructor registers
 * for notifications; init attaches the layout and keeps copies of the pages, items and positions
 * that later steps rebuild from; onEnterTransitionDidFinish fills the panels, binds further
 * buttons and sends the requests. The panel methods switch between main, match and room-list
 * panels and record the choice in mode_. The room list, quick start and the match hook meet in
 * DoEnterRoom, which only asks for a login; onRoomLoginAnswer then opens the table or falls back
 * to onRoomLoginFailed. Meanwhile the loading overlay, pressedRoom_ and leaving_ hold back further
 * input.
 */
#include "lobby/CLobbyScene.h"

#include <cstdlib>
#include <string>

#include "SceneRouter.h"
#include "base/CCrashReporter.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/DebugLog.h"
#include "base/DeviceBridge.h"
#include "base/SafeFormat.h"
#include "base/SoundSwitches.h"
#include "dialogs/CNotificationLayer.h"
#include "dialogs/CUnavailableLayer.h"
#include "dialogs/DialogAttach.h"
#include "lobby/CMyInfoScene.h"
#include "lobby/SettingLayer.h"
#include "base/Utils.h"
#include "database/CAppStatus.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/CSystemMsgManager.h"
#include "database/CTaskData.h"
#include "engine/core/Audio.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/gfx/actions/ArmatureAnimation.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/EaseAction.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetLookup.h"
#include "lobby/CLobbyRoomPages.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "dialogs/ReliefOffer.h"
#include "dialogs/LoadingLayer.h"
#include "lobby/LobbySceneSupport.h"
#include "lobby/RoomLoginAnswer.h"
#include "observer/CMsgNetInDDZ.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/SendMessages.h"
#include "web/CHTTPRequest.h"
#include "web/PercentEncoding.h"
#include "web/WebAction.h"
#include "web/data/CGameConfig.h"

using engine::ui::Button;
using engine::ui::TouchEventType;
using engine::ui::Widget;

using engine::ui::Button;
using engine::ui::TouchEventType;
using engine::ui::Widget;
using namespace lobby_support;

namespace {

constexpr float kPressedScale = 1.1f;

// The seven feature buttons that rise into the bottom bar, in their order.
const char* const kBottomButtons[] = {"btnsetting",    "btn_shop", "btn_pubnotice", "btn_task",
                                      "btn_exchanges", "btnbags",  "btnservices"};
// Added to the y of the layout position to get the resting place, so the layout keeps these
// buttons 68 units lower than they end up.
constexpr float kBottomRise = 68.0f;
constexpr float kEntrySlide = 300.0f;

// Listen and Unlisten both walk this table, so an id added here is registered and removed in step.
const EN_NOTIFY_ID kListened[] = {
    EN_NOTIFY_USER_WEALTH_CHANGED, EN_NOTIFY_TASK_TIPS,         EN_NOTIFY_MISSION_LIST,
    EN_NOTIFY_MISSION_REWARD,      EN_NOTIFY_PRIVILEGE_INFO,    EN_NOTIFY_LOBBY_ENTERED,
    EN_NOTIFY_WEB_PHYSICAL_LIST,   EN_NOTIFY_WEB_CREDIT_INFO,   EN_NOTIFY_WEB_LOTTERY_ORDERS,
    EN_NOTIFY_BUY_RESULT,          EN_NOTIFY_REFRESH_WEALTH,    EN_NOTIFY_LOGIN_BONUS_READY,
    EN_NOTIFY_SYSTEM_MESSAGE,      EN_NOTIFY_WEB_EXCHANGE_RANK, EN_NOTIFY_WEB_REBATE_INFO,
    EN_NOTIFY_WEB_FIRST_LOGIN,     EN_NOTIFY_NOTICE_CLOSED,     EN_NOTIFY_CARD_RECORD_CHANGED,
    EN_NOTIFY_ACTIVITIES_READY,    EN_NOTIFY_THIRD_LOGOUT,      EN_NOTIFY_WEBVIEW_CLOSED,
    EN_NOTIFY_MATCH_LIST,          EN_NOTIFY_MATCH_COME,        EN_NOTIFY_MATCH_SIGNUP,
    EN_NOTIFY_LOGIN_ROOM_OK,       EN_NOTIFY_LOGIN_ROOM_FAILED, EN_NOTIFY_INFO_CHANGED,
};

}  // namespace

// ---- Construction -----------------------------------------------------------------------

std::shared_ptr<engine::SceneNode> CLobbyScene::scene(int mode) {
  // A failed init is only logged and the layer is added all the same. Its root_ is then null,
  // which makes widget() answer null and onEnterTransitionDidFinish stop early.
  auto scene = engine::SceneNode::create();
  auto layer = std::make_shared<CLobbyScene>(mode);
  if (!layer->init()) engine::log("CLobbyScene: the lobby could not be built");
  scene->addChild(layer);
  return scene;
}

// Every current kind other than the wildcard kind leads to the classic list, including one that
// has no list of its own.
int CLobbyScene::ModeAfterLeavingRoom() {
  return CLandlordGame::Game()->m_wCurKindID == CLobbyRoomList::kKindWildcard ? kModeWildcard
                                                                              : kModeClassic;
}

std::shared_ptr<engine::SceneNode> CLobbyScene::sceneAfterLeavingRoom() {
  return scene(ModeAfterLeavingRoom());
}

// The mode is only stored here; the matching panel is chosen once the transition has finished.
// Listening starts before init has built the layout, so a notification may arrive while root_ is
// still null.
CLobbyScene::CLobbyScene(int mode) : mode_(mode) {
  CMsgNetInDDZ::StartReceive();
  Listen();
}

// The message centre was given a plain pointer to this layer, so the registrations have to go
// before the object does.
CLobbyScene::~CLobbyScene() { Unlisten(); }

void CLobbyScene::Listen() {
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->AddListenner(id, this);
}

void CLobbyScene::Unlisten() {
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

// Null both for an unknown name and before init has set root_. Callers therefore test the result
// or pass it on with get().
std::shared_ptr<Widget> CLobbyScene::widget(const std::string& name) const {
  return root_ ? engine::ui::findWidget(root_.get(), name) : nullptr;
}

// The handler receives every touch phase, not just the release, so each handler has to filter the
// type itself. The listener captures this without owning it. A missing widget is logged and leaves
// the rest of the screen working.
void CLobbyScene::bind(const std::string& name, Handler handler, bool zoom) {
  auto button = widget(name);
  if (!button) {
    engine::log("lobby: %s has no \"%s\"", kLayoutFile, name.c_str());
    return;
  }
  if (zoom) {
    if (auto b = std::dynamic_pointer_cast<Button>(button)) b->setPressedActionEnabled(true);
  }
  button->addTouchEventListener(
      [this, handler](Widget* sender, TouchEventType type) { (this->*handler)(sender, type); });
}

void CLobbyScene::bindNotOpen(const std::string& name) {
  auto button = widget(name);
  if (!button) return;
  button->addTouchEventListener([name](Widget*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    PlaySEffect("EFFECTFILE_BTNCLICK");
    engine::log("lobby: \"%s\" opens a screen this client does not have", name.c_str());
    MessageBox(Text(kTextNotOpen));
  });
}

// Unlike bind, this filters for the release, so `open` runs once per completed press. A missing
// button is skipped without a log line.
void CLobbyScene::bindDialog(const std::string& name, std::function<void()> open) {
  auto button = widget(name);
  if (!button) return;
  button->addTouchEventListener([open](Widget*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    PlaySEffect("EFFECTFILE_BTNCLICK");
    open();
  });
}

// The tag doubles as the guard against duplicates: while a child with it exists, another press
// adds nothing. `screen` is captured as a pointer and not copied, so it must outlive the button;
// the callers pass string literals.
void CLobbyScene::bindUnavailable(const std::string& name, const char* screen, int tag) {
  bindDialog(name, [this, screen, tag] {
    if (getChildByTag(tag)) return;
    if (auto layer = CUnavailableLayer::create(screen)) addChild(layer, dialog::kZDialog, tag);
  });
}

void CLobbyScene::openMyInfo() {
  if (getChildByTag(kTagMyInfoScene) || getChildByTag(dialog::kTagNotificationLayer)) return;
  if (auto info = CMyInfoScene::create()) addChild(info, dialog::kZDialog, kTagMyInfoScene);
}

// Returns false only when the layout cannot be attached. Other missing parts are skipped or
// replaced, and the result is still true.
bool CLobbyScene::init() {
  CCrashReporter::getInstance()->SetUserId(FormatWebParameters("UserID:%d", UserId()));

  std::shared_ptr<Widget> layout;
  if (!AttachCenteredLayout(this, kLayoutFile, "lobby", group_, layout)) return false;
  root_ = engine::ui::findWidget(layout.get(), "panel_lobby");
  if (!root_) {
    engine::log("lobby: %s has no \"panel_lobby\"", kLayoutFile);
    // The whole layout serves as the root, so lookups by name can still succeed without the
    // expected panel.
    root_ = layout;
  }
  if (auto task = find<Button>("btn_task")) task->setPressedActionEnabled(true);
  bind("btn_task", &CLobbyScene::menuCallbackTask);
  if (auto name = find<engine::ui::Text>("lab_usrname")) name->setText("");

  CLandlordGame* game = CLandlordGame::Game();
  constexpr uint16_t kLandlordType = 2;
  // The type is selected only when the game list has it; count() looks without inserting an empty
  // entry, as operator[] would. Type, kind and room list are set in this order before any panel
  // asks for rooms.
  if (game->m_mapGameType.count(kLandlordType) != 0) game->m_wCurTypeID = kLandlordType;
  game->SelectKind(CLobbyRoomList::kKindClassic);
  rooms_.Rebuild(game->m_vecGameServer);

  SetWidgetVisibleStatus(widget("panel_classic").get(), true, false);
  bindDialog("btnsetting", [this] { AppendSettingLayer(this, 0); });
  bindDialog("btnbags", [this] { AppendPackageLayer(this); });
  bindDialog("btnfenxiang", [this] { AppendShareLayer(this); });
  bindDialog("btnmoregame", [this] { AppendMoreGame(this); });
  bindUnavailable("btnservices", "services", kTagServicesScene);
  if (auto rank = widget("btnRank")) SetWidgetVisibleStatus(rank.get(), false, false);
  if (!CGameConfig::getInstance()->isRecommendEnabled()) {
    SetWidgetVisibleStatus(widget("btnmoregame").get(), false, false);
  }

  broadcast_.attach(widget("panel_chat"), find<engine::ui::Text>("lab_house"));

  // With scores switched off, the widgets named here are hidden as one group. Hiding goes through
  // widget(), so a name the layout lacks passes a null pointer on.
  if (!ScoresShown()) {
    for (const char* name :
         {"btn_exchanges", "btn_task", "img_scorebg", "btn_pubnotice", "btnfenxiang", "btnmoregame",
          "img_chatbg", "btnservices", "btnbags", "btnRank"}) {
      SetWidgetVisibleStatus(widget(name).get(), false, false);
    }
  }

  // Pristine copies of what the lists rebuild from.
  if (auto pages = find<engine::ui::PageView>("normal_rooms"); pages && pages->getPageCount() > 0) {
    // The copy has to be taken before the first Fill, which writes rooms on the page and hides
    // unused buttons. Without a copy showRoomListPanel logs and leaves the pages alone.
    roomPageModel_ = pages->getPage(0)->clone();
  }
  if (auto points = find<engine::ui::ListView>("pointlist"); points && points->getItemCount() > 0) {
    // Cloned before the list is emptied, since removeAllItems would take the only example of an
    // indicator item with it.
    pointModel_ = points->getItem(0)->clone();
    points->removeAllItems();
  }
  for (const char* name : {"item1", "item2", "item3"}) {
    auto item = widget(name);
    // A missing item still gets an entry, a zero position, so that index 0 to 2 keeps matching
    // item1 to item3 in slideEntryButtons.
    entryPositions_.push_back(item ? item->getPosition() : engine::Vec2());
  }
  for (const char* name : kBottomButtons) {
    auto button = widget(name);
    // The same padding keeps this vector parallel to kBottomButtons; slideBottomButtons uses one
    // index for both.
    bottomPositions_.push_back(button ? button->getPosition() : engine::Vec2());
  }
  if (auto list = find<engine::ui::ListView>("leftListView")) {
    rankListHome_ = list->getPosition();
    // The layout's row is the model of the ranking rows; the list starts empty.
    if (list->getItemCount() > 0) list->setItemModel(list->getItem(0)->clone());
    list->removeAllItems();
  }

  // The player's plates and the lists are filled when the scene has come in; until then
  // (while it fades in) the loading overlay covers them.
  fillingOverlay_ = AppendLoadingLayer(this, LoadingLayer::kModeFullPanel);

  setKeypadEnabled(true);
  AddArmature(widget("img_icon").get(), "common/btnAnimation/", "btnAnimation", engine::Vec2(), 480,
              "");
  AddArmature(widget("btn_exchanges").get(), "common/btnAnimation/", "btnAnimation",
              engine::Vec2(-9, 13), 0, "");

  // This layer has been listening for the id since its constructor, so it is among the receivers.
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_TASK_TIPS, nullptr, false, 0));
  return true;
}

// ---- Entering ---------------------------------------------------------------------------

void CLobbyScene::onEnterTransitionDidFinish() {
  Layer::onEnterTransitionDidFinish();
  // The filling runs once per layer, and not at all without a layout. The overlay is taken down on
  // this path too, or it would keep covering the lobby.
  if (entered_ || !root_) {
    removeFillingOverlay();
    return;
  }
  entered_ = true;

  CGamePlayer* player = CGamePlayer::getInstance();
  refreshUserInfo();
  std::string nickname = player->m_szNickName;
  GBKToUTF8(nickname);
  FileLogEx("nickName:%s------money:%d", nickname.c_str(), player->m_lGold);

  if (pointModel_) {
    if (auto points = find<engine::ui::ListView>("pointlist")) points->removeAllItems();
  }
  SetWidgetVisibleStatus(widget("panel_match").get(), false, false);
  // The two room-list modes share the last branch, and showRoomListPanel tells them apart by
  // mode_. A match entry may end on the main panel when no match rooms are listed.
  if (mode_ == kModeMain) {
    showMainPanel(false);
  } else if (mode_ == kModeMatch) {
    showMatchPanel();
  } else {
    SetWidgetVisibleStatus(widget("panel_normal").get(), false, false);
    SetWidgetVisibleStatus(widget("panel_roomlist").get(), true, false);
    WidgetAction_ScaleTo(widget("roomlistbg").get());
    showRoomListPanel(mode_);
  }

  SetWidgetVisibleStatus(widget("panel_classic").get(), true, true);
  showExitBox(false);
  showHornSender(false);
  slideEntryButtons();

  g_MusicState = kMusicBG;
  if (g_EnableMusic) {
    CGlobal::getInstance()->StopMusic();
    PlayMusic("MUSICFILE_MUSICBG");
  }

  bindUnavailable("btn_pubnotice", "activities", kTagActivityScene);
  bindUnavailable("btn_shop", "shop", kTagShopScene);
  bindDialog("btn_head", [this] { openMyInfo(); });
  bindUnavailable("btn_exchanges", "exchange", kTagExchangeScene);
  bindDialog("btn_addchips", [this] { AppendRechargeLayer(this); });
  bind("btn_chat", &CLobbyScene::OnUserClickPanel);
  bind("item1", &CLobbyScene::menuBeginCallback);
  bind("item2", &CLobbyScene::menuBeginCallback);
  bind("item3", &CLobbyScene::menuBeginCallback);
  bind("btn_roomlstback", &CLobbyScene::backNormalPanelClick, true);
  bind("btn_back", &CLobbyScene::backNormalPanelClick, true);
  bind("btn_quickstart", &CLobbyScene::menuCallbackGoto2);
  LobbyMatchPanel::Hooks matchHooks;
  matchHooks.enterRoom = [this](uint16_t serverId) {
    // The room is looked up afresh by id on each call. False tells the match panel that the id is
    // not in the lobby's list and that no login was requested.
    const tagGameServer* room = rooms_.Find(serverId);
    if (room != nullptr) DoEnterRoom(*room);
    return room != nullptr;
  };
  // Created after the panel was chosen above, which is why showMatchPanel and backNormalPanelClick
  // test matches_ for null.
  matches_ = std::make_unique<LobbyMatchPanel>(*this, root_.get(), std::move(matchHooks));
  // The exchange button ignores touches until the first tick of the "exchangeTouch" timer below,
  // half a second later.
  if (auto exchange = widget("btn_exchanges")) exchange->setTouchEnabled(false);

  scheduleOnce(
      "taskData", [](float) { relief_offer::RequestTasks(); }, 0.8f);
  CPropsData::getInstance()->requestProps();
  schedule(
      "exchangeTouch",
      [this](float) {
        if (auto exchange = widget("btn_exchanges")) exchange->setTouchEnabled(true);
      },
      0.5f);
  // The indicator is polled five times a second instead of being driven by page-change events, so
  // the lit item can trail a page turn by up to about 0.2 seconds.
  schedule(
      "pageIndicator", [this](float) { updatePageIndicator(); }, 0.2f);

  if (ScoresShown()) {
    SetWidgetVisibleStatus(widget("img_scorebg").get(), true, false);
    showCredit();
  } else {
    showEmptyRanking();
  }
  slideBottomButtons();
  sendLobbyRequests();

  CGameConfig* config = CGameConfig::getInstance();
  if (config->isVipNoticePending()) {
    // Cleared before the notification goes out, so one pending notice is announced once even if a
    // receiver leads back here.
    config->setVipNoticePending(false);
    CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOBBY_ENTERED, nullptr, false, 0));
  }
  // A message that waited while no screen showed the line.
  CSystemMsgManager::getInstance()->ProcessMsg();
  removeFillingOverlay();
}

void CLobbyScene::removeFillingOverlay() {
  // The weak pointer does not keep the overlay alive; lock() gives null if it was already
  // destroyed elsewhere. Resetting it makes a second call do nothing.
  auto overlay = fillingOverlay_.lock();
  fillingOverlay_.reset();
  // Only that overlay: one attached since (a room being entered) stays.
  if (overlay && overlay->getParent() == this) removeChild(overlay.get(), true);
}

// The credit, ranking, order and login-bonus requests go out only when scores are shown; the
// others are sent in both cases. Each argument list has to match its action's format string in
// order and type.
void CLobbyScene::sendLobbyRequests() {
  if (ScoresShown()) {
    SendUserAction(web_action::kQueryCreditInfo);
    const WebAction& ranking = web_action::kQueryLotteryRanking;
    CHTTPRequest::getInstance()->SendAction(
        ranking, FormatWebParameters(ranking.format, UserId(), Session(),
                                     PercentEncode(getChannelId()).c_str()));
    SendUserAction(web_action::kQueryLotteryOrders);
  }
  SendUserAction(web_action::kIsFirstTimeLogin);
  engine::log("lobby: the activities are not part of this client; no activity configuration asked");
  const WebAction& recommender = web_action::kSetRecommenderInfo;
  CHTTPRequest::getInstance()->SendAction(
      recommender, FormatWebParameters(recommender.format, UserId(), Session(),
                                       static_cast<int>(CLobbyRoomList::kKindClassic),
                                       PercentEncode(getRecommenderID()).c_str()));
  // The channel id goes in as a number here, while the ranking request sends it as encoded text.
  // atoi turns an id that does not start with digits into 0.
  const WebAction& redeem = web_action::kQueryRedeemList;
  CHTTPRequest::getInstance()->SendAction(
      redeem,
      FormatWebParameters(redeem.format, UserId(), Session(), std::atoi(getChannelId().c_str())));
  // The daily login bonus: its status first; a bonus left is claimed when it answers.
  if (ScoresShown()) CGameConfig::getInstance()->requestLoginBonusStatus();
}

// The timers capture this, so they are stopped on leaving. The notification registrations stay
// until the destructor.
void CLobbyScene::onExit() {
  broadcast_.detach();
  unscheduleAllCallbacks();
  Layer::onExit();
}

// Each entry starts 300 units to the side and eases back to its saved position. The start is
// staggered by tag: 0.5, 0.8 and 1.1 seconds, each move taking 0.5, so the last one lands after
// 1.6 seconds.
void CLobbyScene::slideEntryButtons() {
  const char* names[] = {"item1", "item2", "item3"};
  const bool scores = ScoresShown();
  for (int tag = 0; tag < 3; ++tag) {
    auto item = widget(names[tag]);
    if (!item) continue;
    engine::Vec2 home = entryPositions_[tag];
    // Without scores only the middle entry, item2, remains. It rests 60 units higher and carries
    // the default room name.
    if (!scores && tag != 1) {
      SetWidgetVisibleStatus(item.get(), false, false);
      item->addTouchEventListener(nullptr);
      continue;
    }
    if (!scores) {
      home.y += 60;
      if (auto name = engine::ui::findWidgetAs<engine::ui::Text>(item.get(), "roomname")) {
        name->setText(Text("LBS_DefaultRoomName"));
        // This shift is relative to the current x, unlike the item's own position, which is worked
        // out from the saved one. Running the method again would move the name another 5 units.
        name->setPositionX(name->getPositionX() - 5);
      }
    }
    // An earlier move still running would pull the item away from the start position set next.
    item->stopAllActions();
    item->setPosition(home + engine::Vec2(kEntrySlide, 0));
    SetWidgetVisibleStatus(item.get(), true, false);
    item->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.5f + 0.3f * static_cast<float>(tag)),
                                  engine::EaseAction::create(engine::Easing::ExponentialOut,
                                                             engine::MoveTo::create(0.5f, home))}));
  }
}

// Targets come from the saved layout positions, so repeated calls end at the same place instead of
// climbing. The delays run from 0 to 0.6 seconds for the seven buttons, and the last arrives after
// 1.1 seconds. In guide state 2 they are placed at once without an animation.
void CLobbyScene::slideBottomButtons() {
  const bool atOnce = CGameConfig::getInstance()->getGuideState() == 2;
  for (size_t i = 0; i < bottomPositions_.size(); ++i) {
    auto button = widget(kBottomButtons[i]);
    if (!button) continue;
    const engine::Vec2 home = bottomPositions_[i] + engine::Vec2(0, kBottomRise);
    button->stopAllActions();
    if (atOnce) {
      button->setPosition(home);
      continue;
    }
    button->setPosition(bottomPositions_[i]);
    button->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.1f * static_cast<float>(i)),
                                  engine::EaseAction::create(engine::Easing::ExponentialOut,
                                                             engine::MoveTo::create(0.5f, home))}));
  }
}

// ---- Player -----------------------------------------------------------------------------

void CLobbyScene::refreshUserInfo() {
  CGamePlayer* player = CGamePlayer::getInstance();
  if (auto name = find<engine::ui::Text>("lab_usrname")) {
    // The length is bounded by the array size, so a name that fills the whole field without a
    // terminating zero is not read past its end. The text is converted to UTF-8 before the label
    // gets it.
    std::string nickname(player->m_szNickName,
                         strnlen(player->m_szNickName, sizeof player->m_szNickName));
    GBKToUTF8(nickname);
    name->setText(nickname);
  }
  // The current picture stays when the face id has none. One path serves all three button states,
  // so the face looks the same when pressed or disabled.
  if (auto head = find<Button>("btn_head"); head && HasFacePicture(player->m_wFaceID)) {
    const std::string path = FacePath(player->m_wFaceID);
    head->loadTextures(path, path, path, engine::ui::ImageSourceKind::File);
  }
  showChips();
  showCredit();
}

void CLobbyScene::showChips() {
  auto label = find<engine::ui::Text>("labusermoney");
  if (!label) return;
  label->setText(std::to_string(CGamePlayer::getInstance()->m_lGold));
  if (auto add = widget("btn_addchips")) {
    // Placed after the text is set, because the label's width follows the number. With label x
    // 100, width 80 and a button 40 wide, x becomes 100 + 80 + 20 + 5 = 205; for a left-anchored
    // label and a centred button that leaves a gap of 5.
    add->setPosition(label->getPositionX() + label->getContentSize().width +
                         0.5f * add->getContentSize().width + 5.0f,
                     label->getPositionY());
  }
}

void CLobbyScene::showCredit() {
  if (auto label = find<engine::ui::Text>("lab_score")) {
    label->setText(std::to_string(CGamePlayer::getInstance()->m_lCredit));
  }
}

// ---- Panels -----------------------------------------------------------------------------

void CLobbyScene::showMainPanel(bool animate) {
  SetWidgetVisibleStatus(widget("panel_normal").get(), true, false);
  SetWidgetVisibleStatus(widget("bodyimg").get(), true, animate);
  SetWidgetVisibleStatus(widget("panel_roomlist").get(), false, false);
  SetWidgetVisibleStatus(widget("panel_match").get(), false, false);
  mode_ = kModeMain;
  // Without shown pages updatePageIndicator returns early, so its timer can go on running while
  // the main panel is up.
  shownPages_.reset();
}

void CLobbyScene::showMatchPanel() {
  // Checked here as well as in menuBeginCallback, because a lobby created in match mode comes
  // straight to this method. It then falls back to the main panel, which also resets mode_.
  if (CLandlordGame::Game()->m_mapMatchRoom.empty()) {
    MessageBox(Text("LBS_RoomNotOpen"));
    showMainPanel(false);
    return;
  }
  SetWidgetVisibleStatus(widget("panel_normal").get(), false, false);
  SetWidgetVisibleStatus(widget("panel_roomlist").get(), false, false);
  SetWidgetVisibleStatus(widget("panel_match").get(), true, false);
  mode_ = kModeMatch;
  if (matches_) matches_->showMatchRoomListPanel();
}

void CLobbyScene::showRoomListPanel(int mode) {
  mode_ = mode;
  SetWidgetVisibleStatus(widget("match_rooms").get(), false, false);
  // Any mode other than classic is treated as wildcard, so callers must pass one of the two
  // room-list modes. The page view of the other kind is hidden, as both share the panel.
  const bool classic = mode == kModeClassic;
  auto shown = find<engine::ui::PageView>(classic ? "normal_rooms" : "laza_rooms");
  SetWidgetVisibleStatus(widget(classic ? "laza_rooms" : "normal_rooms").get(), false, false);
  if (auto title = find<engine::ui::Text>("lab_roomlisttitle")) {
    title->setText(classic ? "经典场" : "癞子场");
  }
  // Stored before the check below, so a layout without this page view also clears the previous one
  // and the indicator timer has nothing stale to read.
  shownPages_ = shown;
  if (!shown || !roomPageModel_) {
    engine::log("lobby: %s has no room page view to fill", kLayoutFile);
    return;
  }
  SetWidgetVisibleStatus(shown.get(), true, false);
  const std::vector<tagGameServer> rooms =
      rooms_.PageRooms(classic ? CLobbyRoomList::kKindClassic : CLobbyRoomList::kKindWildcard);
  CLobbyRoomPages::Fill(
      *shown, *roomPageModel_, rooms,
      [this](Widget* sender, TouchEventType type) { roomListBtnClick(sender, type); });
  if (auto points = find<engine::ui::ListView>("pointlist"); points && pointModel_) {
    // The middle of the page view, assuming its x is the left edge: x 100 and width 600 give 400.
    // The indicator is built after Fill because the page count is only right once the pages are
    // rebuilt.
    const float centre = shown->getPositionX() + shown->getContentSize().width * 0.5f;
    CLobbyRoomPages::BuildIndicator(*points, *pointModel_, shown->getPageCount(), centre);
  }
}

void CLobbyScene::updatePageIndicator() {
  auto points = find<engine::ui::ListView>("pointlist");
  // A hidden list means there are fewer than two pages, so there is nothing to light.
  if (!points || !shownPages_ || !points->isVisible()) return;
  CLobbyRoomPages::LightIndicator(*points, shownPages_->getCurPageIndex());
}

void CLobbyScene::menuBeginCallback(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // The tag from the layout names the entry and is not a Mode value: tag 0 opens the wildcard
  // rooms (mode 3), tag 1 the classic rooms (mode 1), tag 2 the matches. The empty match list is
  // tested before the main panel is hidden, so the player stays where they were.
  const int tag = sender->getTag();
  if (tag == 2 && CLandlordGame::Game()->m_mapMatchRoom.empty()) {
    MessageBox(Text("LBS_RoomNotOpen"));
    return;
  }
  SetWidgetVisibleStatus(widget("panel_normal").get(), false, false);
  if (tag == 2) {
    showMatchPanel();
    return;
  }
  SetWidgetVisibleStatus(widget("panel_roomlist").get(), true, false);
  showRoomListPanel(tag == 0 ? kModeWildcard : kModeClassic);
  WidgetAction_ScaleTo(widget("roomlistbg").get());
}

void CLobbyScene::backNormalPanelClick(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  showMainPanel(true);
  const bool vip = CPropsData::getInstance()->isVIP();
  if (auto name = find<engine::ui::Text>("lab_usrname")) {
    name->setTextColor(vip ? kVipNameColour : kNameColour);
  }
  if (auto chips = find<engine::ui::Text>("labusermoney")) chips->setTextColor(kNameColour);
  if (auto credit = find<engine::ui::Text>("lab_score")) credit->setTextColor(kNameColour);
  if (auto add = find<Button>("btn_addchips")) {
    add->loadTextureNormal("common/img_addchips.png", engine::ui::ImageSourceKind::File);
  }
  if (matches_) matches_->resetTabs();
}

// ---- Rooms ------------------------------------------------------------------------------

void CLobbyScene::roomListBtnClick(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr || leaving_) return;
  sender->setScale(kPressedScale);
  // Disabled until releaseRoomButton, so a second press cannot send another login while the first
  // is pending.
  sender->setTouchEnabled(false);
  AppendLoadingLayer(this, LoadingLayer::kModeFullPanel);
  sender->setScale(1.0f);
  PlaySEffect("EFFECTFILE_BTNCLICK");
  pressedRoom_ = sender;

  // The tag was written by CLobbyRoomPages as the room's server id; the cast brings it back to the
  // id's 16 bits.
  const auto serverId = static_cast<uint16_t>(sender->getTag());
  const int64_t chips = CGamePlayer::getInstance()->m_lGold;
  switch (rooms_.CheckEntry(serverId, chips)) {
    case CLobbyRoomList::Entry::Enter:
      // Returns without releasing: button and overlay stay blocked until the login answer. The
      // other cases break out and release at once. Dereferencing Find here and in TooRich relies
      // on CheckEntry giving these results only for a listed room.
      DoEnterRoom(*rooms_.Find(serverId));
      return;
    case CLobbyRoomList::Entry::NotOpen:
      MessageBox(Text("LBS_RoomNotOpen"));
      break;
    case CLobbyRoomList::Entry::BuyNewbie:
      AppendNotificationLayer(this, CNotificationLayer::kKindOffer, "prompt_buy_newbit");
      break;
    case CLobbyRoomList::Entry::BuyAce:
      AppendNotificationLayer(this, CNotificationLayer::kKindOffer, "prompt_buy_ace");
      break;
    case CLobbyRoomList::Entry::TooRich:
      MessageBox(Format("LBS_EnterMaxLimit", {CLobbyRoomList::MaxGold(*rooms_.Find(serverId))}));
      break;
  }
  releaseRoomButton();
}

// Works without a pressed button too, as after quick start, where only the overlay has to go.
// pressedRoom_ does not own the button, so it is valid only as long as the pages are not rebuilt.
void CLobbyScene::releaseRoomButton() {
  if (pressedRoom_ != nullptr) pressedRoom_->setTouchEnabled(true);
  pressedRoom_ = nullptr;
  RemoveLoadingLayer(this);
}

void CLobbyScene::DoEnterRoom(const tagGameServer& room) {
  CGameConfig::getInstance()->setGuideMode(false);
  unschedule("guideTable");  // the room wins over a guide table still to come
  CLandlordGame* game = CLandlordGame::Game();
  // The room's kind becomes current, or a wildcard room's answer finds no current room.
  if (!game->SelectKind(room.wKindID)) {
    // Only logged; the login request below is sent even so.
    engine::log("lobby: kind %u of room %u is not listed", room.wKindID, room.wServerID);
  }
  engine::log("lobby: entering room %u (kind %u)", room.wServerID, room.wKindID);
  // Sends the request and returns; the outcome arrives later through onRoomLoginAnswer or
  // onRoomLoginFailed.
  game->LoginRoom(room.wServerID);
}

void CLobbyScene::menuCallbackGoto2(Widget* sender, TouchEventType type) {
  if (sender == nullptr || leaving_) return;
  switch (type) {
    case TouchEventType::Began:
      sender->setScale(kPressedScale);
      // The overlay goes up at touch-down, so every way out of the press has to deal with it:
      // Canceled removes it, a missing room removes it below, and a found room leaves it up until
      // the answer.
      AppendLoadingLayer(this, LoadingLayer::kModeFullPanel);
      return;
    case TouchEventType::Canceled:
      sender->setScale(1.0f);
      RemoveLoadingLayer(this);
      return;
    case TouchEventType::Moved:
      return;
    case TouchEventType::Ended:
      break;
  }
  sender->setScale(1.0f);
  showExitBox(false);
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // QuickStart writes the amount for the message through this pointer when it finds no room for
  // the player's chips.
  int32_t smallest = 0;
  if (const tagGameServer* room =
          rooms_.QuickStart(CGamePlayer::getInstance()->m_lGold, &smallest)) {
    // Quick start has no room button to give back, so a failed login must not re-enable one from
    // an earlier press.
    pressedRoom_ = nullptr;
    DoEnterRoom(*room);
    return;
  }
  MessageBox(Format("LBS_EnterMinLimit", {smallest}));
  sender->setTouchEnabled(true);
  RemoveLoadingLayer(this);
}

// Server id 0 is ignored, as is any answer once the lobby is leaving, so the table is opened once.
void CLobbyScene::onRoomLoginAnswer(unsigned int serverId) {
  if (serverId == 0 || leaving_) return;
  const uint16_t kind = AcceptRoomLoginAnswer(static_cast<uint16_t>(serverId));
  // A kind of 0 means the answer was not accepted; it is handled like a failed login so that the
  // button and overlay come back.
  if (kind == 0) {
    onRoomLoginFailed();
    return;
  }
  // Set before the scene change, because touches and answers may still reach this layer while it
  // is being replaced; the room handlers return early on it.
  leaving_ = true;
  setKeypadEnabled(false);
  SceneRouter::ShowTable(kind);
}

void CLobbyScene::onRoomLoginFailed() {
  releaseRoomButton();
  MessageBox(Text("LoginRoom"));
}
