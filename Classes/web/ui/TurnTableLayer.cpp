/*
 * Runs the lucky wheel from opening to prize. Once the layer has entered, it fills the prize slots
 * and rule rows from CTaskData and draws the counter from CPropsData; a full counter enables the
 * spin button. A spin sends one web request and sets waiting_, which holds back counter updates
 * until either the answer comes through Notify or the timer declares it lost. A matching prize
 * turns the inner wheel, and the end of that turn reveals the result and asks for fresh amounts.
 * atTable_, read once on entering, decides the layout and whether a tap on the main panel closes
 * the layer.
 */
#include "web/ui/TurnTableLayer.h"

#include <algorithm>
#include <string>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/SafeFormat.h"
#include "database/CAppStatus.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "database/CTaskData.h"
#include "dialogs/CUnavailableLayer.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "dialogs/LoadingLayer.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/actions/ArmatureAnimation.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/EaseAction.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/RepeatForever.h"
#include "engine/gfx/actions/RotateBy.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "lobby/CLobbyScene.h"
#include "web/CHTTPRequest.h"
#include "web/WebAction.h"
#include "web/ui/CDownloadImage.h"
#include "web/ui/UserWebAction.h"

using engine::ui::Button;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// The constructor and destructor both walk this list, so an id added here is registered and
// removed together; Notify then needs a branch for it.
const EN_NOTIFY_ID kListened[] = {EN_NOTIFY_WEB_LUCKY_WHEEL, EN_NOTIFY_PRIVILEGE_INFO,
                                  EN_NOTIFY_LOGIN_ROOM_FAILED};
constexpr const char* kAniFolder = "turntable/TurnTableAni/";
constexpr const char* kAniName = "TurnTableAni";
constexpr int kChargeTaskType = 3;  // web tasks that tell how the counter fills
constexpr int kClassicKind = 203;
constexpr int kPrizeCredit = 23;

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

// If formatting fails, the caller gets the format text itself with its placeholder unfilled, so a
// label is never left blank by a failure here.
std::string FormatInt(const std::string& format, long long value) {
  std::string out;
  return FormatIntegers(format, {value}, out) ? out : format;
}

void SetLabel(const Widget* scope, const char* name, const std::string& text) {
  if (auto label = engine::ui::findWidgetAs<engine::ui::Text>(scope, name)) label->setText(text);
}

// The picture of a prop by URL; the configured prop description decides the id used.
void LoadPropPicture(const std::shared_ptr<engine::ui::ImageView>& image, int propId) {
  if (!image) return;
  // Chips and credit have pictures of their own until (or instead of) the downloaded one.
  image->loadTexture(propId == kPrizeCredit ? "task/icon_score.png" : "task/icon_chips.png");
  // A description with id 0 counts as no configured picture, and the URL is then built from propId
  // itself.
  const int id = CPropsData::getInstance()->getPropDescription(propId).nPropID;
  std::string url;
  if (FormatIntegers(Text("NL_TurnTable_ImageURL"), {id != 0 ? id : propId}, url)) {
    CDownloadImage::getInstance()->downloadImage(url, image);
  }
}

// The lobby the wheel was opened over: an ancestor, or a layer of the running scene.
CLobbyScene* LobbyBeneath(engine::Node* wheel) {
  // The search starts at the wheel itself and climbs. If no ancestor is a lobby, only the direct
  // children of the running scene are tried, so a lobby nested deeper there is not found and the
  // result is null.
  for (engine::Node* n = wheel; n != nullptr; n = n->getParent()) {
    if (auto* lobby = dynamic_cast<CLobbyScene*>(n)) return lobby;
  }
  auto scene = engine::SceneNode::getRunning();
  if (!scene) return nullptr;
  for (const auto& child : scene->getChildren()) {
    if (auto* lobby = dynamic_cast<CLobbyScene*>(child.get())) return lobby;
  }
  return nullptr;
}

// Works only after showTurnTableAni has registered the armature files; callers must expect null
// when the armature cannot be created.
std::shared_ptr<engine::Armature> NewAnimation(const char* movement) {
  auto armature = engine::Armature::create(kAniName);
  if (armature) armature->getAnimation()->play(movement);
  return armature;
}

}  // namespace

std::shared_ptr<TurnTableLayer> TurnTableLayer::create() {
  auto layer = std::make_shared<TurnTableLayer>();
  // A layer that fails init is dropped here, and its destructor takes it off the message centre
  // again, since the constructor has already registered it.
  if (!layer->init()) return nullptr;
  return layer;
}

TurnTableLayer::TurnTableLayer() {
  // The full-screen "panel_main" takes the touches; nothing beneath reacts.
  setEnteringTouch(dialog::kPriorityPassThrough, false);
  // Registration comes before init has loaded the layout, which is why Notify checks root_ first.
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->AddListenner(id, this);
}

TurnTableLayer::~TurnTableLayer() {
  // The message centre was given a plain this pointer, so the registration must not outlive the
  // layer.
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

std::shared_ptr<Widget> TurnTableLayer::widget(const char* name) const {
  return root_ ? engine::ui::findWidget(root_.get(), name) : nullptr;
}

// Needs root_ to be set. A button missing from the layout is logged and skipped, and the rest of
// the layer still works.
void TurnTableLayer::bindZoom(const char* name,
                              void (TurnTableLayer::*handler)(Widget*, TouchEventType)) {
  auto button = engine::ui::findWidgetAs<Button>(root_.get(), name);
  if (!button) {
    engine::log("TurnTableLayer: %s has no button \"%s\"", kLayoutFile, name);
    return;
  }
  button->setPressedActionEnabled(true);
  button->addTouchEventListener(
      [this, handler](Widget* sender, TouchEventType type) { (this->*handler)(sender, type); });
}

bool TurnTableLayer::init() {
  ModalLayer::init(engine::Color4B{0, 0, 0, 0});
  if (!AttachCenteredLayout(this, kLayoutFile, "TurnTableLayer", group_, layout_)) return false;
  root_ = engine::ui::findWidget(layout_.get(), "panel_root");
  if (!root_) {
    engine::log("TurnTableLayer: %s has no \"panel_root\"", kLayoutFile);
    return false;
  }
  // These stay hidden until needed: panel_main until the enter transition ends, panel_rule until
  // menuRule, and panel_result until the wheel has stopped.
  for (const char* name : {"panel_main", "panel_rule", "panel_result"}) {
    if (auto panel = widget(name)) panel->setVisible(false);
  }
  if (auto bar = engine::ui::findWidgetAs<engine::ui::LoadingBar>(root_.get(), "progressbar_value")) {
    bar->setPercent(0);
  }
  if (auto rules = engine::ui::findWidgetAs<engine::ui::ListView>(root_.get(), "rule_list")) {
    // The first row of the layout serves as the template for pushBackDefaultItem in
    // FillTurnTableItemCell. It has to be cloned before the list is emptied, or there would be
    // nothing left to copy.
    if (rules->getItemCount() > 0) rules->setItemModel(rules->getItem(0)->clone());
    rules->removeAllItems();
  }
  bindZoom("turntable_closeBtn", &TurnTableLayer::menuClose);
  bindZoom("rule_Btn", &TurnTableLayer::menuRule);
  bindZoom("recharge_btn", &TurnTableLayer::menuRecharge);
  bindZoom("quickGame_btn", &TurnTableLayer::menuQuickGame);
  bindZoom("turntable_Btn", &TurnTableLayer::menuTurn);
  bindZoom("rule_closeBtn", &TurnTableLayer::menuBack);
  // The button starts off; updateNLpro switches it on when the counter is full.
  setSpinEnabled(false);
  return true;
}

void TurnTableLayer::setSpinEnabled(bool enabled) {
  if (auto spin = widget("turntable_Btn")) {
    spin->setBright(enabled);
    spin->setTouchEnabled(enabled);
  }
}

void TurnTableLayer::askWealthAndProps() {
  CGamePlayer::getInstance()->requestUpdateUserWealthInfo();
  CPropsData::getInstance()->requestProps();
}

void TurnTableLayer::onEnterTransitionDidFinish() {
  ModalLayer::onEnterTransitionDidFinish();
  // The enter callback can run more than once in a node's life; entered_ keeps the listener and
  // the animations from being added a second time.
  if (entered_ || !root_) return;
  entered_ = true;
  auto main = widget("panel_main");
  SetWidgetVisibleStatus(main.get(), true, false);
  SetWidgetVisibleStatus(widget("Main_none").get(), true, true);
  atTable_ = CAppStatus::App()->GetLoginStage() == CAppStatus::kStageRoom;
  for (const char* name : {"main_bg", "turntable_black"}) {
    if (auto w = widget(name)) w->setVisible(!atTable_);
  }
  // At a table the side panel is hidden and the wheel sits at 0; over the lobby it moves 124 to
  // the left.
  if (auto table = widget("turn_table")) table->setPositionX(atTable_ ? 0.0f : -124.0f);
  if (atTable_) {
    if (main) {
      main->addTouchEventListener([this](Widget* s, TouchEventType t) { CloseBtnClick(s, t); });
    }
  } else {
    askWealthAndProps();
  }
  // The armature files must be registered first, because filling the cells ends in updateNLpro,
  // which may create the "roundAni" armature at once.
  showTurnTableAni();
  FillTurnTableItemCell();
}

void TurnTableLayer::showTurnTableAni() {
  auto* files = engine::FileUtils::getInstance();
  const std::string exportJson = std::string(kAniFolder) + kAniName + ".ExportJson";
  // Without the export file the wheel goes without its decorations; spinning does not depend on
  // them.
  if (!files->isFileExist(exportJson)) {
    engine::log("TurnTableLayer: %s is not packaged", exportJson.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) {
    const std::string stem = std::string(kAniFolder) + kAniName + std::to_string(i);
    if (!files->isFileExist(stem + ".plist")) continue;  // the export may use fewer parts
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(stem + ".png", stem + ".plist",
                                                                    exportJson);
  }
  const std::pair<const char*, const char*> holders[] = {
      {"imageAni_1", "starAni"}, {"imageAni_2", "pointAni"}, {"imageAni_3", "fightAni"}};
  for (const auto& [name, movement] : holders) {
    auto holder = widget(name);
    if (!holder) continue;
    if (auto armature = NewAnimation(movement)) holder->addChild(armature);
    WidgetAction_ScaleTo(holder.get());
  }
}

void TurnTableLayer::FillTurnTableItemCell() {
  CTaskData* tasks = CTaskData::getInstance();
  const auto& items = tasks->GetLuckyWheelList();
  // Slots are named from 1 while the list counts from 0, so "prize1" shows items[0]. The loop ends
  // at the first slot the layout lacks, and further items are not shown.
  for (size_t k = 1; k <= items.size(); ++k) {
    const std::string name = "prize" + std::to_string(k);
    auto slot = engine::ui::findWidgetAs<engine::ui::ImageView>(root_.get(), name);
    if (!slot) break;
    LoadPropPicture(slot, items[k - 1].propId);
    SetLabel(slot.get(), "lab_prize", items[k - 1].name);
  }
  updateNLpro();

  auto rules = engine::ui::findWidgetAs<engine::ui::ListView>(root_.get(), "rule_list");
  if (!rules) return;
  rules->removeAllItems();
  // Each row holds two tasks, and inPair flips between 0 and 1 to pick the column. With three
  // charge tasks, the first opens a row and fills lab_task1, the second fills lab_task2 of that
  // row, and the third opens a second row.
  int inPair = 0;
  for (const tagTaskDataWEB& task : tasks->GetWebTaskList()) {
    if (task.taskType != kChargeTaskType) continue;
    if (inPair == 0) rules->pushBackDefaultItem();
    Widget* item = rules->getItem(rules->getItemCount() - 1);
    const std::string n = std::to_string(inPair + 1);
    SetLabel(item, ("lab_task" + n).c_str(), task.name);
    SetLabel(item, ("lab_taskValue" + n).c_str(), FormatInt(Text("Unit_Fen"), task.awardValue));
    inPair = 1 - inPair;
  }
  rules->refreshView();
}

void TurnTableLayer::updateNLpro() {
  if (!root_ || waiting_) return;  // a spin under way keeps the emptied bar
  // Capped at 200 so that a larger counter still reads as full: 250 shows "200/200" and a bar at
  // 100.
  const int charge = std::min(CPropsData::getInstance()->getPropsRemainTimes(kChargeProp), kChargeFull);
  SetLabel(root_.get(), "lab_value", FormatInt("%d/200", charge));
  if (auto bar = engine::ui::findWidgetAs<engine::ui::LoadingBar>(root_.get(), "progressbar_value")) {
    bar->setPercent(static_cast<float>(charge / 2));
  }
  // The integer division makes only a full counter pass: 199 / 2 is 99 and leaves the button
  // alone, 200 / 2 is 100.
  if (charge / 2 != 100) return;
  setSpinEnabled(true);
  // Updates can repeat while the counter stays full, so the glow is created only once. If creation
  // failed, roundAni_ is still null and the next update tries again.
  if (!roundAni_) {
    if (auto holder = widget("imageAni_4")) {
      roundAni_ = NewAnimation("roundAni");
      if (roundAni_) holder->addChild(roundAni_);
    }
  }
}

void TurnTableLayer::menuTurn(Widget*, TouchEventType type) {
  // Acts on release only, and waiting_ stops a second request while the first is unanswered.
  if (type != TouchEventType::Ended || waiting_) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  if (roundAni_) {
    roundAni_->getAnimation()->stop();
    roundAni_->removeFromParent();
    // Clearing the pointer lets updateNLpro build a new glow when the counter is full again.
    roundAni_ = nullptr;
  }
  if (atTable_) {
    // At a table this panel is the close area, so a tap during the spin would remove the layer.
    // Touch returns when the answer is lost or unusable, or when the wheel stops.
    if (auto main = widget("panel_main")) main->setTouchEnabled(false);
  }
  setSpinEnabled(false);
  SetLabel(root_.get(), "lab_value", FormatInt("%d/200", 0));
  if (auto bar = engine::ui::findWidgetAs<engine::ui::LoadingBar>(root_.get(), "progressbar_value")) {
    bar->setPercent(0);
  }
  // onPrizeAnswer ignores answers unless this is set.
  waiting_ = true;
  CHTTPRequest::getInstance()->SendAction(
      web_action::kGetLuckyWheel, FormatWebParameters(web_action::kGetLuckyWheel.format, user_web::UserId(),
                                          user_web::Session(), kClassicKind));
  // The timer's name must match the one onPrizeAnswer unschedules; otherwise an answered spin
  // would later be reported as lost as well.
  scheduleOnce("prizeAnswer", [this](float) { onAnswerLost(); }, kAnswerTimeoutSeconds);
}

void TurnTableLayer::onAnswerLost() {
  // Both hosts failed: nothing will answer. The counter is the server's; ask for it again.
  engine::log("TurnTableLayer: the spin got no answer");
  // Must be cleared before updateNLpro below, which returns at once while a spin is waiting and
  // would leave the bar empty.
  waiting_ = false;
  if (atTable_) {
    if (auto main = widget("panel_main")) main->setTouchEnabled(true);
  }
  MessageBox(Text("NetConnectError"));
  askWealthAndProps();
  updateNLpro();
}

void TurnTableLayer::onPrizeAnswer(const CNotification& n) {
  if (!waiting_) return;  // not ours, or after the time-out
  unschedule("prizeAnswer");
  waiting_ = false;
  // The cast holds only for the lucky wheel notification, the one id for which Notify calls this
  // method.
  const auto* json = static_cast<const engine::JsonDocument*>(n.data);
  // A missing document is treated as error -1, so it takes the same message path as an error
  // reported by the service.
  const int error = json ? CHTTPRequest::GetIntFromJsonByKey(*json, "ErrorCode") : -1;
  if (json == nullptr || error != 0) {
    MessageBox(CGlobal::getInstance()->GetWebError(error));
    if (atTable_) {
      if (auto main = widget("panel_main")) main->setTouchEnabled(true);
    }
    return;
  }
  const rapidjson::Value* data = engine::jsonObject(*json, "Data");
  // Without a "Data" object both values become 0, and the lookup on the wheel decides what happens
  // next.
  const int propId = data ? CHTTPRequest::GetIntFromJsonByKey(*data, "LucklyResultID") : 0;
  const int count = data ? CHTTPRequest::GetIntFromJsonByKey(*data, "LucklyResultCount") : 0;
  if (!showTurnTableResult(propId, count)) {
    engine::log("TurnTableLayer: the prize %d x %d is not on the wheel", propId, count);
    if (atTable_) {
      if (auto main = widget("panel_main")) main->setTouchEnabled(true);
    }
    // No turn runs in this case, so the request usually made at its end is made here.
    askWealthAndProps();
  }
}

// Prop and count must both match, because one prop may appear on the wheel in different amounts;
// of equal entries the first wins. True means the prize was found, not that the turn is over.
bool TurnTableLayer::showTurnTableResult(int propId, int count) {
  const auto& items = CTaskData::getInstance()->GetLuckyWheelList();
  auto found = std::find_if(items.begin(), items.end(), [&](const tagLuckyWheelInfoItem& item) {
    return item.propId == propId && item.propCount == count;
  });
  if (found == items.end()) return false;
  const int position = static_cast<int>(found - items.begin()) + 1;
  auto result = widget("panel_result");
  if (result) {
    // The result panel is filled before the turn starts, which gives the picture the length of the
    // turn to download.
    LoadPropPicture(engine::ui::findWidgetAs<engine::ui::ImageView>(result.get(), "luckyIcon"),
                    found->propId);
    SetLabel(result.get(), "luckyGood", found->name);
  }
  auto inner = widget("turn_table_in");
  if (!inner) return true;
  // Each of the ten sectors spans 36 degrees, and 1782 is five full turns less half a sector.
  // Position 1 gives 1818, five turns plus 18 degrees; position 10 gives 2142, five turns plus
  // 342.
  const float degrees = static_cast<float>(position * 36 + 1782);
  inner->runAction(engine::Sequence::create(
      {engine::EaseAction::create(engine::Easing::ExponentialInOut,
                                  engine::RotateBy::create(kTurnSeconds, degrees)),
       engine::CallFunc::create([this] {
         auto panel = widget("panel_result");
         if (panel) panel->setVisible(true);
         if (atTable_) {
           if (auto main = widget("panel_main")) main->setTouchEnabled(true);
         }
         // Asked only once the wheel has stopped, so this request cannot bring in new amounts
         // while the prize is still open.
         askWealthAndProps();
         if (auto box = widget("main_result")) {
           box->setPositionX(atTable_ ? 400.0f : 277.0f);
           SetWidgetVisibleStatus(box.get(), true, true);
         }
         if (panel) {
           panel->runAction(engine::Sequence::create(
               {engine::DelayTime::create(3.0f), engine::Hide::create()}));
         }
         if (auto light = widget("fighting")) {
           light->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, -360.0f)));
         }
       })}));
  return true;
}

void TurnTableLayer::menuRule(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  SetWidgetVisibleStatus(widget("panel_rule").get(), true, false);
  SetWidgetVisibleStatus(widget("rule_bg").get(), true, true);
}

void TurnTableLayer::menuBack(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  SetWidgetVisibleStatus(widget("panel_rule").get(), false, false);
}

void TurnTableLayer::menuClose(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  auto self = shared_from_this();  // alive until the handler returns
  removeFromParent();
}

void TurnTableLayer::CloseBtnClick(Widget* sender, TouchEventType type) {
  // The stage is read again at the tap instead of trusting atTable_, so a tap does nothing if the
  // player has left the room since the layer opened.
  if (CAppStatus::App()->GetLoginStage() != CAppStatus::kStageRoom) return;
  menuClose(sender, type);
}

void TurnTableLayer::menuRecharge(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // This client has no shop: the notice the lobby shows for it, over the wheel, under the
  // shop's tag so that a second tap finds it up.
  engine::Node* host = getParent() != nullptr ? getParent() : this;
  if (host->getChildByTag(CLobbyScene::kTagShopScene)) return;
  if (auto notice = CUnavailableLayer::create("shop")) {
    // The notice is a sibling of the wheel when there is a parent, and one step higher in z-order
    // puts it on top.
    host->addChild(notice, getLocalZOrder() + 1, CLobbyScene::kTagShopScene);
  }
}

void TurnTableLayer::menuQuickGame(Widget* sender, TouchEventType type) {
  CLobbyScene* lobby = LobbyBeneath(this);
  // The lobby enters the room and clears its own loading overlay when the room refuses.
  engine::Node* loadingHost = lobby != nullptr ? static_cast<engine::Node*>(lobby) : this;
  switch (type) {
    case TouchEventType::Began:
      // The overlay goes up at the press, before any room is chosen. A cancelled touch takes it
      // down again, and a release carries on below with it still showing.
      AppendLoadingLayer(loadingHost, LoadingLayer::kModeFullPanel);
      return;
    case TouchEventType::Canceled:
      RemoveLoadingLayer(loadingHost);
      return;
    case TouchEventType::Moved:
      return;
    case TouchEventType::Ended:
      break;
  }
  // Blocks a second tap while a room is being entered. The early returns below switch it back on,
  // and after DoEnterRoom a refusal does so through Notify.
  if (sender) sender->setTouchEnabled(false);
  PlaySEffect("EFFECTFILE_BTNCLICK");
  if (lobby == nullptr) {
    // The side panel with this button shows only away from a table, over the lobby.
    engine::log("TurnTableLayer: quick game without a lobby beneath the wheel");
    if (sender) sender->setTouchEnabled(true);
    RemoveLoadingLayer(loadingHost);
    return;
  }
  int32_t smallest = 0;
  const tagGameServer* room =
      lobby->getRoomList().QuickStart(CGamePlayer::getInstance()->m_lGold, &smallest);
  if (room == nullptr) {
    // With no room for the player's gold, the message names the amount QuickStart wrote to
    // smallest.
    MessageBox(FormatInt(Text("LBS_EnterMinLimit"), smallest));
    if (sender) sender->setTouchEnabled(true);
    RemoveLoadingLayer(loadingHost);
    clearLoadingState();
    return;
  }
  // Stored before the call, so that a refusal reported during DoEnterRoom already finds the button
  // to re-enable.
  quickGameButton_ = sender;
  lobby->DoEnterRoom(*room);
}

// Clears only an overlay attached to this layer; one placed on the lobby is not touched.
void TurnTableLayer::clearLoadingState() { RemoveLoadingLayer(this); }

void TurnTableLayer::Notify(CNotification* notification) {
  if (notification == nullptr || !root_) return;
  if (notification->id == EN_NOTIFY_WEB_LUCKY_WHEEL) {
    onPrizeAnswer(*notification);
  } else if (notification->id == EN_NOTIFY_PRIVILEGE_INFO) {
    // During a spin this changes nothing, as updateNLpro returns early.
    updateNLpro();
  } else if (notification->id == EN_NOTIFY_LOGIN_ROOM_FAILED && quickGameButton_ != nullptr) {
    quickGameButton_->setTouchEnabled(true);  // the lobby said why; the player may try again
    quickGameButton_ = nullptr;
  }
}
