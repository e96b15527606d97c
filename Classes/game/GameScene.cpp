// The table scene: building, the hub, the ready offer, leaving, the connection watch and
// the system messages. The hand itself is the hand controller's; drawing is the stage's.
#include "game/GameScene.h"

#include <algorithm>
#include <cstring>

#include "SceneRouter.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/SafeFormat.h"
#include "base/SoundSwitches.h"
#include "base/net/CHeartbeatWatch.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CSystemMsgManager.h"
#include "database/DDZ_Server.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/TableResultView.h"
#include "game/TableSeats.h"
#include "game/TableToast.h"
#include "game/extras/MatchRoomView.h"
#include "game/extras/RandomTaskBanner.h"
#include "match/MatchRankLayer.h"
#include "game/extras/TableTopBar.h"
#include "game/guide/TableGuide.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/RoomRecvMessages.h"
#include "web/WebAction.h"
#include "web/data/CGameConfig.h"
#include "web/ui/UserWebAction.h"
#include "game/extras/ComplainAttach.h"

using engine::ui::Widget;

namespace {

// Seconds the guide hand's result shows before the guide points at the way out.
constexpr float kGuideEndSeconds = 3.0f;

// The table and chair of a user who sits at no table (the own user before it is seated).
constexpr uint16_t kNoTable = 0xFFFF;

// The messages the scene subscribes to in listen, together with the relief's own list. A new case
// in Notify is reached only if its id stands in one of the two lists.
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
    EN_NOTIFY_CONNECT_ROOM,     EN_NOTIFY_DEBUG_POKER,       EN_NOTIFY_CELL_SCORE,
    EN_NOTIFY_MATCH_SCORE,      EN_NOTIFY_MATCH_101,         EN_NOTIFY_MATCH_STATUS_UPDATE,
    EN_NOTIFY_RANDOM_TASK,      EN_NOTIFY_RANDOM_TASK_FINISH,
};

}  // namespace

std::shared_ptr<engine::SceneNode> GameScene::scene() {
  auto scene = engine::SceneNode::create();
  scene->addChild(create());
  return scene;
}

std::shared_ptr<GameScene> GameScene::create() { return createAs<GameScene>(); }

GameScene::GameScene() {
  // Read once: the scene keeps its mode for life, even after leaveTable has cleared the shared
  // flag.
  guideMode_ = CGameConfigFlags::getInstance()->isGuideMode();
  listen(true);
}

GameScene::~GameScene() { listen(false); }

void GameScene::setClockForTests(std::function<double()> clock) {
  // The watch is a shared instance, so the clock set here also holds for scenes made later.
  CHeartbeatWatch::getInstance()->SetClock(std::move(clock));
}

void GameScene::listen(bool on) {
  // Makes repeated calls harmless: the scene is registered once per id, and the destructor's call
  // takes back just what the constructor's call added.
  if (on == listening_) return;
  listening_ = on;
  for (EN_NOTIFY_ID id : kHandled) {
    if (on) {
      CMessageCenter::getInstance()->AddListenner(id, this);
    } else {
      CMessageCenter::getInstance()->RemoveListenner(id, this);
    }
  }
  for (EN_NOTIFY_ID id : TableRelief::kHandled) {
    if (on) {
      CMessageCenter::getInstance()->AddListenner(id, this);
    } else {
      CMessageCenter::getInstance()->RemoveListenner(id, this);
    }
  }
}

void GameScene::after(const std::string& name, float seconds, std::function<void()> action) {
  // The name is the handle by which a waiting action is found again, for pending and unschedule,
  // so two unrelated actions must not share one.
  scheduleOnce(name, [action](float) { action(); }, seconds);
}

void GameScene::every(const std::string& name, float seconds, std::function<void()> action) {
  schedule(name, [action](float) { action(); }, seconds);
}

// ---- Building ---------------------------------------------------------------------------

std::unique_ptr<HandRules> GameScene::newRules() { return std::make_unique<HandRules>(); }

std::unique_ptr<TableStage> GameScene::newStage() {
  return std::make_unique<TableStage>(*this, guideMode_);
}

void GameScene::buildLayout() {
  rules_ = newRules();
  // The stage and the controller need each other: the stage is made first because the controller
  // takes it by reference, then readFrom gives it the controller before build runs.
  stage_ = newStage();
  controller_ = std::make_unique<HandController>(*stage_, *this, *rules_, guideMode_);
  stage_->readFrom(controller_.get());
  stage_->build();
  recorder_ = std::make_unique<TableCardRecorder>(*stage_, *this, guideMode_);
}

void GameScene::onEnter() {
  engine::Layer::onEnter();
  // The hand view comes into being with the wiring, so its presence marks a later entry. The stage
  // itself must already exist from buildLayout.
  if (stage_->handView()) return;  // entered once already: the widgets are wired
  wireWidgets();
}

void GameScene::wireWidgets() {
  // The button actions keep this bare pointer, so controller_ must not be replaced once the
  // widgets are wired.
  HandController* hand = controller_.get();
  TableStage::Actions actions;
  actions.ready = [this] { onReady(); };
  actions.pass = [hand] { hand->onPass(); };
  actions.play = [hand] { hand->onPlayPressed(); };
  actions.hint = [hand] { hand->onHint(); };
  actions.exit = [this] { onExitPressed(); };
  actions.call = [hand](int answer) { hand->onCall(answer); };
  actions.grab = [hand](int answer) { hand->onGrab(answer); };
  actions.start = [hand](int answer) { hand->onStart(answer); };
  actions.trustee = [hand](bool on) { hand->onTrusteeButton(on); };
  actions.smartSelect = [hand] { hand->onSmartSelect(); };
  stage_->wireWidgets(actions);
  recorder_->wireWidgets();
  if (Widget* root = stage_->root()) {
    announcement_.attach(engine::ui::findWidget(root, "panel_hourse"),
                         std::dynamic_pointer_cast<engine::ui::Text>(
                             engine::ui::findWidget(root, "labhourse")));
  }
  const tagGameServer* room = CLandlordGame::Game()->CurRoom();
  // Without a current room the table counts as an ordinary one. The flag has to be settled before
  // wireExtras, which passes it to the chat, the gold box and the relief and decides by it whether
  // there is a complaint layer.
  matchRoom_ = room != nullptr && room->wSortID > CLandlordGame::kLastOrdinaryRoom;
  controller_->setFastRoom(room != nullptr && room->wStationID > 10000);
  stage_->setRoom(matchRoom_);
  wireExtras();
  stage_->show("panel_tool_match", matchRoom_);
  stage_->show("panel_tool_1", !matchRoom_);
  if (matchRoom_) {
    matchView_ = std::make_unique<MatchRoomView>(*stage_);
    matchView_->apply(*room);
    // A refused exit leaves the table's back key on again.
    MatchRankLayer::attachTo(this, [this] { setKeypadEnabled(true); });
  }
  topBar_ = std::make_unique<TableTopBar>(*stage_);
  topBar_->attach();
}

void GameScene::wireExtras() {
  HandController* hand = controller_.get();
  const bool guide = guideMode_;
  TableChat::Hooks chatHooks;
  chatHooks.handRunning = [hand] { return hand->inHand(); };
  chatHooks.ownChair = [guide] { return table_seats::OwnChair(guide); };
  chatHooks.seatOf = [guide](uint16_t chair) { return table_seats::SeatOf(chair, guide); };
  // The hooks are copied here, not moved, because the player details take handRunning from them
  // below.
  chat_ = std::make_unique<TableChat>(*stage_, guideMode_, chatHooks);
  chat_->wire(matchRoom_);
  PlayerDetails::Hooks detailHooks;
  detailHooks.handRunning = chatHooks.handRunning;
  detailHooks.userAtSeat = [guide](int seat) -> const tagUserData* {
    // Seats are places on the screen and chairs are table numbers. The mapping is known only from
    // chair to seat, so the three chairs are tried until one maps to the wanted seat; null means
    // that none does.
    for (uint16_t chair = 0; chair < 3; ++chair) {
      if (table_seats::SeatOf(chair, guide) == seat) return table_seats::UserAtChair(chair);
    }
    return nullptr;
  };
  details_ = std::make_unique<PlayerDetails>(*stage_, guideMode_, std::move(detailHooks));
  details_->wire();
  goldBox_ = std::make_unique<TableGoldBox>(*stage_, *this, guideMode_ || matchRoom_, bonusKind());
  goldBox_->wire();
  randomTask_ = std::make_unique<RandomTaskBanner>(*stage_, guideMode_, [this] {
    // The top bar is made after these extras, so the callback has to test for it.
    if (topBar_) topBar_->drawCredit();
  });
  if (!matchRoom_ && !guideMode_) {
    complaint_ = AppendComplainLayer(this);
  }
  TableRelief::Hooks reliefHooks;
  reliefHooks.after = [this](const std::string& name, float seconds, std::function<void()> action) {
    after(name, seconds, std::move(action));
  };
  // Lets the relief bring the ready offer back after readyOffer has held its clock for it.
  reliefHooks.offerReady = [this] { readyOffer(); };
  relief_ = std::make_unique<TableRelief>(*this, matchRoom_, guideMode_, std::move(reliefHooks));
}

void GameScene::onMatchNotice(EN_NOTIFY_ID id) {
  // Notify calls this in match rooms only, where wireWidgets has made matchView_. A status update
  // ends the result display early and stops the clock, EN_NOTIFY_MATCH_101 starts over with
  // multiple 1, and what is left redraws the scores.
  if (id == EN_NOTIFY_MATCH_STATUS_UPDATE) {
    delayedEnd();
    controller_->showTimer(-1, false);
    return;
  }
  if (id == EN_NOTIFY_MATCH_101) {
    CLandlordGame::Game()->GetGameTable().m_wMultiple = 1;
    stage_->drawMultiple();
    matchView_->restart();
    return;
  }
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const tagUserData* user = table_seats::UserAtChair(chair);
    const uint16_t seat = controller_->seatOf(chair);
    // A seat above 2 means that the chair has no place on the screen.
    if (seat > 2) continue;
    matchView_->drawSeatScore(seat, user == nullptr ? 0 : user->llScore);
  }
}

void GameScene::handOverPlayersToComplaint() {
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  if (!complaint_ || me == nullptr) return;
  // Lists the other players in chair order, a comma after each: with own id 7 and the others 12
  // and 15 the text is "12,15,". Empty chairs add nothing.
  std::string others;
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const tagUserData* user = table_seats::UserAtChair(chair);
    if (user != nullptr && user->dwUserID != me->dwUserID) others += std::to_string(user->dwUserID) + ",";
  }
  complaint_->setPlayers(me->dwUserID, others);
}

void GameScene::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  // The animations are loaded right below, so finding them loaded means that this set-up has
  // already run.
  if (stage_->effects().loaded()) return;
  stage_->loadAnimations();
  if (!guideMode_) {
    requestExchangeScore();
    requestBonusStatus();
  }
  cleanUp();
  recorder_->reset();
  setKeypadEnabled(true);
  schedule("clockLabel", [this](float) { topBar_->refreshClock(); }, TableTopBar::kClockSeconds);
  if (guideMode_) {
    // The guide table has its own dealer in place of the room connection. It is initialised before
    // the controller gets it and before the guide's first step, since a press on "ready" calls its
    // GameBegin.
    guide_ = std::make_unique<DDZ_Server>();
    guide_->init();
    controller_->setGuide(guide_.get());
    readyDelay_ = 1;  // the guide waits for the player to press "ready"
    readyOffer();
    startGuideSteps();
  } else {
    CGamePlayer::getInstance()->ConnectToRoom(true);
    relief_->checkWealth();
  }
}

void GameScene::onExit() {
  announcement_.detach();  // a line still scrolling stays queued for the next screen
  // Drops the waiting actions, so that none of them, such as "autoLeave" or "leaveLater", fires
  // once the scene is off the screen.
  unscheduleAllCallbacks();
  engine::Layer::onExit();
}

void GameScene::cleanUp() {
  schedule("watchers", [this](float) { everySecond(); }, 1.0f);
  scheduleOnce("announcement", [](float) { CSystemMsgManager::getInstance()->ProcessMsg(); },
               1.0f);
  stage_->playMusic(matchRoom_ ? "MUSICFILE_MATCHBG" : "MUSICFILE_GAMEBG");
  stage_->drawGold();
  CGameTable& table = CLandlordGame::Game()->GetGameTable();
  // Anyone who still needs the hand's multiple has to save it before calling cleanUp, as onGameEnd
  // does.
  table.m_wMultiple = 1;
  stage_->drawMultiple();
  stage_->show("selfbright", false);
  for (int seat = 0; seat < 3; ++seat) stage_->showDisconnected(seat, false);
  if (randomTask_) randomTask_->reset();
  table.m_bTurnCardCount = 0;
}

// ---- The hand's events around the controller ---------------------------------------------

void GameScene::onDeal() {
  // Timers of the previous hand must not reach into the new one: "autoLeave" would take the player
  // from the table in mid-hand, and "delayedEnd" would clear the result and put the multiple back
  // to 1.
  unschedule("autoLeave");
  unschedule("delayedEnd");
  readyAfterResult_ = false;
  // The delayed end was just cancelled, so nothing else would set this; left false, it would hold
  // back newHandReset and the ready offer.
  endShown_ = true;
  controller_->onDeal();
  requestBonusStatus();
}

void GameScene::onBrightStart() { controller_->onBrightStart(); }
void GameScene::onGameStart() {
  controller_->onGameStart();
  // The guide moves on only after the controller has handled the start.
  if (guideSteps_) guideSteps_->onPlayBegun();
}

void GameScene::onGameEnd() {
  CLandlordGame* game = CLandlordGame::Game();
  CGameTable& table = game->GetGameTable();
  const CMD_S_GameEnd& end = rules_->endRecord();
  controller_->onGameEnd();
  // From here until delayedEnd the result stays on the table: newHandReset does nothing and
  // readyOffer only notes that an offer is due.
  endShown_ = false;
  readyDelay_ = 5;
  if (!guideMode_) {
    if (const tagUserData* me = game->MeGameInfo()) {
      const tagGameServer* room = game->CurRoom();
      int32_t minimum = 0;
      // Copies the room's minimum from bytes 84 to 87 of its record, whatever their alignment. A
      // change to the layout of tagGameServer has to be followed here. Without a room the minimum
      // stays 0.
      if (room != nullptr) std::memcpy(&minimum, reinterpret_cast<const uint8_t*>(room) + 84, 4);
      if (TableRules::IsShortOfChips(me->dwGold, minimum)) {
        std::string text;
        // The toast appears only if the minimum could be put into the text.
        if (FormatIntegers(CGlobal::getInstance()->GetText("GAS_ChipsNotEnough"), {minimum}, text)) {
          ShowTableToast(text);
        }
      }
    }
  }
  const uint16_t own = controller_->ownChair();
  TableResultView(*stage_, guideMode_).showHandResult(end, own);
  TableResultView(*stage_, guideMode_).showCardsLeft(end, *rules_);
  TableResultView(*stage_, guideMode_).hideOpenHandAndBadges();
  // Either flag doubles the multiple once, 6 becoming 12; with both set it is still doubled once,
  // and the bSpring animation is the one played.
  if (end.bSpring != 0 || end.bUnSpring != 0) {
    table.m_wMultiple = static_cast<uint16_t>(table.m_wMultiple * 2);
    stage_->drawMultiple();
    stage_->effects().playSpring(end.bSpring != 0);
  }
  // cleanUp writes 1 into the table, so the value is carried around the call: 12 is saved, becomes
  // 1 inside, and is put back as 12.
  const uint16_t multiple = table.m_wMultiple;
  cleanUp();
  table.m_wMultiple = multiple;  // the result shows the hand's multiple until the next deal
  stage_->drawMultiple();
  stage_->drawAvatars();
  // The result stays for six seconds unless onReady or a match status update ends it sooner;
  // delayedEnd cancels this timer itself.
  scheduleOnce("delayedEnd", [this](float) { delayedEnd(); }, 6.0f);
  // The hand's gold has come by now: a player left short of it is offered the relief.
  scheduleOnce("reliefCheck", [this](float) { relief_->checkWealth(); }, 1.0f);
  TableResultView(*stage_, guideMode_).clearRevealedHands();
  stage_->effects().showScoresWithoutAnimation();
  if (guideSteps_ && TableGuide::IsRunning()) {
    // The guide hand is over: the result shows, then the guide points at the way out.
    guideSteps_->onHandEnded();
    randomTask_->showGuideFinished();
    scheduleOnce("guideEnd", [this](float) { guideSteps_->onEndShown(); }, kGuideEndSeconds);
  } else if (guideMode_) {
    // With a delay of 5 this fires while the result still shows, so readyOffer only sets
    // readyAfterResult_, and the button appears when delayedEnd runs at 6 seconds.
    scheduleOnce("readyOffer", [this](float) { readyOffer(); }, static_cast<float>(readyDelay_));
  }
}

void GameScene::delayedEnd() {
  // This also runs before its time, from onReady and onMatchNotice; the timer still waiting would
  // otherwise run it again during the next hand.
  unschedule("delayedEnd");
  TableResultView(*stage_, guideMode_).clearAfterResult();
  endShown_ = true;
  recorder_->reset();
  requestBonusStatus();
  // The finished hand's multiple leaves with its cards; the empty table shows 1.
  CLandlordGame::Game()->GetGameTable().m_wMultiple = 1;
  stage_->drawMultiple();
  // An offer that fell due during the result is made now. endShown_ is already true, so readyOffer
  // does not put it off again.
  if (readyAfterResult_) readyOffer();
}

void GameScene::onUserReturn() {
  stage_->show("panel_comeintips", false);
  // Coming back ends the offline state: the watch starts afresh, and the own status, which a
  // broken connection had set to US_OFFLINE, becomes US_PLAYING before the controller rebuilds the
  // hand.
  watch_.reset();
  schedule("watchers", [this](float) { everySecond(); }, 1.0f);
  if (tagUserData* me = CLandlordGame::Game()->MeGameInfo()) me->cbUserStatus = US_PLAYING;
  controller_->onUserReturn();
}

// ---- Ready and the new hand ---------------------------------------------------------------

void GameScene::newHandReset() {
  // While the result still shows nothing is reset, so the cards and scores stay readable;
  // delayedEnd clears them later.
  if (!endShown_) return;
  watch_.reset();
  controller_->endHand();
  CLandlordGame::Game()->m_bGameStatus = STATUS_FREE;
  TableResultView(*stage_, guideMode_).clearForNewHand();
  cleanUp();
  if (UIPoker* hand = stage_->handView()) {
    hand->setAutoCenter(false);
    hand->clear();
    hand->setAllPokerDark(false);
  }
  if (UIPoker* bottom = stage_->bottomView()) bottom->clear();
  stage_->clearPlayedViews();
  stage_->show("imgcardbg1", false);
  stage_->show("imgcardbg2", false);
  stage_->drawAvatars();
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
    stage_->clearSeatOfUser(user->dwUserID);
    return;
  }
  // News of other tables is dropped, silently during a hand. Between hands a "ready" from
  // elsewhere is logged first.
  if (!mine && user->wTableID != me->wTableID) {
    if (game->m_bGameStatus == STATUS_PLAYING) return;
    if (n->id == EN_NOTIFY_USER_READY) engine::log("GameScene: a user of another table is ready");
    return;
  }
  if (mine && user->cbUserStatus == US_SIT &&
      (n->id == EN_NOTIFY_USER_SIT || n->id == EN_NOTIFY_USER_READY)) {
    // Read before watch_.reset() below; it decides whether the cards played before the break are
    // cleared.
    const bool wasOffline = watch_.isOffline();
    for (int seat = 0; seat < 3; ++seat) stage_->show("imgcall" + std::to_string(seat), false);
    if (me->cbUserStatus <= US_SIT) {
      newHandReset();
      stage_->show("panel_comeintips", false);
      // After a hand the delay is 5, so the offer comes 5.01 seconds after sitting down. Once an
      // offer has been made the delay is 0, and the next one comes after 0.01 seconds and makes
      // the player ready without the button.
      scheduleOnce("readyOffer", [this](float) { readyOffer(); },
                   static_cast<float>(readyDelay_) + 0.01f);
    }
    watch_.reset();
    stage_->hideActionButtons();
    if (wasOffline) stage_->clearPlayedViews();
    for (int seat = 0; seat < 3; ++seat) stage_->show("img_pass_" + std::to_string(seat), false);
    stage_->setHandDark(false);
    stage_->show("btncanceltrust", false);
  }
  if (user->cbUserStatus == US_READY) {
    if (mine) {
      // The own ready mark takes the place of the button and its clock; a match room shows no
      // mark.
      stage_->show("btnready", false);
      controller_->showTimer(-1, false);
      stage_->show("ready0", !matchRoom_);
    }
  }
  stage_->drawAvatars();
  // Marks the other two seats, and only between hands with the result gone. Seat 0 is skipped
  // because the own mark is set above and in onReady.
  if (endShown_ && !matchRoom_) {
    for (uint16_t chair = 0; chair < 3; ++chair) {
      const tagUserData* at = table_seats::UserAtChair(chair);
      const uint16_t seat = controller_->seatOf(chair);
      if (seat > 2 || seat == 0) continue;
      stage_->show("ready" + std::to_string(seat), at != nullptr && at->cbUserStatus == US_READY &&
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
  stage_->drawAvatars();
}

void GameScene::readyOffer() {
  // Outside the guide the offer is for a seated user who is not ready yet. A timer that fires
  // after the player has become ready or stood up therefore does nothing.
  if (!guideMode_) {
    const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
    if (me == nullptr || me->cbUserStatus != US_SIT) return;
  }
  // A delay of 0 means that the offer was already made since the last hand's end, so the player
  // becomes ready at once. onGameEnd sets it back to 5, and then the button is shown again.
  if (readyDelay_ == 0 && !guideMode_) {
    onReady();
    return;
  }
  if (!endShown_) {
    readyAfterResult_ = true;  // made by the delayed end, when the table is cleared
    return;
  }
  readyAfterResult_ = false;
  stage_->placeOwnClock(false);
  stage_->show("btnready", !matchRoom_);
  stage_->show("ready0", false);
  unschedule("autoLeave");
  if (matchRoom_) {
    // A match room has no ready button: the player becomes ready by itself after three seconds.
    scheduleOnce("autoReady", [this](float) { onReady(); }, 3.0f);
  } else if (relief_ && relief_->waiting()) {
    // While the relief is waiting no clock runs and "autoLeave" is not set, so the player is not
    // sent away meanwhile.
    controller_->showTimer(-1, false);
  } else if (!guideMode_) {
    controller_->showTimer(TableRules::kReadySeconds, true);
    // The player leaves after ten seconds unless onReady, onDeal or leaveTable cancels this. The
    // clock shown takes its time from kReadySeconds, so a change to one does not change the other.
    scheduleOnce("autoLeave", [this](float) { leaveTable(); }, 10.0f);
  }
  readyDelay_ = 0;
}

void GameScene::onReady() {
  // Cleared before delayedEnd is called below: delayedEnd would otherwise make the offer again,
  // and with a delay of 0 that would lead straight back here.
  readyAfterResult_ = false;
  stage_->show("btnready", false);
  stage_->show("ready0", !matchRoom_);
  stage_->placeOwnClock(false);
  unschedule("autoLeave");
  // Becoming ready during the result takes the result away at once instead of after its six
  // seconds.
  delayedEnd();
  controller_->showTimer(-1, false);
  if (guideMode_) {
    // In the guide the local dealer starts the hand; at a real table the server is told that the
    // player is ready.
    if (guide_) guide_->GameBegin();
  } else {
    CLandlordGame::Game()->IAmReady();
  }
}

// ---- Leaving ------------------------------------------------------------------------------

void GameScene::keyBackClicked() {
  if (guideMode_) {
    // The back key always leaves the guide table, in the middle of the guide hand too.
    // A guide left this way is not offered again in this session; it was not finished,
    // so the server offers it again on a later logon.
    setKeypadEnabled(false);
    // State 2 is kept as it is; any other state becomes 0.
    if (CGameConfig::getInstance()->getGuideState() != 2) CGameConfig::getInstance()->setGuideState(0);
    leaveTable();
    return;
  }
  Widget* exit = stage_->widget("btnexit");
  // The back key stands for the exit button and does nothing while that button is not to be seen.
  if (exit == nullptr || !exit->isVisibleInTree()) return;
  // Off until the exit is decided, so a second press does not repeat it. onExitPressed turns it on
  // again when it refuses, and in a match room the rank layer's callback does.
  setKeypadEnabled(false);
  onExitPressed();
}

void GameScene::onExitPressed() {
  if (matchRoom_) {
    // In a match room the button only asks for the match menu; the table is not left from here.
    CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_MATCH_MENU, nullptr, false,
                                                     static_cast<unsigned int>(-1)));
    return;
  }
  if (CLandlordGame::Game()->m_bGameStatus != STATUS_FREE) {
    ShowTableToast(CGlobal::getInstance()->GetText("GAS_CanNotExit"));
    // Takes back what keyBackClicked did, so the player can try again after the hand.
    setKeypadEnabled(true);
    return;
  }
  leaveTable();
}

void GameScene::leaveTable() {
  // The button and the back key are both switched off so that leaving is not started twice.
  if (Widget* exit = stage_->widget("btnexit")) exit->setTouchEnabled(false);
  setKeypadEnabled(false);
  unschedule("autoLeave");
  if (guideMode_) {
    unscheduleAllCallbacks();  // the robots stop with the guide hand
    controller_->endHand();
    CLandlordGame::Game()->m_bGameStatus = STATUS_FREE;
    // Cleared before the lobby is shown, so that a table opened afterwards is not built as a guide
    // table.
    CGameConfigFlags::getInstance()->setGuideMode(false);
    SceneRouter::ShowLobby();
    return;
  }
  auto* standUp = new net_send::CPureNetOutMessage<8, 4>();
  standUp->SendSelfToNetwork();
  CLandlordGame* game = CLandlordGame::Game();
  // The sit state is dropped before going back to the plaza. This branch does not switch scenes
  // itself: Notify does so on EN_NOTIFY_CONNECT_ROOM or EN_NOTIFY_LOGIN_ROOM_OK with a size of 0.
  game->m_bSitState = CLandlordGame::kSitNone;
  game->LoginPlaza();
}

// ---- The novice guide ---------------------------------------------------------------------

void GameScene::startGuideSteps() {
  HandController* hand = controller_.get();
  TableGuide::Actions actions;
  actions.ready = [this] { onReady(); };
  // The guide's steps use the same handlers as the buttons, but with fixed answers: 1 to the call
  // and 0 to the start question.
  actions.call = [hand] { hand->onCall(1); };
  actions.start = [hand] { hand->onStart(0); };
  actions.play = [hand] { hand->onPlayPressed(); };
  actions.exit = [this] { onExitPressed(); };
  guideSteps_ = std::make_unique<TableGuide>(*this, *stage_, std::move(actions));
  guideSteps_->onSeated();
}

// The guide's steps that follow the hand's events (after the scene has handled them).
void GameScene::guideAfter(CNotification* n) {
  if (!guideSteps_) return;
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  const uint16_t own = controller_->ownChair();
  switch (n->id) {
    case EN_NOTIFY_SEND_CARD:
      // The call step waits for the deal to be laid out.
      schedule("guideDealt", [this, own](float) {
        // Looked at every 0.1 seconds until the "deal" timer is gone, then the check removes
        // itself. The game state is read only after that, since the turn may have changed while
        // the cards were laid out.
        if (pending("deal")) return;
        unschedule("guideDealt");
        CLandlordGame* g = CLandlordGame::Game();
        if (g->m_bGameStatus == STATUS_SCORE && g->GetGameTable().m_wCurrentUser == own) {
          guideSteps_->onDealShown();
        }
      }, 0.1f);
      return;
    case EN_NOTIFY_BRIGHT_START:
      // The guide goes on, and the task is shown, only if the own player became the landlord.
      if (table.m_wBankerUser == own && TableGuide::IsRunning()) {
        guideSteps_->onLandlordKnown();
        randomTask_->showTask();
      }
      return;
    case EN_NOTIFY_PASS_CARD:
      if (game->m_bGameStatus == STATUS_PLAYING && table.m_wCurrentUser == own) {
        guideSteps_->onTurnAfterPass();
      }
      return;
    default:
      return;
  }
}

// ---- Connection watch ---------------------------------------------------------------------

void GameScene::everySecond() {
  // The announcement line's panel stays up only while a text scrolls.
  if (!announcement_.isShowing()) stage_->show("panel_hourse", false);
  watch_.everySecond(*stage_, guideMode_);
}

void GameScene::onRawMessage(const CNetMsg* msg) {
  if (msg == nullptr) return;
  // The keep-alive (main 0, sub 1) renews the connection watch (CHeartbeatWatch).
  if (msg->wMainCmdID == 7 && msg->wSubCmdID == 101) {
    if (const auto* error = dynamic_cast<const net_recv::CGrLogonError*>(msg)) {
      // The text may fill its field without a closing zero, so its length is limited to the
      // field's size.
      std::string text(error->szText, strnlen(error->szText, sizeof(error->szText)));
      ShowTableToastGBK(text);
    }
  } else if (msg->wMainCmdID == 8 && msg->wSubCmdID == 103) {
    if (const auto* failed = dynamic_cast<const net_recv::CGrUserSitFailed*>(msg)) {
      ShowTableToast(CGlobal::getInstance()->GetError(failed->head.wErrorCode));
      // Two seconds leave the message readable before the table goes.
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
      // An empty line has nothing to scroll, so it is taken off the queue at once.
      queue->PopMsg();
      return;
    }
    stage_->show("panel_hourse", true);
    announcement_.show();
    // Checks again and again whether the text has run out, so the panel goes as soon as it ends
    // and not only at the next one-second check.
    schedule("announcementStrip", [this](float) { followAnnouncement(); }, 0.0f);
    return;
  }
  if (kind != CSystemMsgManager::kKindType1000 && kind != CSystemMsgManager::kKindType2000) {
    engine::log("GameScene: system message of unknown kind %u ignored", kind);
    return;
  }
  // The two kinds differ in their text and in the toast's second argument; both take the player
  // from the table after two seconds.
  const bool closing = kind == CSystemMsgManager::kKindType1000;
  ShowTableToast(CGlobal::getInstance()->GetText(closing ? "GAS_GameClose" : "GAS_RoomNotEnter"),
            !closing);
  scheduleOnce("leaveLater", [this](float) { leaveTable(); }, 2.0f);
  CSystemMsgManager::getInstance()->PopMsg();
}

void GameScene::followAnnouncement() {
  if (announcement_.isShowing()) return;
  stage_->show("panel_hourse", false);
  // The check stops itself; the next plain message starts it again.
  unschedule("announcementStrip");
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
  // Messages in the first switch are handled even without an own user. Those in the second concern
  // the hand and are dropped without one, except in the guide, which needs none.
  const bool needsOwn = !guideMode_ && game->MeGameInfo() == nullptr;
  switch (n->id) {
    case EN_NOTIFY_IN_NET_MSG:
      onRawMessage(static_cast<const CNetMsg*>(n->data));
      // The chat gets the same raw message after the scene and picks out its own.
      if (chat_) chat_->onNetMessage(static_cast<const CNetMsg*>(n->data));
      return;
    case EN_NOTIFY_NET_BREAK:
      if (tagUserData* me = game->MeGameInfo()) me->cbUserStatus = US_OFFLINE;
      watch_.netBreak();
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
      // Saved only on the first of several background messages; a second one would store the false
      // set below, and the sound would stay off after the return.
      if (!inBackground_) effectsBeforeBackground_ = g_EffectState;
      inBackground_ = true;
      g_EffectState = false;
      return;
    case EN_NOTIFY_APP_FOREGROUND:
      // Back to the player's own setting, not always on.
      inBackground_ = false;
      scheduleOnce("effectsBack", [this](float) {
        // If the app went to the background again within the three seconds, the sound stays off
        // and the saved setting is kept for the next return.
        if (!inBackground_) g_EffectState = effectsBeforeBackground_;
      }, 3.0f);
      return;
    case EN_NOTIFY_MISSION_LIST:
    case EN_NOTIFY_MISSION_REWARD:
      if (relief_) relief_->onNotify(*n);
      return;
    case EN_NOTIFY_CELL_SCORE:
      // For this message the size field carries the score itself, not the length of any data.
      stage_->setText("lab_matchscore", std::to_string(n->size));
      return;
    case EN_NOTIFY_MATCH_SCORE:
    case EN_NOTIFY_MATCH_101:
    case EN_NOTIFY_MATCH_STATUS_UPDATE:
      if (matchRoom_) onMatchNotice(n->id);
      return;
    case EN_NOTIFY_REFRESH_WEALTH:
      stage_->drawGold();
      if (topBar_) topBar_->drawCredit();
      return;
    case EN_NOTIFY_SYSTEM_MESSAGE:
      onSystemMessage(n->size);
      return;
    case EN_NOTIFY_NOTICE_CLOSED:
      leaveTable();
      return;
    case EN_NOTIFY_LOGIN_ROOM_OK:
      // A non-zero size leads on into the room connection; 0 means that there is no room to enter,
      // and the lobby follows.
      if (n->size != 0) {
        CGamePlayer::getInstance()->ConnectToRoom(true);
      } else {
        SceneRouter::ShowLobbyAfterTable();
      }
      return;
    case EN_NOTIFY_LOGIN_ROOM_FAILED:
      ShowTableToast(CGlobal::getInstance()->GetText("LoginPlaza"));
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
      controller_->onTrustee();
      return;
    case EN_NOTIFY_USER_OFFLINE:
      controller_->onOffline();
      return;
    case EN_NOTIFY_SEND_CARD:
      onDeal();
      // The guide follows the scene's own handling, because its step waits for the "deal" timer
      // and reads the state that the deal has set.
      guideAfter(n);
      return;
    case EN_NOTIFY_LAND_SCORE:
      // Calling and grabbing share one handler; the flag is true for a grab.
      controller_->onBid(false);
      return;
    case EN_NOTIFY_GRAB_LANDLORD:
      controller_->onBid(true);
      return;
    case EN_NOTIFY_BRIGHT_START:
      onBrightStart();
      guideAfter(n);
      return;
    case EN_NOTIFY_GAME_START:
      // The chairs are read at each start, so a complaint names the players of the current hand.
      handOverPlayersToComplaint();
      onGameStart();
      return;
    case EN_NOTIFY_OUT_CARD:
      controller_->onOutCard();
      return;
    case EN_NOTIFY_PASS_CARD:
      controller_->onPassCard();
      guideAfter(n);
      return;
    case EN_NOTIFY_GAME_END:
      onGameEnd();
      return;
    case EN_NOTIFY_USER_RETURN:
      onUserReturn();
      return;
    case EN_NOTIFY_RANDOM_TASK:
      randomTask_->showTask();
      return;
    case EN_NOTIFY_RANDOM_TASK_FINISH:
      randomTask_->showFinished(static_cast<int32_t>(n->size));
      return;
    case EN_NOTIFY_DEBUG_POKER:
      // The revealed hands are laid out from the own chair, so a real one, 0 to 2, is needed.
      if (controller_->ownChair() <= 2) {
        TableResultView(*stage_, guideMode_).showRevealedHands(controller_->ownChair());
      }
      return;
    default:
      return;
  }
}
