/*
 * Carries one table's random task through a hand: OnDeal picks it and empties the plays of the
 * hand before, OnPlay collects what each chair plays, and OnHandBooked judges those plays and pays
 * through the wealth ledger. In between, the state is task_, whose kind 0 means that no task runs
 * and makes the other calls do nothing, and plays_, indexed by chair. OnDeal has to come first,
 * since it also sets the wildcard_ flag by which OnPlay translates card types.
 */
#include "server/net/TableRandomTask.h"

#include <string>

#include "engine/core/Log.h"
#include "protocol/records/LandlordRecords.h"
#include "server/net/CRoomService.h"
#include "server/store/CWealthLedger.h"

namespace ddzserver {

namespace {

constexpr uint16_t kMainGame = 17;
constexpr uint16_t kSubRandomTask = 110;
constexpr uint16_t kSubRandomTaskFinish = 111;

}  // namespace

// The seed differs between the tables of a room and repeats with the same options: seed 1, room
// 101 and table 3 give 7919 + 13231 + 3 = 21153.
TableRandomTask::TableRandomTask(CRoomService& room, uint16_t tableId)
    : room_(room),
      tableId_(tableId),
      random_(room.Options().seed * 7919u + room.Info().serverId * 131u + tableId) {}

void TableRandomTask::OnDeal(const uint32_t chairs[3], bool wildcard, const RandomTask* fixed) {
  wildcard_ = wildcard;
  for (auto& plays : plays_) plays.clear();
  task_ = {};
  // The number drawn is 0 to 99, so 30 percent means 0 to 29 and 100 percent means every hand. A
  // fixed task skips this chance.
  const int percent = room_.Options().randomTaskPercent;
  if (fixed != nullptr) {
    task_ = *fixed;
  } else if (percent > 0 &&
             std::uniform_int_distribution<int>(0, 99)(random_) < percent) {
    task_ = random_task::Pick(
        std::uniform_int_distribution<int>(0, random_task::Count() - 1)(random_));
  }
  if (task_.kind == 0) return;
  engine::log("room %u table %u: random task %u/%u/%u for %d credit", room_.Info().serverId,
              tableId_, task_.kind, task_.cardType, task_.keyCard, task_.credit);
  for (uint16_t c = 0; c < 3; ++c) Announce(chairs[c]);
}

void TableRandomTask::OnPlay(uint16_t chair, uint8_t type, const uint8_t* cards,
                             uint8_t count) {
  if (chair < 3 && task_.kind != 0) {
    plays_[chair].push_back(random_task::PlayOf(type, wildcard_, cards, count));
  }
}

void TableRandomTask::OnRestore(uint32_t userId) {
  if (task_.kind != 0) Announce(userId);
}

void TableRandomTask::Announce(uint32_t userId) const {
  RoomUser* user = userId != 0 ? room_.User(userId) : nullptr;
  if (user == nullptr || user->Robot()) return;
  CMD_S_RandomTask record{};
  record.bTaskType = task_.kind;
  record.bCardType = task_.cardType;
  record.bKeyCard = task_.keyCard;
  record.lCredit = task_.credit;
  room_.SendTo(userId, kMainGame, kSubRandomTask, &record, sizeof(record));
}

void TableRandomTask::OnHandBooked(int64_t handId, const HandSettlement& hand) {
  const RandomTask task = task_;
  task_ = {};  // judged once; a return after the hand hears of no task
  if (task.kind == 0 || task.credit <= 0) return;
  CWealthLedger ledger(room_.Store());
  for (const ChairResult& chair : hand.chairs) {
    RoomUser* user = room_.User(chair.userId);
    // The chair check also keeps the index into plays_ within its three entries.
    if (user == nullptr || user->Robot() || chair.chair >= 3) continue;
    // A loser can be paid too: only the win task looks at `won`.
    if (!random_task::Met(task, plays_[chair.chair], chair.won)) continue;
    const std::string ref = std::to_string(handId) + "/" + std::to_string(chair.userId);
    const PayOutcome paid =
        ledger.pay(chair.userId, kLedgerKind, ref, 0, task.credit, hand.playedAt);
    if (paid != PayOutcome::Paid) {
      engine::log("room %u table %u: random task of hand %lld not paid to user %u (%s)",
                  room_.Info().serverId, tableId_, static_cast<long long>(handId),
                  chair.userId, paid == PayOutcome::AlreadyPaid ? "paid already" : "refused");
      continue;
    }
    // The room's own copy of the account follows the ledger only after a payment that really
    // happened.
    user->account.credit += task.credit;
    engine::log("room %u table %u: user %u met the random task of hand %lld: %d credit",
                room_.Info().serverId, tableId_, chair.userId, static_cast<long long>(handId),
                task.credit);
    CMD_S_RandomTask_Finish finish{task.credit};
    room_.SendTo(chair.userId, kMainGame, kSubRandomTaskFinish, &finish, sizeof(finish));
  }
}

}  // namespace ddzserver
