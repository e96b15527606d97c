/*
 * Runs a fixed chain of server requests, one step at a time, and ends with a one-line summary.
 * Enter() begins a step by sending its request; the matching answer in Notify() or the time limit
 * in Update() ends it, both through Next(). An answer that arrives when its own step is not
 * current is ignored, so a late one cannot push the chain ahead. Update() has to be called every
 * frame, or a lost answer would stop the chain.
 */
#include "CBotRewardCollector.h"

#include "base/CMessageCenter.h"
#include "database/CGamePlayer.h"
#include "database/CTaskData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "web/CHTTPRequest.h"
#include "web/WebAction.h"
#include "web/data/TaskRows.h"

namespace {

const EN_NOTIFY_ID kListened[] = {EN_NOTIFY_MISSION_LIST, EN_NOTIFY_MISSION_REWARD,
                                  EN_NOTIFY_WEB_LUCKY_WHEEL, EN_NOTIFY_REFRESH_WEALTH};
constexpr unsigned int kAchievementList = 2;
constexpr int kClassicKind = 203;

}  // namespace

CBotRewardCollector::CBotRewardCollector(LineSink results) : results_(std::move(results)) {
  CMessageCenter* hub = CMessageCenter::getInstance();
  for (EN_NOTIFY_ID id : kListened) hub->AddListenner(id, this);
}

CBotRewardCollector::~CBotRewardCollector() {
  CMessageCenter* hub = CMessageCenter::getInstance();
  for (EN_NOTIFY_ID id : kListened) hub->RemoveListenner(id, this);
}

// One run per object: a second call finds the step past Idle and does nothing.
void CBotRewardCollector::Start() {
  if (step_ == Step::Idle) Enter(Step::List);
}

void CBotRewardCollector::Enter(Step step) {
  step_ = step;
  waited_ = 0;
  CTaskData* tasks = CTaskData::getInstance();
  switch (step) {
    case Step::List:
      // Emptied before asking, so that a list left unanswered does not leave old tasks for the
      // Rewards step to claim.
      tasks->GetTaskListA().clear();
      tasks->ClearTaskNums();
      tasks->sendRequestAchieveTaskDataMsg();
      return;
    case Step::Rewards:
      for (const tagTaskData& task : tasks->GetTaskListA()) {
        if (task.cbState != task_rows::kStateFulfilled) continue;
        tasks->sendGetTaskAward(static_cast<int>(task.dwTaskID));
        ++rewardsAsked_;
      }
      // With nothing asked no answer will come, so move on at once instead of waiting out the
      // limit.
      if (rewardsAsked_ == 0) Next();
      return;
    case Step::Spin:
      CHTTPRequest::getInstance()->SendAction(
          web_action::kGetLuckyWheel,
          FormatWebParameters(web_action::kGetLuckyWheel.format,
                              static_cast<int>(CGamePlayer::getInstance()->CurrentUserID()),
                              CHTTPRequest::getInstance()->GetSessionValue().c_str(),
                              kClassicKind));
      return;
    case Step::Wealth:
      CGamePlayer::getInstance()->requestUpdateUserWealthInfo();
      return;
    case Step::Done:
      results_("collected: rewards " + std::to_string(rewardsPaid_) + " of " +
               std::to_string(rewardsAsked_) + " spin " + (spun_ ? "won" : "none"));
      return;
    case Step::Idle:
      return;
  }
}

void CBotRewardCollector::Next() {
  switch (step_) {
    case Step::List: Enter(Step::Rewards); return;
    case Step::Rewards: Enter(Step::Spin); return;
    case Step::Spin: Enter(Step::Wealth); return;
    case Step::Wealth: Enter(Step::Done); return;
    default: return;
  }
}

void CBotRewardCollector::Update(float dt) {
  if (step_ == Step::Idle || step_ == Step::Done) return;
  waited_ += dt;
  // Enter() resets the wait but a single reward's answer does not: three rewards asked together
  // share the same 5 seconds.
  if (waited_ < kStepSeconds) return;
  engine::log("bot: collecting: step %d left unanswered; going on", static_cast<int>(step_));
  Next();
}

void CBotRewardCollector::Notify(CNotification* n) {
  if (n == nullptr) return;
  switch (n->id) {
    case EN_NOTIFY_MISSION_LIST:
      if (step_ == Step::List && n->size == kAchievementList) Next();
      return;
    case EN_NOTIFY_MISSION_REWARD:
      if (step_ != Step::Rewards) return;
      // Refusals count as answers too. With 3 asked and one refused, the third answer ends the
      // step and the summary reads "rewards 2 of 3".
      ++rewardsAnswered_;
      if (n->size == 1) ++rewardsPaid_;
      if (rewardsAnswered_ >= rewardsAsked_) Next();
      return;
    case EN_NOTIFY_WEB_LUCKY_WHEEL:
      if (step_ != Step::Spin) return;
      // An answer without data leaves the spin as not won, and the chain still goes on.
      if (const auto* json = static_cast<const engine::JsonDocument*>(n->data)) {
        spun_ = CHTTPRequest::GetIntFromJsonByKey(*json, "ErrorCode") == 0;
      }
      Next();
      return;
    case EN_NOTIFY_REFRESH_WEALTH:
      if (step_ == Step::Wealth) Next();
      return;
    default:
      return;
  }
}
