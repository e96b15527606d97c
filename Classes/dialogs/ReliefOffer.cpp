/*
 * Chooses the offer to open from the task list and matches relief claims with their answers.
 * RequestTasks() empties the list, so Open() returns false until more than one task is in it
 * again.
 */
#include "dialogs/ReliefOffer.h"

#include "database/CGamePlayer.h"
#include "database/CTaskData.h"
#include "dialogs/CNotificationLayer.h"

namespace relief_offer {
namespace {

constexpr uint32_t kFirstPurchaseTask = 5099;
constexpr uint32_t kReliefTask = 9000;
constexpr uint8_t kMarked = 3;

// A count rather than a flag, so two claims sent in a row accept two answers.
int claimsUnanswered = 0;

}  // namespace

bool IsPoor() {
  const CGamePlayer* player = CGamePlayer::getInstance();
  // The cast comes before the addition so that the sum cannot wrap in a narrower type. 600 + 399 =
  // 999 is poor, 1000 is not.
  return static_cast<long long>(player->m_lGold) + player->m_lBankGold < kPoorBelow;
}

void RequestTasks() {
  CTaskData* tasks = CTaskData::getInstance();
  tasks->ClearTaskNums();
  tasks->GetTaskListB().clear();
  tasks->sendRequestTaskDataMsg();
}

bool Open(engine::Node* parent) {
  const auto& list = CTaskData::getInstance()->GetTaskListB();
  if (list.size() <= 1) return false;
  bool offer = false, relief = false;
  for (const tagTaskData& task : list) {
    if (task.dwTaskID == kFirstPurchaseTask && task.cbState == kMarked) offer = true;
    if (task.dwTaskID == kReliefTask && task.cbState == kMarked) relief = true;
  }
  // The purchase offer wins when both tasks are marked.
  if (offer) {
    return AppendNotificationLayer(parent, CNotificationLayer::kKindOffer, "prompt_buy_newbit") !=
           nullptr;
  }
  return AppendNotificationLayer(parent, CNotificationLayer::kKindRelief,
                                 relief ? "prompt_jiujijin" : "") != nullptr;
}

void Claim() {
  ++claimsUnanswered;
  CTaskData::getInstance()->sendGetRelief();
}

bool TakeClaimAnswer() {
  if (claimsUnanswered == 0) return false;
  --claimsUnanswered;
  return true;
}

}  // namespace relief_offer
