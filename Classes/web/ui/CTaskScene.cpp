/*
 * Runs the task screen: two tabs, each with a list whose rows are cloned from a model taken from
 * the layout. Taps and the first entry send requests through CTaskData, and the answers come back
 * through Notify, which refills a list or settles a claim or a replacement. CTaskData owns the
 * task lists, so row buttons carry only an index or a task id in their tag, and handlers look the
 * task up again. A claim remembers its task id until the answer arrives, and a single flag holds
 * back further replacements while one is running.
 */
#include "web/ui/CTaskScene.h"

#include <string>
#include <vector>

#include "SceneRouter.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/SafeFormat.h"
#include "database/CGamePlayer.h"
#include "database/CTaskData.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "web/data/TaskRows.h"
#include "web/ui/CDownloadImage.h"

using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::TouchEventType;
using engine::ui::Widget;
using task_rows::Claim;

namespace {

// The constructor and the destructor both walk this array, so an id added here is registered and
// removed together; it also needs a case in Notify.
const EN_NOTIFY_ID kListened[] = {EN_NOTIFY_LOGON_FINISH, EN_NOTIFY_MISSION_LIST,
                                  EN_NOTIFY_MISSION_INFO, EN_NOTIFY_MISSION_ITEM,
                                  EN_NOTIFY_MISSION_ITEM_REFUSED, EN_NOTIFY_MISSION_REWARD};
constexpr int kAchievementGroup = 2;
constexpr int kWebTaskHidden = 2;  // web task type not listed among the achievements
constexpr int kLoadingMode = 2;
// A replacement left unanswered makes the button work again after this.
constexpr float kRefreshRetrySeconds = 5.0f;

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

std::string Format(const char* key, long long value) {
  std::string out;
  // If the configured text doesn't accept exactly one number, the raw text is shown instead, so
  // the label or message still says something.
  if (FormatIntegers(Text(key), {value}, out)) return out;
  engine::log("CTaskScene: the text \"%s\" is not a format for one number", key);
  return Text(key);
}

template <typename T>
std::shared_ptr<T> Find(const Widget* item, const char* name) {
  return engine::ui::findWidgetAs<T>(item, name);
}

void SetLabel(const Widget* item, const char* name, const std::string& text) {
  if (auto label = Find<engine::ui::Text>(item, name)) label->setText(text);
}

// The claim button of a row: its picture and whether it takes a tap.
void ShowClaim(const Widget* item, Claim claim, int tag,
               const std::function<void(Widget*, TouchEventType)>& handler) {
  auto button = Find<Button>(item, "btn_get");
  if (!button) return;
  auto tips = Find<ImageView>(button.get(), "img_tips");
  if (tips) tips->setVisible(true);
  // Each case sets both brightness and touch, because refreshNewTaskData also refills existing
  // rows: a row dimmed for a claimed task must not keep that look for its replacement.
  switch (claim) {
    case Claim::Taken:
      if (tips) tips->loadTexture("task/img_geted.png");
      button->setBright(false);
      button->setTouchEnabled(false);
      break;
    case Claim::Claimable:
      if (tips) tips->loadTexture("task/img_get.png");
      // The tag is the task's index in its CTaskData list, which the claim handlers read back to
      // find the task.
      button->setTag(tag);
      button->setBright(true);
      button->setTouchEnabled(true);
      button->addTouchEventListener(handler);
      break;
    case Claim::InProgress:
      if (tips) tips->loadTexture("task/img_tasking.png");
      button->setBright(true);
      button->setTouchEnabled(false);
      break;
  }
}

// Dims a claimed button at once, before the server answers.
void DimClaimed(Widget* button) {
  // With touch off, a second tap can't send the same claim again while the answer is awaited.
  button->setTouchEnabled(false);
  button->setBright(false);
  if (auto tips = Find<ImageView>(button, "img_tips")) tips->loadTexture("task/img_geted.png");
}

// The picture a reward kind shows until (or instead of) its downloaded one.
const char* LocalRewardIcon(int kind) {
  return kind == task_rows::kRewardCredit ? "task/icon_score.png" : "task/icon_chips.png";
}

}  // namespace

std::shared_ptr<CTaskScene> CTaskScene::create() {
  auto layer = std::make_shared<CTaskScene>();
  if (!layer->init()) return nullptr;
  return layer;
}

std::shared_ptr<engine::SceneNode> CTaskScene::scene() {
  auto scene = engine::SceneNode::create();
  // If the layer can't be built, the caller still gets a scene, only an empty one. The flag makes
  // menuBack go to the lobby instead of just removing the layer.
  if (auto layer = create()) {
    layer->ownScene_ = true;
    scene->addChild(layer);
  }
  return scene;
}

CTaskScene::CTaskScene() {
  // The layout's full-screen root takes the touches; nothing beneath reacts.
  setEnteringTouch(dialog::kPriorityPassThrough, false);
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->AddListenner(id, this);
}

CTaskScene::~CTaskScene() {
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

std::shared_ptr<Widget> CTaskScene::widget(const char* name) const {
  return root_ ? engine::ui::findWidget(root_.get(), name) : nullptr;
}

std::shared_ptr<engine::ui::ListView> CTaskScene::prepareList(const char* panel) {
  auto holder = widget(panel);
  auto list = holder ? Find<engine::ui::ListView>(holder.get(), "ListView_Task") : nullptr;
  if (!list) {
    engine::log("CTaskScene: %s has no \"ListView_Task\" in \"%s\"", kLayoutFile, panel);
    return nullptr;
  }
  // The layout's first row becomes the model for pushBackDefaultItem. It has to be cloned before
  // the list is emptied, since item 0 is gone afterwards.
  if (list->getItemCount() > 0) list->setItemModel(list->getItem(0)->clone());
  list->removeAllItems();
  return list;
}

bool CTaskScene::init() {
  ModalLayer::init(engine::Color4B{0, 0, 0, 150});
  // The layout and its root are required, and failing here makes create return null. Panels, tabs,
  // lists and the back button are optional: each is checked before use.
  if (!AttachCenteredLayout(this, kLayoutFile, "CTaskScene", group_, layout_)) return false;
  root_ = engine::ui::findWidget(layout_.get(), "panel_root");
  if (!root_) {
    engine::log("CTaskScene: %s has no \"panel_root\"", kLayoutFile);
    return false;
  }
  dailyPanel_ = widget("panel_task");
  achievePanel_ = widget("panel_achieveTask");
  if (achievePanel_) achievePanel_->setVisible(false);
  const std::pair<const char*, int> tabs[] = {{"dayTask", kTabDaily},
                                              {"achieveTask", kTabAchievements}};
  for (const auto& [name, tag] : tabs) {
    if (auto tab = widget(name)) {
      // menuTap serves both tabs and tells them apart by this tag alone.
      tab->setTag(tag);
      tab->addTouchEventListener([this](Widget* s, TouchEventType t) { menuTap(s, t); });
    }
  }
  if (auto back = Find<Button>(root_.get(), "btnback")) {
    back->setPressedActionEnabled(true);
    back->addTouchEventListener([this](Widget* s, TouchEventType t) { menuBack(s, t); });
  }
  dailyList_ = prepareList("panel_task");
  achieveList_ = prepareList("panel_achieveTask");
  return true;
}

void CTaskScene::onEnterTransitionDidFinish() {
  ModalLayer::onEnterTransitionDidFinish();
  // The engine can report an entry more than once for the same layer; the loading layer and the
  // first request belong to the first entry only.
  if (entered_) return;
  entered_ = true;
  AppendLoadingLayer(this, kLoadingMode);
  CTaskData::getInstance()->sendRequestNewTaskDataMsg();
}

void CTaskScene::removeLoading() { RemoveLoadingLayer(this); }

bool CTaskScene::achievementsShown() const { return achievePanel_ && achievePanel_->isVisible(); }

void CTaskScene::showPanel(const std::shared_ptr<Widget>& panel) {
  SetWidgetVisibleStatus(panel.get(), true, true);
}

void CTaskScene::setTabPictures(int tab) {
  // In each pair the picture ending in 1 marks the selected tab: with the daily tab chosen,
  // "dayTask" gets btn1 and "achieveTask" gets btn2.
  const bool daily = tab == kTabDaily;
  if (auto b = Find<Button>(root_.get(), "dayTask")) {
    b->loadTextureNormal(daily ? "task/btn1.png" : "task/btn2.png", engine::ui::ImageSourceKind::File);
  }
  if (auto b = Find<Button>(root_.get(), "achieveTask")) {
    b->loadTextureNormal(daily ? "task/btn2.png" : "task/btn1.png", engine::ui::ImageSourceKind::File);
  }
  if (auto i = Find<ImageView>(root_.get(), "img_task")) {
    i->loadTexture(daily ? "task/daytask1.png" : "task/daytask2.png");
  }
  if (auto i = Find<ImageView>(root_.get(), "img_achieve")) {
    i->loadTexture(daily ? "task/achievetask2.png" : "task/achievetask1.png");
  }
}

void CTaskScene::requestAchievements() {
  CTaskData* tasks = CTaskData::getInstance();
  // Emptying the list first means that a tap on the tab before the answer finds no tasks and asks
  // again, instead of showing old rows.
  tasks->GetTaskListA().clear();
  tasks->ClearTaskNums();
  tasks->sendRequestAchieveTaskDataMsg();
}

void CTaskScene::menuTap(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr || !root_) return;
  CTaskData* tasks = CTaskData::getInstance();
  setTabPictures(sender->getTag());
  if (sender->getTag() == kTabDaily) {
    // Hidden before anything is requested, because Notify drops a daily list while the achievement
    // panel is visible.
    if (achievePanel_) achievePanel_->setVisible(false);
    const auto& list = tasks->GetNewTaskList();
    bool allShowable = !list.empty();
    // The stored list is shown only if it has tasks and each has tp 1. With values 1, 1 and 0 it
    // is requested again, and the panel appears once Notify handles the answer.
    for (const tagNewTaskData& task : list) allShowable = allShowable && task.tp == 1;
    if (allShowable) {
      fillNewTaskData();
      showPanel(dailyPanel_);
    } else {
      tasks->sendRequestNewTaskDataMsg();
    }
    return;
  }
  if (dailyPanel_) dailyPanel_->setVisible(false);
  const auto& list = tasks->GetTaskListA();
  bool allAchievements = !list.empty();
  for (const tagTaskData& task : list) {
    // List A can hold tasks of other groups as well, so one task outside group 2 is enough to
    // request the achievements instead of showing what is stored.
    allAchievements = allAchievements && task.cbTaskGroup == kAchievementGroup;
  }
  if (allAchievements) {
    fillTaskData();
    showPanel(achievePanel_);
  } else {
    requestAchievements();
  }
}

void CTaskScene::menuBack(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  // Stops a second tap from repeating the requests below while the screen is closing.
  if (sender) sender->setTouchEnabled(false);
  PlaySEffect("EFFECTFILE_BTNCLICK");
  CTaskData* tasks = CTaskData::getInstance();
  tasks->GetTaskListA().clear();
  tasks->ClearTaskNums();
  tasks->sendRequestTaskFinishData();
  CGamePlayer::getInstance()->requestUpdateUserWealthInfo();
  if (ownScene_) {
    SceneRouter::ShowLobby();
    return;
  }
  auto self = shared_from_this();  // keeps this alive until the handler returns
  removeFromParent();
}

void CTaskScene::menuRefresh(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr || !refreshAllowed_) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  // One flag covers all rows, so only one replacement runs at a time. It opens again when the
  // row's animation ends, on a refusal, on an answer for a row that isn't there, or through this
  // timer after 5 seconds.
  refreshAllowed_ = false;
  scheduleOnce("refreshRetry", [this](float) { refreshAllowed_ = true; }, kRefreshRetrySeconds);
  // Here the tag is the task id, unlike the claim buttons, whose tag is a list index.
  CTaskData::getInstance()->sendRequestNewTaskRefresh(sender->getTag());
}

void CTaskScene::getReward(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  DimClaimed(sender);
  const auto& list = CTaskData::getInstance()->GetTaskListA();
  const int index = sender->getTag();
  // The list may have been cleared or replaced since the row was built, so the index is checked
  // against its present size.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  // Kept in a member because the reward answer carries only a result: Notify and both callbacks
  // use this id to find the claimed task.
  claimedTaskId_ = static_cast<int>(list[index].dwTaskID);
  CTaskData::getInstance()->sendGetTaskAward(claimedTaskId_);
}

void CTaskScene::getNewTaskReward(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  DimClaimed(sender);
  // The claim button sits directly in its row, so its parent leads to the row's replace button.
  // Hiding that keeps the player from replacing a task whose reward is being claimed.
  if (auto item = dynamic_cast<Widget*>(sender->getParent())) {
    if (auto refresh = Find<Widget>(item, "btn_refresh")) refresh->setVisible(false);
  }
  const auto& list = CTaskData::getInstance()->GetNewTaskList();
  const int index = sender->getTag();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  claimedTaskId_ = list[index].taskId;
  CTaskData::getInstance()->sendGetTaskAward(claimedTaskId_);
}

// ---- Filling the lists ---------------------------------------------------------------------

void CTaskScene::fillNewTaskData() {
  const auto& list = CTaskData::getInstance()->GetNewTaskList();
  if (list.empty() || !dailyList_) return;
  dailyList_->removeAllItems();
  for (size_t i = 0; i < list.size(); ++i) {
    dailyList_->pushBackDefaultItem();
    Widget* item = dailyList_->getItem(dailyList_->getItemCount() - 1);
    if (item == nullptr) continue;
    item->setVisible(true);
    refreshNewTaskData(item, static_cast<int>(i));
    // Must follow refreshNewTaskData, which shows the button for each task not yet taken. A task
    // with payScore 0 has it hidden again here.
    if (list[i].states != task_rows::kStateTaken && list[i].payScore == 0) {
      if (auto refresh = Find<Widget>(item, "btn_refresh")) refresh->setVisible(false);
    }
  }
  dailyList_->refreshView();
  removeLoading();
}

void CTaskScene::refreshNewTaskData(Widget* item, int index) {
  const auto& list = CTaskData::getInstance()->GetNewTaskList();
  if (item == nullptr || index < 0 || static_cast<size_t>(index) >= list.size()) return;
  const tagNewTaskData& task = list[index];
  SetLabel(item, "lab_title", task.context);

  if (auto refresh = Find<Button>(item, "btn_refresh")) {
    if (task.states == task_rows::kStateTaken) {
      refresh->setVisible(false);
    } else {
      refresh->setVisible(true);
      // The task id goes into the tag because menuRefresh sends it to the server as it is.
      refresh->setTag(task.taskId);
      refresh->addTouchEventListener([this](Widget* s, TouchEventType t) { menuRefresh(s, t); });
      SetLabel(refresh.get(), "lab_price", Format("Refresh_Task", task.payScore));
    }
  }

  const task_rows::Reward reward = task_rows::ParseReward(task.reward);
  if (!reward.complete) {
    engine::log("CTaskScene: daily task %d has a reward text without kind and amount: \"%s\"",
                task.taskId, task.reward.c_str());
  }
  if (auto icon = Find<ImageView>(item, "img_icon")) {
    // The local icon goes in first, so the row has a picture during the download and keeps it if
    // the download fails.
    icon->loadTexture(LocalRewardIcon(reward.kind));
    std::string url;
    if (reward.complete && FormatIntegers(Text("NL_TurnTable_ImageURL"), {reward.kind}, url)) {
      CDownloadImage::getInstance()->downloadImage(url, icon);
    }
  }
  // Other kinds leave the label as it was. A reward of "1:20:500" puts 500 into the "Unit_Chips"
  // text, while kind 23 uses "Unit_Score".
  if (reward.kind == task_rows::kRewardChips) {
    SetLabel(item, "lab_award0", Format("Unit_Chips", reward.amount));
  } else if (reward.kind == task_rows::kRewardCredit) {
    SetLabel(item, "lab_award0", Format("Unit_Score", reward.amount));
  }

  if (auto limit = Find<Widget>(item, "limitTask")) limit->setVisible(false);
  SetLabel(item, "lab_process", task_rows::ProgressText(task.num, task.requestNum));
  ShowClaim(item, task_rows::ClaimState(task.num, task.requestNum, task.states), index,
            [this](Widget* s, TouchEventType t) { getNewTaskReward(s, t); });
}

void CTaskScene::fillTaskData() {
  CTaskData* tasks = CTaskData::getInstance();
  const auto& list = tasks->GetTaskListA();
  if (list.empty() || !achieveList_) return;
  achieveList_->removeAllItems();
  int number = 0;
  for (size_t n = 0; n < list.size(); ++n) {
    const tagTaskData& task = list[n];
    const int id = static_cast<int>(task.dwTaskID);
    // A task is listed only if the remote configuration knows its id and doesn't give it the
    // hidden type. Skipped tasks still take up an index in the list.
    if (!tasks->CheckWEBTaskExitsByID(id) || tasks->CheckWEBTaskTypeByID(id, kWebTaskHidden)) {
      continue;
    }
    const tagTaskDataWEB web = tasks->GetWebTaskDataByID(id);
    achieveList_->pushBackDefaultItem();
    Widget* item = achieveList_->getItem(achieveList_->getItemCount() - 1);
    if (item == nullptr) continue;
    item->setVisible(true);
    SetLabel(item, "lab_title", web.name);
    if (auto refresh = Find<Widget>(item, "btn_refresh")) refresh->setVisible(false);

    auto icon = Find<ImageView>(item, "img_icon");
    if (web.awardType == 2) {
      if (icon) {
        icon->loadTexture("common/img_chips_4.png");
        icon->setFlippedX(true);
      }
      SetLabel(item, "lab_award0", Format("Unit_Chips", web.awardValue));
    } else if (web.awardType == 3 || web.awardType == 4) {
      if (icon) icon->loadTexture("common/img_compkg.png");
      size_t start = 0;
      // Splits the content at each '|' and numbers the labels from 0: "a|b" puts "a" into
      // lab_award0 and "b" into lab_award1. Pieces without a matching label are dropped.
      for (int k = 0;; ++k) {
        const size_t end = web.content.find('|', start);
        const std::string piece = web.content.substr(start, end == std::string::npos ? end : end - start);
        const std::string name = "lab_award" + std::to_string(k);
        if (auto label = Find<engine::ui::Text>(item, name.c_str())) label->setText(piece);
        if (end == std::string::npos) break;
        start = end + 1;
      }
    } else {
      if (icon) icon->loadTexture("task/icon_score.png");
      SetLabel(item, "lab_award0", Format("Unit_Score", web.awardValue));
    }
    if (auto limit = Find<Widget>(item, "limitTask")) limit->setVisible(web.timesFlag == 1);
    SetLabel(item, "lab_process", task_rows::ProgressText(task.dwProgress, task.dwRequired));
    // Counts listed rows, not list positions. If the task at index 0 is skipped, the one at index
    // 1 shows number 1, while its claim button still carries tag 1, its real index.
    number += 1;
    if (auto digits = Find<engine::ui::DigitText>(item, "titlenum")) {
      digits->setString(std::to_string(number));
    }
    ShowClaim(item, task_rows::ClaimState(task.dwProgress, task.dwRequired, task.cbState),
              static_cast<int>(n), [this](Widget* s, TouchEventType t) { getReward(s, t); });
  }
  achieveList_->refreshView();
  removeLoading();
}

// ---- Answers -------------------------------------------------------------------------------

void CTaskScene::getRewardCallback(unsigned int result) {
  CTaskData* tasks = CTaskData::getInstance();
  if (result == 0) {
    MessageBox(Text("TS_RewardFailure"));
    return;
  }
  // A result of 0 reports the failure, 1 confirms the reward, and other values change nothing.
  if (result != 1) return;
  const tagTaskDataWEB web = tasks->GetWebTaskDataByID(claimedTaskId_);
  const char* key = web.awardType == 3   ? "NL_GetFirstRecharge"
                    : web.awardType == 4 ? "NL_GetTaskPackage"
                    : web.awardType == 2 ? "NL_GetChipsTips"
                                         : "NL_GetScoreTips";
  MessageBox(Format(key, web.awardValue));
  // The row was already dimmed by the tap. Marking the stored task makes ClaimState return Taken
  // when the list is next filled from the same data.
  for (tagTaskData& task : tasks->GetTaskListA()) {
    if (static_cast<int>(task.dwTaskID) == claimedTaskId_) task.cbState = task_rows::kStateTaken;
  }
}

void CTaskScene::getNewTaskRewardCallBack(unsigned int result) {
  auto& list = CTaskData::getInstance()->GetNewTaskList();
  if (list.empty()) return;
  if (result == 0) {
    MessageBox(Text("TS_RewardFailure"));
    return;
  }
  if (result != 1) return;
  for (tagNewTaskData& task : list) {
    if (task.taskId != claimedTaskId_) continue;
    const task_rows::Reward reward = task_rows::ParseReward(task.reward);
    const char* key = reward.kind == task_rows::kRewardCredit ? "GetNewTaskReward_gift"
                                                              : "GetNewTaskReward_chips";
    MessageBox(Format(key, reward.amount));
    // Only the stored task changes here, so a later fill shows it as taken and without its replace
    // button.
    task.states = task_rows::kStateTaken;
    return;
  }
}

void CTaskScene::onItemReplaced(unsigned int index) {
  // No such row means no animation to reopen the flag at its end, so it is reopened here.
  if (!dailyList_ || index >= dailyList_->getItemCount()) {
    refreshAllowed_ = true;
    return;
  }
  Widget* item = dailyList_->getItem(index);
  item->setTag(static_cast<int>(index));
  // The list can be refilled during the animation, which removes the row; the weak pointer lets
  // the callback notice that.
  std::weak_ptr<Widget> weakItem =
      std::static_pointer_cast<Widget>(item->shared_from_this());
  // The row shrinks to zero width in 0.25 seconds, gets its new content while it can't be seen,
  // and widens again in another 0.25. The flag therefore reopens after about half a second.
  item->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(0.25f, 0.0f, 1.0f), engine::CallFunc::create([this, weakItem, index] {
         if (auto row = weakItem.lock()) refreshNewTaskData(row.get(), static_cast<int>(index));
       }),
       engine::ScaleTo::create(0.25f, 1.0f, 1.0f), engine::CallFunc::create([this] {
         // Cancelled before reopening, or the old timer could fire during the next replacement and
         // lift its block too early.
         unschedule("refreshRetry");
         refreshAllowed_ = true;
       })}));
}

void CTaskScene::Notify(CNotification* notification) {
  // Listening starts in the constructor, before init has found the root, so a notification without
  // a root is ignored.
  if (notification == nullptr || !root_) return;
  switch (notification->id) {
    case EN_NOTIFY_LOGON_FINISH:
      if (achievementsShown()) {
        requestAchievements();
      } else {
        CTaskData::getInstance()->sendRequestNewTaskDataMsg();
      }
      return;
    case EN_NOTIFY_MISSION_LIST:
      // For this id the size field carries the task group, not a length: 2 fills the achievement
      // tab, and other values are handled as a daily list.
      if (notification->size == kAchievementGroup) {
        fillTaskData();
        showPanel(achievePanel_);
        return;
      }
      [[fallthrough]];
    case EN_NOTIFY_MISSION_INFO:
      // An achievement request that another screen's list answer overtook keeps its tab.
      if (achievementsShown()) return;
      fillNewTaskData();
      showPanel(dailyPanel_);
      // fillNewTaskData returns early on an empty list without taking the loading layer down, so
      // it is removed here too.
      removeLoading();
      return;
    case EN_NOTIFY_MISSION_ITEM:
      onItemReplaced(notification->size);
      return;
    case EN_NOTIFY_MISSION_ITEM_REFUSED:
      // The refusal's text is up; the player may try again (or another task) at once.
      unschedule("refreshRetry");
      refreshAllowed_ = true;
      return;
    case EN_NOTIFY_MISSION_REWARD: {
      const tagTaskData claimed = CTaskData::getInstance()->GetTaskDataByID(claimedTaskId_);
      // Both kinds of claim share this notification. The answer goes to the achievement callback
      // only if the claimed id is found with group 2; a zero id or another group means a daily
      // task.
      if (claimed.dwTaskID != 0 && claimed.cbTaskGroup == kAchievementGroup) {
        getRewardCallback(notification->size);
      } else {
        getNewTaskRewardCallBack(notification->size);
      }
      return;
    }
    default:
      return;
  }
}
