// The table's building, its widgets, the seats, the clean-ups, ready, leaving and the
// connection watch. The hand itself (deal, bids, plays, end) is in GameScenePlay.cpp.
#include "game/GameScene.h"

#include <algorithm>
#include <cstring>

#include "SceneRouter.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/SafeFormat.h"
#include "base/SoundSwitches.h"
#include "base/Utils.h"
#include "base/net/CHeartbeatWatch.h"
#include "base/net/CNetProxy.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CSystemMsgManager.h"
#include "database/DDZ_Server.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/FadeOut.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/gfx/actions/Show.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/RoomRecvMessages.h"
#include "web/WebAction.h"
#include "web/data/CGameConfig.h"
#include "web/ui/UserWebAction.h"

using engine::ui::Widget;

namespace {

constexpr int kCardBacks = 17;
const engine::Vec2 kCardBackHome{300, 277};
constexpr float kHeartbeatTimeout = 40;
constexpr int kOfflinePanelAfter = 15;
// The toast's middle at the table: on the tip line, clear above the own clock.
constexpr float kToastCentreY = 390.0f;
// The toast's text strip (a widget of its layout).
const char* const kToastStrip = "PanelExit1";

engine::Node* FindNode(engine::Node* node, const std::string& name) {
  if (node->getName() == name) return node;
  for (const auto& child : node->getChildren()) {
    if (engine::Node* found = FindNode(child.get(), name)) return found;
  }
  return nullptr;
}

// The table and chair of a user who sits at no table (the own user before it is seated).
constexpr uint16_t kNoTable = 0xFFFF;

const char* const kActionButtons[] = {"btn_pass",    "btn_play",    "btn_help",
                                      "btn_call_0",  "btn_call_1",  "btn_grab_0",
                                      "btn_grab_1",  "btn_start_0", "btn_start_1"};

const EN_NOTIFY_ID kHandled[] = {
    EN_NOTIFY_IN_NET_MSG,       EN_NOTIFY_USER_TRUSTEE,      EN_NOTIFY_USER_OFFLINE,
    EN_NOTIFY_NET_BREAK,        EN_NOTIFY_USER_SIT,          EN_NOTIFY_USER_STANDUP,
    EN_NOTIFY_USER_READY,       EN_NOTIFY_USER_OFFLINE_STATUS, EN_NOTIFY_USER_PLAY,
    EN_NOTIFY_SEND_CARD,        EN_NOTIFY_LAND_SCORE,        EN_NOTIFY_BRIGHT_START,
    EN_NOTIFY_GAME_START,       EN_NOTIFY_OUT_CARD,          EN_NOTIFY_PASS_CARD,
    EN_NOTIFY_GAME_END,         EN_NOTIFY_USER_RETURN,       EN_NOTIFY_GRAB_LANDLORD,
    EN_NOTIFY_USERCOMEIN,       EN_NOTIFY_GAME_READY,        EN_NOTIFY_APP_BACKGROUND,
    EN_NOTIFY_APP_FOREGROUND,   EN_NOTIFY_REFRESH_WEALTH,    EN_NOTIFY_SYSTEM_MESSAGE,
    EN_NOTIFY_NOTICE_CLOSED,    EN_NOTIFY_LOGIN_ROOM_OK,     EN_NOTIFY_LOGIN_ROOM_FAILED,
    EN_NOTIFY_CONNECT_ROOM,     EN_NOTIFY_DEBUG_POKER,
};

// The music the table asked for last; a second request for the same track is ignored.
std::string& currentMusic() {
  static std::string key;
  return key;
}


}  // namespace

std::shared_ptr<engine::SceneNode> GameScene::scene() {
  auto scene = engine::SceneNode::create();
  scene->addChild(create());
  return scene;
}

std::shared_ptr<GameScene> GameScene::create() { return createAs<GameScene>(); }

GameScene::GameScene() {
  guideMode_ = CGameConfigFlags::getInstance()->isGuideMode();
  listen(true);
}

GameScene::~GameScene() { listen(false); }

void GameScene::setClockForTests(std::function<double()> clock) {
  CHeartbeatWatch::getInstance()->SetClock(std::move(clock));
}

void GameScene::listen(bool on) {
  if (on == listening_) return;
  listening_ = on;
  for (EN_NOTIFY_ID id : kHandled) {
    if (on) {
      CMessageCenter::getInstance()->AddListenner(id, this);
    } else {
      CMessageCenter::getInstance()->RemoveListenner(id, this);
    }
  }
}

// ---- Building ---------------------------------------------------------------------------

std::shared_ptr<UIPoker> GameScene::newCardView(const std::string& config) const {
  auto view = UIPoker::create("game/card.plist", "game/card.png", config);
  if (!view) engine::log("GameScene: the card view of %s cannot be built", config.c_str());
  return view;
}

void GameScene::buildLayout() {
  group_ = engine::ui::TouchGroup::create();
  // Buttons first: a tap on a button is no tap beside the cards for the hand view (two of
  // those in a row would clear the selection).
  group_->setTouchPriority(-1);
  addChild(group_);
  std::string error;
  root_ = engine::ui::LayoutLoader::loadFile(layoutFile(), &error);
  if (!root_) {
    engine::log("GameScene: the layout %s cannot be loaded: %s", layoutFile().c_str(),
                error.c_str());
    root_ = Widget::create();
  }
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Size size = root_->getContentSize();
  root_->setPosition((win.width - size.width) * 0.5f, (win.height - size.height) * 0.5f);
  group_->addWidget(root_);

  bottom_ = newCardView(bottomCardsConfig());
  if (Widget* tool = widget("panel_tool_0"); bottom_ && tool) {
    bottom_->setAnchorPoint({0, 0});
    bottom_->setPosition(65, -12);
    bottom_->setScale(0.35f);
    tool->addChild(bottom_, 480);
  }
  openHand_ = newCardView("game/card.xml");
  if (Widget* left = widget("imgcardbg2"); openHand_ && left) {
    openHand_->setAnchorPoint({0, 0});
    openHand_->setScale(0.35f);
    openHand_->setPosition(-80, -16);
    openHand_->setWidthNum(20);
    left->addChild(openHand_, 480);
  }
  const engine::Vec2 revealedAt[2] = {{10, 375}, {470, 375}};
  for (int i = 0; i < 2; ++i) {
    revealed_[i] = newCardView("game/card.xml");
    if (!revealed_[i]) continue;
    revealed_[i]->setScale(0.35f);
    revealed_[i]->setWidthNum(20);
    revealed_[i]->setPosition(revealedAt[i]);
    addChild(revealed_[i], 20);
  }
}

Widget* GameScene::widget(const std::string& name) const {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  Widget* found = root_ ? engine::ui::findWidget(root_.get(), name).get() : nullptr;
  if (found == nullptr) engine::log("GameScene: the layout has no widget \"%s\"", name.c_str());
  cache_[name] = found;
  return found;
}

Widget* GameScene::seatWidget(const std::string& prefix, int seat) const {
  return widget(prefix + std::to_string(seat));
}

Widget* GameScene::headPart(int seat, const std::string& name) const {
  Widget* head = seatWidget("imgheadbg", seat);
  return head ? engine::ui::findWidget(head, name).get() : nullptr;
}

void GameScene::show(const std::string& name, bool visible) const {
  if (Widget* w = widget(name)) w->setVisible(visible);
}

void GameScene::setText(const std::string& name, const std::string& text) const {
  if (auto* label = dynamic_cast<engine::ui::Text*>(widget(name))) label->setText(text);
}

void GameScene::loadImage(Widget* w, const std::string& file) const {
  if (auto* image = dynamic_cast<engine::ui::ImageView*>(w)) image->loadTexture(file);
}

UIPoker* GameScene::playedView(int seat) const {
  return seat >= 0 && seat < 3 ? played_[seat].get() : nullptr;
}

UIPoker* GameScene::revealedView(int side) const {
  return side >= 0 && side < 2 ? revealed_[side].get() : nullptr;
}

void GameScene::wireButton(const std::string& name, std::function<void()> action) {
  Widget* w = widget(name);
  if (w == nullptr) return;
  w->setVisible(false);
  w->addTouchEventListener([action](Widget*, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    PlaySEffect("EFFECTFILE_BTNCLICK");
    action();
  });
}

void GameScene::onEnter() {
  engine::Layer::onEnter();
  if (hand_) return;  // entered once already: the widgets are wired
  wireWidgets();
}

void GameScene::wireWidgets() {
  for (int seat = 0; seat < 3; ++seat) {
    for (const char* prefix : {"ready", "img_pass_", "imgcall", "cut", "panel_endscore",
                               "img_tk", "cardtypetips_", "imgheadbg"}) {
      if (Widget* w = seatWidget(prefix, seat)) w->setVisible(false);
    }
  }
  wireButton("btnready", [this] { onReady(); });
  wireButton("btn_pass", [this] { onPass(); });
  wireButton("btn_play", [this] { onPlayPressed(); });
  wireButton("btn_help", [this] { onHint(); });
  for (int i = 0; i < 2; ++i) {
    wireButton("btn_call_" + std::to_string(i), [this, i] { onCall(i); });
    wireButton("btn_grab_" + std::to_string(i), [this, i] { onGrab(i); });
    wireButton("btn_start_" + std::to_string(i), [this, i] { onStart(i); });
  }
  wireButton("btntrust", [this] { onTrusteeButton(true); });
  wireButton("btncanceltrust", [this] { onTrusteeButton(false); });
  if (auto* cancel = dynamic_cast<engine::ui::Button*>(widget("btncanceltrust"))) {
    cancel->setPressedActionEnabled(false);
  }
  wireButton("btnexit", [this] { onExitPressed(); });
  if (Widget* w = widget("btnexit")) w->setVisible(true);

  hand_ = newCardView("game/card.xml");
  if (Widget* bottomBar = widget("bottom"); hand_ && bottomBar) {
    hand_->setAnchorPoint({0, 0});
    hand_->setPosition(0, 0);
    hand_->setAutoCenter(true);
    hand_->m_autoTouch = true;
    hand_->addTouchEventListener([this](UIPoker*, engine::ui::TouchEventType) { onSmartSelect(); });
    bottomBar->addChild(hand_, 0);
  }
  for (int seat = 0; seat < 3; ++seat) {
    played_[seat] = newCardView("game/card.xml");
    Widget* holder = seatWidget("img_playedpokerbg", seat);
    if (!played_[seat] || holder == nullptr) continue;
    played_[seat]->setAnchorPoint({0, 0});
    played_[seat]->setScale(0.5f);
    holder->addChild(played_[seat], 480);
  }
  if (Widget* container = widget("pokercontainer")) {
    for (int i = 0; i < kCardBacks; ++i) {
      auto back = engine::Sprite::createWithFile("game/cardback.png");
      back->setAnchorPoint({0, 0});
      back->setPosition(kCardBackHome);
      back->setVisible(false);
      container->addChild(back, 5);
      cardBacks_.push_back(back);
    }
  }
  setText("leftnum1", "0");
  setText("leftnum2", "0");
  show("imgtimer", false);
  show("imgtimer_0", false);
  if (Widget* timer = widget("imgtimer_0")) {
    timerLayoutPos_ = timer->getPosition();
    timer->setPosition(timerLayoutPos_ + engine::Vec2{100, 0});
  }
  for (int seat = 0; seat < 3; ++seat) {
    if (Widget* tk = seatWidget("img_tk", seat)) {
      if (auto bg = engine::ui::findWidget(tk, "img_chatbg")) bg->setVisible(false);
    }
  }
  show("selfbright", false);
  show("img_waitbrighttips", false);
  show("btncanceltrust", false);
  show("panel_hourse", false);
  if (root_) {
    announcement_.attach(engine::ui::findWidget(root_.get(), "panel_hourse"),
                         std::dynamic_pointer_cast<engine::ui::Text>(
                             engine::ui::findWidget(root_.get(), "labhourse")));
  }
  const tagGameServer* room = CLandlordGame::Game()->CurRoom();
  matchRoom_ = room != nullptr && room->wSortID > CLandlordGame::kLastOrdinaryRoom;
  fastRoom_ = room != nullptr && room->wStationID > 10000;
  show("panel_tool_match", matchRoom_);
  show("panel_tool_1", !matchRoom_);
}

void GameScene::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  if (cardTypeAnim_) return;
  if (Widget* exit = widget("btnexit")) {
    exit->stopAllActions();
    exit->runAction(engine::Sequence::create(
        {engine::Hide::create(), engine::DelayTime::create(5.0f), engine::Show::create()}));
  }
  auto* animations = engine::ArmatureDataManager::getInstance();
  for (int i = 0; i <= 6; ++i) {
    const std::string part = "game/game_ani/cardtype" + std::to_string(i);
    if (engine::FileUtils::getInstance()->fullPathForFilename(part + ".plist").empty()) continue;
    engine::SpriteFrameCache::getInstance()->loadAtlas(part + ".plist");
  }
  if (!animations->addArmatureFileInfo("game/game_ani/cardtype.ExportJson")) {
    engine::log("GameScene: the card-type animation is missing; plays show no animation");
  }
  for (int i = 0; i <= 12; ++i) {
    const std::string part = "game/game_ani/game" + std::to_string(i);
    if (engine::FileUtils::getInstance()->fullPathForFilename(part + ".plist").empty()) continue;
    engine::SpriteFrameCache::getInstance()->loadAtlas(part + ".plist");
  }
  if (!animations->addArmatureFileInfo("game/game_ani/game.ExportJson")) {
    engine::log("GameScene: the result animation is missing; results show no animation");
  }
  auto onEnd = [this](engine::Armature*, engine::MovementEventType type, const std::string& id) {
    if (type == engine::MovementEventType::Complete) onMovementEnd(id);
  };
  cardTypeAnim_ = engine::Armature::create("cardtype");
  cardTypeAnim_->setVisible(false);
  cardTypeAnim_->getAnimation()->setMovementEventCallFunc(onEnd);
  if (Widget* holder = widget("panel_anicardtype")) holder->addChild(cardTypeAnim_);
  resultAnim_ = engine::Armature::create("game");
  resultAnim_->setVisible(false);
  resultAnim_->getAnimation()->setMovementEventCallFunc(onEnd);
  if (Widget* holder = widget("panel_anispring")) holder->addChild(resultAnim_, 480);
  if (!guideMode_) {
    requestExchangeScore();
    requestBonusStatus();
  }
  cleanUp();
  setKeypadEnabled(true);
  if (guideMode_) {
    guide_ = std::make_unique<DDZ_Server>();
    guide_->init();
    readyDelay_ = 1;  // the guide waits for the player to press "ready"
    readyOffer();
  } else {
    CGamePlayer::getInstance()->ConnectToRoom(true);
  }
}

void GameScene::onExit() {
  announcement_.detach();  // a line still scrolling stays queued for the next screen
  unscheduleAllCallbacks();
  engine::Layer::onExit();
}

// ---- Drawing ----------------------------------------------------------------------------

uint16_t GameScene::ownChair() const {
  if (guideMode_) return 0;
  tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  return me != nullptr && me->wChairID < 3 ? me->wChairID : 0xFFFF;
}

uint16_t GameScene::seatOf(uint16_t chair) const { return TableRules::ViewSeat(chair, ownChair()); }

const tagUserData* GameScene::userAtChair(uint16_t chair) const {
  CLandlordGame* game = CLandlordGame::Game();
  tagUserData* me = game->MeGameInfo();
  if (me == nullptr || chair > 2) return nullptr;
  return game->GamePlayerInfo(me->wTableID, chair);
}

bool GameScene::isMale(uint16_t chair) const {
  if (guideMode_) return chair != 0;
  const tagUserData* user = userAtChair(chair);
  return user != nullptr && user->cbGender != 0;
}

void GameScene::playMusic(const std::string& key) {
  if (currentMusic() == key) return;
  currentMusic() = key;
  if (g_EnableMusic) PlayMusic(key);
}

void GameScene::cleanUp() {
  schedule("watchers", [this](float) { everySecond(); }, 1.0f);
  scheduleOnce("announcement", [](float) { CSystemMsgManager::getInstance()->ProcessMsg(); },
               1.0f);
  playMusic(matchRoom_ ? "MUSICFILE_MATCHBG" : "MUSICFILE_GAMEBG");
  drawGold();
  CGameTable& table = CLandlordGame::Game()->GetGameTable();
  table.m_wMultiple = 1;
  for (int& v : bidValue_) v = -1;
  drawMultiple();
  show("selfbright", false);
  for (int seat = 0; seat < 3; ++seat) show("cut" + std::to_string(seat), false);
  table.m_bTurnCardCount = 0;
}

void GameScene::drawGold() {
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  const long long gold = me != nullptr ? me->dwGold : 0;
  setText("mymoney", std::to_string(gold));
  Widget* money = widget("mymoney");
  Widget* chips = widget("btn_getchips");
  if (money != nullptr && chips != nullptr) {
    const float x = std::max(chipsButtonMinX(), money->getPositionX() + money->getContentSize().width + 15);
    chips->setPosition(x, money->getPositionY());
  }
}

void GameScene::drawMultiple() {
  const unsigned multiple = CLandlordGame::Game()->GetGameTable().m_wMultiple;
  setText("imgnum_portion", std::to_string(multiple == 0 ? 1 : multiple));
}

void GameScene::drawCounters() {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  const uint16_t own = ownChair();
  if (own > 2) return;
  setText("leftnum1", std::to_string(table.m_vwPlayingCardsCount[(own + 1) % 3]));
  setText("leftnum2", std::to_string(table.m_vwPlayingCardsCount[(own + 2) % 3]));
}

void GameScene::drawAvatars() {
  CLandlordGame* game = CLandlordGame::Game();
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = seatOf(chair);
    if (seat > 2) continue;
    Widget* head = seatWidget("imgheadbg", seat);
    Widget* face = headPart(seat, "imghead");
    if (head == nullptr) continue;
    std::string name;
    int faceId = -1;
    bool male = true;
    if (guideMode_) {
      faceId = static_cast<int>(chair) + 1;
      name = chair == 0 ? "我" : (chair == 1 ? "小明" : "小红");
      male = chair != 0;
    } else if (const tagUserData* user = userAtChair(chair)) {
      faceId = user->wFaceID;
      name.assign(user->szNickName, strnlen(user->szNickName, sizeof(user->szNickName)));
      GBKToUTF8(name);
      seatUser_[seat] = user->dwUserID;
      male = user->cbGender != 0;
    }
    if (faceId < 0) {
      head->setTouchEnabled(false);
      head->setVisible(false);
      setText("labusrname" + std::to_string(seat), "");
      seatUser_[seat] = 0;
      continue;
    }
    head->setVisible(true);
    head->setTouchEnabled(true);
    setText("labusrname" + std::to_string(seat), name);
    const uint16_t landlord = game->GetGameTable().m_wBankerUser;
    std::string file;
    if (inHand_ && landlord < 3) {
      file = chair == landlord ? (male ? "common/userface/113.png" : "common/userface/115.png")
                               : (male ? "common/userface/114.png" : "common/userface/116.png");
    } else {
      // Between hands too every player keeps the own face.
      file = "common/userface/" + std::to_string(faceId) + ".png";
      if (engine::FileUtils::getInstance()->fullPathForFilename(file).empty()) {
        engine::log("GameScene: no face picture %s, the default is shown", file.c_str());
        file = "common/userface/6.png";
      }
    }
    if (trustee_[seat] && seat != 0) file = "game/trustee_1.png";
    loadImage(face, file);
  }
}

void GameScene::drawBadges() {
  const uint16_t landlord = CLandlordGame::Game()->GetGameTable().m_wBankerUser;
  if (landlord > 2) return;
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = seatOf(chair);
    if (seat > 2) continue;
    Widget* badge = headPart(seat, "loadlandtips");
    loadImage(badge, chair == landlord ? "game/landlord.png" : "game/farmer.png");
    if (badge != nullptr) badge->setVisible(!trustee_[seat]);
  }
  drawAvatars();
}

void GameScene::drawTrusteeOf(int seat, bool on) {
  if (Widget* mark = headPart(seat, "imgTrustee")) mark->setVisible(on);
  const uint16_t landlord = CLandlordGame::Game()->GetGameTable().m_wBankerUser;
  if (Widget* badge = headPart(seat, "loadlandtips")) badge->setVisible(!on && landlord < 3);
  drawAvatars();
}

void GameScene::clearPlayedViews() {
  for (auto& view : played_) {
    if (!view) continue;
    view->clear();
    view->setWidthNum(0);  // one row again after the revealed hands of a result
  }
}

void GameScene::hideActionButtons() {
  for (const char* name : kActionButtons) show(name, false);
}

void GameScene::tipsAndButtons() {
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  const uint8_t state = game->m_bGameStatus;
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = seatOf(chair);
    if (seat > 2) continue;
    Widget* tip = seatWidget("imgcall", seat);
    if (tip == nullptr) continue;
    if (state != STATUS_SCORE && state != STATUS_DOUBLE_SCORE) {
      tip->setVisible(false);
      continue;
    }
    static const char* const kTips[] = {"", "game/tips/call_1.png", "game/tips/call_0.png",
                                        "game/tips/grab_1.png", "game/tips/grab_0.png"};
    const uint8_t code = table.m_bCallState[chair];
    if (!tip->isVisible() && code >= 1 && code <= 4) {
      loadImage(tip, kTips[code]);
      tip->setVisible(true);
    }
  }
  const bool ownTurn = ownChair() < 3 && table.m_wCurrentUser == ownChair();
  show("btn_call_0", state == STATUS_SCORE && ownTurn);
  show("btn_call_1", state == STATUS_SCORE && ownTurn);
  show("btn_grab_0", state == STATUS_DOUBLE_SCORE && ownTurn && !guideMode_);
  show("btn_grab_1", state == STATUS_DOUBLE_SCORE && ownTurn && !guideMode_);
  show("btn_start_0", state == STATUS_BRIGHT && ownTurn);
  show("btn_start_1", state == STATUS_BRIGHT && ownTurn);
  const bool playButtons = state == STATUS_PLAYING && ownTurn && !trustee_[0];
  show("btn_pass", playButtons);
  show("btn_play", playButtons);
  show("btn_help", playButtons);
  if (Widget* pass = widget("btn_pass")) {
    const bool canPass = table.m_bTurnCardCount > 0;
    pass->setTouchEnabled(canPass);
    pass->setBright(canPass);
  }
}

// ---- Ready and the new hand ---------------------------------------------------------------

void GameScene::newHandReset() {
  if (!endShown_) return;
  hideActionButtons();
  passVoice_ = beatVoice_ = 0;
  offline_ = false;
  offlineSeconds_ = offlinePhase_ = 0;
  inHand_ = false;
  CLandlordGame::Game()->m_bGameStatus = STATUS_FREE;
  setText("leftnum1", "0");
  setText("leftnum2", "0");
  if (hand_) hand_->enableTouch(false);
  show("btncanceltrust", false);
  show("imgtimer", false);
  for (int seat = 0; seat < 3; ++seat) {
    if (Widget* badge = headPart(seat, "loadlandtips")) badge->setVisible(false);
    if (Widget* mark = headPart(seat, "imgTrustee")) mark->setVisible(false);
  }
  cleanUp();
  if (hand_) {
    hand_->setAutoCenter(false);
    hand_->clear();
    hand_->setAllPokerDark(false);
  }
  if (bottom_) bottom_->clear();
  clearPlayedViews();
  show("imgcardbg1", false);
  show("imgcardbg2", false);
  drawAvatars();
}

void GameScene::onUserStatus(CNotification* n) {
  const auto* user = static_cast<const tagUserData*>(n->data);
  if (user == nullptr) return;
  CLandlordGame* game = CLandlordGame::Game();
  tagUserData* me = game->MeGameInfo();
  if (me == nullptr) return;
  const bool mine = user->dwUserID == me->dwUserID;
  // A user who stood up already carries the table "none": the seat is found by the
  // user remembered there, before users of other tables are sorted out.
  if (n->id == EN_NOTIFY_USER_STANDUP && !mine) {
    for (int seat = 0; seat < 3; ++seat) {
      if (seatUser_[seat] != user->dwUserID) continue;
      show("ready" + std::to_string(seat), false);
      if (Widget* head = seatWidget("imgheadbg", seat)) {
        head->setTouchEnabled(false);
        head->setVisible(false);
      }
      seatUser_[seat] = 0;
      setText("labusrname" + std::to_string(seat), "");
    }
    return;
  }
  if (!mine && user->wTableID != me->wTableID) {
    if (game->m_bGameStatus == STATUS_PLAYING) return;
    if (n->id == EN_NOTIFY_USER_READY) engine::log("GameScene: a user of another table is ready");
    return;
  }
  if (mine && user->cbUserStatus == US_SIT &&
      (n->id == EN_NOTIFY_USER_SIT || n->id == EN_NOTIFY_USER_READY)) {
    const bool wasOffline = offline_;
    for (int seat = 0; seat < 3; ++seat) show("imgcall" + std::to_string(seat), false);
    if (me->cbUserStatus <= US_SIT) {
      newHandReset();
      show("panel_comeintips", false);
      scheduleOnce("readyOffer", [this](float) { readyOffer(); },
                   static_cast<float>(readyDelay_) + 0.01f);
    }
    offline_ = false;
    offlineSeconds_ = offlinePhase_ = 0;
    hideActionButtons();
    if (wasOffline) clearPlayedViews();
    for (int seat = 0; seat < 3; ++seat) show("img_pass_" + std::to_string(seat), false);
    if (hand_) hand_->setAllPokerDark(false);
    show("btncanceltrust", false);
  }
  if (user->cbUserStatus == US_READY) {
    if (mine) {
      show("btnready", false);
      showTimer(-1, false);
      show("ready0", !matchRoom_);
    }
  }
  drawAvatars();
  if (endShown_ && !matchRoom_) {
    for (uint16_t chair = 0; chair < 3; ++chair) {
      const tagUserData* at = userAtChair(chair);
      const uint16_t seat = seatOf(chair);
      if (seat > 2 || seat == 0) continue;
      show("ready" + std::to_string(seat), at != nullptr && at->cbUserStatus == US_READY &&
                                                 game->m_bGameStatus == STATUS_FREE);
    }
  }
}

void GameScene::onUserComeIn(const tagUserData* user) {
  if (user == nullptr) return;
  CLandlordGame* game = CLandlordGame::Game();
  tagUserData* me = game->MeGameInfo();
  if (me == nullptr) return;
  if (game->m_bGameStatus == STATUS_PLAYING && user->wTableID != me->wTableID) return;
  // Users of the room who sit at no table carry table 0xFFFF, and so does the own user
  // before it is seated: those are no seats of this table. Only a user at the own, real
  // table with a chair outside 0..2 is an error.
  if (me->wTableID != kNoTable && user->wTableID == me->wTableID && user->wChairID > 2) {
    engine::log(">>>>>>>>>>showUserAvatarByStation userID%u nStation(:%d) Error! ", user->dwUserID,
                user->wChairID);
  }
  drawAvatars();
}

void GameScene::readyOffer() {
  if (!guideMode_) {
    const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
    if (me == nullptr || me->cbUserStatus != US_SIT) return;
  }
  if (readyDelay_ == 0 && !guideMode_) {
    onReady();
    return;
  }
  if (!endShown_) {
    readyAfterResult_ = true;  // made by the delayed end, when the table is cleared
    return;
  }
  readyAfterResult_ = false;
  if (Widget* timer = widget("imgtimer_0")) timer->setPosition(timerLayoutPos_ + engine::Vec2{100, 0});
  show("btnready", !matchRoom_);
  show("ready0", false);
  unschedule("autoLeave");
  if (matchRoom_) {
    scheduleOnce("autoReady", [this](float) { onReady(); }, 3.0f);
  } else if (waitingRelief_) {
    showTimer(-1, false);
  } else if (!guideMode_) {
    showTimer(TableRules::kReadySeconds, true);
    scheduleOnce("autoLeave", [this](float) { leaveTable(); }, 10.0f);
  }
  readyDelay_ = 0;
}

void GameScene::onReady() {
  readyAfterResult_ = false;
  show("btnready", false);
  show("ready0", !matchRoom_);
  if (Widget* timer = widget("imgtimer_0")) timer->setPosition(timerLayoutPos_ + engine::Vec2{100, 0});
  unschedule("autoLeave");
  delayedEnd();
  showTimer(-1, false);
  if (guideMode_) {
    if (guide_) guide_->GameBegin();
  } else {
    CLandlordGame::Game()->IAmReady();
  }
}

// ---- Leaving ------------------------------------------------------------------------------

void GameScene::keyBackClicked() {
  Widget* exit = widget("btnexit");
  if (exit == nullptr || !exit->isVisibleInTree()) return;
  setKeypadEnabled(false);
  onExitPressed();
}

void GameScene::onExitPressed() {
  if (matchRoom_) {
    CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_MATCH_MENU, nullptr, false,
                                                     static_cast<unsigned int>(-1)));
    return;
  }
  if (CLandlordGame::Game()->m_bGameStatus != STATUS_FREE) {
    showToast(CGlobal::getInstance()->GetText("GAS_CanNotExit"));
    setKeypadEnabled(true);
    return;
  }
  leaveTable();
}

void GameScene::leaveTable() {
  if (Widget* exit = widget("btnexit")) exit->setTouchEnabled(false);
  setKeypadEnabled(false);
  unschedule("autoLeave");
  if (guideMode_) {
    CGameConfigFlags::getInstance()->setGuideMode(false);
    SceneRouter::ShowLobby();
    return;
  }
  auto* standUp = new net_send::CPureNetOutMessage<8, 4>();
  standUp->SendSelfToNetwork();
  CLandlordGame* game = CLandlordGame::Game();
  game->m_bSitState = CLandlordGame::kSitNone;
  game->LoginPlaza();
}

// ---- Connection watch ---------------------------------------------------------------------

void GameScene::requestClose() {
  if (!closeRequested_) return;
  closeRequested_ = false;
  CNetProxy::getInstance()->CloseSocket(HertBreak);
  offline_ = true;
  engine::log("GameScene: connection closed for user %u", CGamePlayer::getInstance()->CurrentUserID());
}

void GameScene::everySecond() {
  // The announcement line's panel stays up only while a text scrolls.
  if (!announcement_.isShowing()) show("panel_hourse", false);
  if (!guideMode_) {
    requestClose();
    // The watch runs from the connection's start, so a server silent from the first
    // moment is noticed too.
    CHeartbeatWatch* watch = CHeartbeatWatch::getInstance();
    if (watch->TimedOut(kHeartbeatTimeout)) {
      if (tagUserData* me = CLandlordGame::Game()->MeGameInfo()) me->cbUserStatus = US_OFFLINE;
      engine::log("---- heart break is timeout -----");
      engine::log("---- heart break is timeout close socket -----");
      watch->Stop();
      closeRequested_ = true;
      requestClose();
    }
  }
  Widget* panel = widget("imgoffline");
  if (offline_ && CLandlordGame::Game()->m_bGameStatus != STATUS_FREE) {
    ++offlineSeconds_;
    if (offlineSeconds_ >= kOfflinePanelAfter && panel != nullptr) {
      panel->setVisible(true);
      for (int i = 0; i < 4; ++i) {
        if (auto dot = engine::ui::findWidget(panel, "dian" + std::to_string(i))) {
          dot->setVisible(offlinePhase_ >= i);
        }
      }
      offlinePhase_ = (offlinePhase_ + 1) % 4;
    }
  } else {
    if (panel != nullptr) panel->setVisible(false);
    offlineSeconds_ = offlinePhase_ = 0;
  }
}

void GameScene::onRawMessage(const CNetMsg* msg) {
  if (msg == nullptr) return;
  // The keep-alive (main 0, sub 1) renews the connection watch (CHeartbeatWatch).
  if (msg->wMainCmdID == 7 && msg->wSubCmdID == 101) {
    if (const auto* error = dynamic_cast<const net_recv::CGrLogonError*>(msg)) {
      std::string text(error->szText, strnlen(error->szText, sizeof(error->szText)));
      showToastGBK(text);
    }
  } else if (msg->wMainCmdID == 8 && msg->wSubCmdID == 103) {
    if (const auto* failed = dynamic_cast<const net_recv::CGrUserSitFailed*>(msg)) {
      showToast(CGlobal::getInstance()->GetError(failed->head.wErrorCode));
      scheduleOnce("leaveLater", [this](float) { leaveTable(); }, 2.0f);
    }
  }
}

// ---- System messages and web requests -----------------------------------------------------

void GameScene::onSystemMessage(unsigned int kind) {
  if (kind == CSystemMsgManager::kKindPlain) {
    CSystemMsgManager* queue = CSystemMsgManager::getInstance();
    if (queue->m_strCurMsg.empty()) {
      engine::log("GameScene: an empty announcement is skipped");
      queue->PopMsg();
      return;
    }
    show("panel_hourse", true);
    announcement_.show();
    schedule("announcementStrip", [this](float) { followAnnouncement(); }, 0.0f);
    return;
  }
  if (kind != CSystemMsgManager::kKindType1000 && kind != CSystemMsgManager::kKindType2000) {
    engine::log("GameScene: system message of unknown kind %u ignored", kind);
    return;
  }
  const bool closing = kind == CSystemMsgManager::kKindType1000;
  showToast(CGlobal::getInstance()->GetText(closing ? "GAS_GameClose" : "GAS_RoomNotEnter"),
            !closing);
  scheduleOnce("leaveLater", [this](float) { leaveTable(); }, 2.0f);
  CSystemMsgManager::getInstance()->PopMsg();
}

void GameScene::followAnnouncement() {
  if (announcement_.isShowing()) return;
  show("panel_hourse", false);
  unschedule("announcementStrip");
}

void GameScene::showToast(const std::string& text, bool tapToClose) {
  MessageBox(text, nullptr, tapToClose);
  auto scene = engine::SceneNode::getRunning();
  auto toast = scene ? scene->getChildByTag(dialog::kTagMessageLayer) : nullptr;
  engine::Node* strip = toast ? FindNode(toast.get(), kToastStrip) : nullptr;
  if (strip == nullptr) return;
  // Only the strip moves: the toast's tint still covers the whole window.
  const float up = kToastCentreY - strip->getWorldBoundingBox().getMidY();
  strip->setPosition(strip->getPosition() + engine::Vec2{0, up});
}

void GameScene::showToastGBK(const std::string& text) {
  std::string utf8 = text;
  GBKToUTF8(utf8);
  showToast(utf8);
}

void GameScene::requestBonusStatus() {
  if (!guideMode_) CGameConfig::getInstance()->requestGameBonusStatus(bonusKind());
}

void GameScene::requestExchangeScore() {
  if (!guideMode_) user_web::SendUserAction(web_action::kQueryCreditInfo);
}

// ---- The hub ------------------------------------------------------------------------------

void GameScene::Notify(CNotification* n) {
  if (n == nullptr) return;
  CLandlordGame* game = CLandlordGame::Game();
  const bool needsOwn = !guideMode_ && game->MeGameInfo() == nullptr;
  switch (n->id) {
    case EN_NOTIFY_IN_NET_MSG:
      onRawMessage(static_cast<const CNetMsg*>(n->data));
      return;
    case EN_NOTIFY_NET_BREAK:
      if (tagUserData* me = game->MeGameInfo()) me->cbUserStatus = US_OFFLINE;
      closeRequested_ = true;
      offline_ = true;
      return;
    case EN_NOTIFY_USER_SIT:
    case EN_NOTIFY_USER_STANDUP:
    case EN_NOTIFY_USER_READY:
    case EN_NOTIFY_USER_OFFLINE_STATUS:
    case EN_NOTIFY_USER_PLAY:
      if (!guideMode_) onUserStatus(n);
      return;
    case EN_NOTIFY_USERCOMEIN:
      if (!guideMode_) onUserComeIn(static_cast<const tagUserData*>(n->data));
      return;
    case EN_NOTIFY_GAME_READY:
      onReady();
      return;
    case EN_NOTIFY_APP_BACKGROUND:
      if (!inBackground_) effectsBeforeBackground_ = g_EffectState;
      inBackground_ = true;
      g_EffectState = false;
      return;
    case EN_NOTIFY_APP_FOREGROUND:
      // Back to the player's own setting, not always on.
      inBackground_ = false;
      scheduleOnce("effectsBack", [this](float) {
        if (!inBackground_) g_EffectState = effectsBeforeBackground_;
      }, 3.0f);
      return;
    case EN_NOTIFY_REFRESH_WEALTH:
      drawGold();
      return;
    case EN_NOTIFY_SYSTEM_MESSAGE:
      onSystemMessage(n->size);
      return;
    case EN_NOTIFY_NOTICE_CLOSED:
      leaveTable();
      return;
    case EN_NOTIFY_LOGIN_ROOM_OK:
      if (n->size != 0) {
        CGamePlayer::getInstance()->ConnectToRoom(true);
      } else {
        SceneRouter::ShowLobbyAfterTable();
      }
      return;
    case EN_NOTIFY_LOGIN_ROOM_FAILED:
      showToast(CGlobal::getInstance()->GetText("LoginPlaza"));
      return;
    case EN_NOTIFY_CONNECT_ROOM:
      if (n->size != 0) {
        game->LoginRoom(static_cast<uint16_t>(n->size));
      } else {
        SceneRouter::ShowLobbyAfterTable();
      }
      return;
    default:
      break;
  }
  if (needsOwn) return;
  switch (n->id) {
    case EN_NOTIFY_USER_TRUSTEE:
      onTrustee();
      return;
    case EN_NOTIFY_USER_OFFLINE:
      onOffline();
      return;
    case EN_NOTIFY_SEND_CARD:
      onDeal();
      return;
    case EN_NOTIFY_LAND_SCORE:
      onBid(false);
      return;
    case EN_NOTIFY_GRAB_LANDLORD:
      onBid(true);
      return;
    case EN_NOTIFY_BRIGHT_START:
      onBrightStart();
      return;
    case EN_NOTIFY_GAME_START:
      onGameStart();
      return;
    case EN_NOTIFY_OUT_CARD:
      onOutCard();
      return;
    case EN_NOTIFY_PASS_CARD:
      onPassCard();
      return;
    case EN_NOTIFY_GAME_END:
      onGameEnd();
      return;
    case EN_NOTIFY_USER_RETURN:
      onUserReturn();
      return;
    case EN_NOTIFY_DEBUG_POKER:
      onRevealedHands();
      return;
    default:
      return;
  }
}
