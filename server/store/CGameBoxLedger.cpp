/*
 * Works out from the stored hands and payments how many boxes a player has earned and opened
 * today, and pays the next one. No counter is kept: both status() and claim() derive the day from
 * `now` and count rows again under the database mutex. claim() checks, draws, pays and reads the
 * new balances inside one transaction, so an early return before the commit leaves nothing paid.
 */
#include "server/store/CGameBoxLedger.h"

#include <mutex>

#include "server/store/CWealthLedger.h"

namespace ddzserver {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t Id(std::uint32_t userId) { return static_cast<std::int64_t>(userId); }

// The refs of one kind's boxes of one day share this prefix; the box number follows.
std::string DayPrefix(std::uint16_t kindId, std::int64_t day) {
  // Kind 6 on day 19675 gives "6:19675:". The closing colon keeps day 1967 from matching the refs
  // of day 19675.
  return std::to_string(kindId) + ":" + std::to_string(day) + ":";
}

}  // namespace

// Walks the prizes, taking each weight off the point until it falls inside one. With weights 60,
// 25 and 15 a roll of 170 gives point 70; less 60 that is 10, which is below 25, so index 1 wins.
int CGameBoxLedger::PickPrize(const std::array<GameBoxPrize, 3>& prizes, std::uint32_t roll) {
  std::uint64_t total = 0;
  for (const GameBoxPrize& p : prizes) total += p.weight > 0 ? static_cast<std::uint64_t>(p.weight) : 0;
  // Keeps the modulo below from dividing by zero.
  if (total == 0) return 0;
  std::uint64_t point = roll % total;
  for (size_t i = 0; i < prizes.size(); ++i) {
    if (prizes[i].weight <= 0) continue;
    const auto weight = static_cast<std::uint64_t>(prizes[i].weight);
    if (point < weight) return static_cast<int>(i);
    point -= weight;
  }
  return 0;  // not reached: the weights sum to `total`
}

int CGameBoxLedger::handsTodayLocked(std::uint32_t userId, std::uint16_t kindId,
                                     std::int64_t day) {
  SqliteStatement hands(store_.database(),
                        "SELECT COUNT(*) FROM hand_chairs c JOIN hands h ON h.hand_id = c.hand_id "
                        "WHERE c.user_id = ?1 AND h.kind_id = ?2 AND h.played_at >= ?3 "
                        "AND h.played_at < ?4");
  // The day is half open: day 19675 runs from 1699920000 up to but not including 1700006400, so a
  // hand at midnight counts for one day only.
  hands.bind(1, Id(userId))
      .bind(2, static_cast<std::int64_t>(kindId))
      .bind(3, day * kSecondsPerDay)
      .bind(4, (day + 1) * kSecondsPerDay);
  return hands.stepRow() ? static_cast<int>(hands.columnInt(0)) : 0;
}

int CGameBoxLedger::boxesTodayLocked(std::uint32_t userId, std::uint16_t kindId,
                                     std::int64_t day) {
  const std::string prefix = DayPrefix(kindId, day);
  SqliteStatement boxes(store_.database(),
                        "SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1 AND kind = ?2 "
                        "AND substr(ref, 1, length(?3)) = ?3");
  boxes.bind(1, Id(userId)).bind(2, std::string(kLedgerKind)).bind(3, prefix);
  return boxes.stepRow() ? static_cast<int>(boxes.columnInt(0)) : 0;
}

GameBoxStatus CGameBoxLedger::status(std::uint32_t userId, std::uint16_t kindId,
                                     std::int64_t now) {
  std::lock_guard<std::mutex> lock(store_.database().mutex());
  const std::int64_t day = now / kSecondsPerDay;
  GameBoxStatus st;
  st.handsPerBox = rules_.handsPerBox;
  const int opened = boxesTodayLocked(userId, kindId, day);
  st.boxLeft = opened < rules_.boxesPerDay;
  if (!st.boxLeft) return st;
  // Hands beyond those the opened boxes used count towards the next box, up to one box:
  // a box earned and not yet opened waits, later hands do not earn a second one early.
  const int towardsNext = handsTodayLocked(userId, kindId, day) - opened * rules_.handsPerBox;
  // With 2 hands per box, 5 hands and 1 opened box leave 3, shown as 2. The lower bound matters if
  // boxes were opened under a smaller handsPerBox.
  st.handsPlayed = towardsNext < 0 ? 0 : (towardsNext > rules_.handsPerBox ? rules_.handsPerBox : towardsNext);
  return st;
}

GameBoxClaim CGameBoxLedger::claim(std::uint32_t userId, std::uint16_t kindId, std::int64_t now,
                                   std::uint32_t roll) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  GameBoxClaim result;
  const std::int64_t day = now / kSecondsPerDay;

  SqliteTransaction tx(db);
  if (!tx.begun()) return result;
  SqliteStatement exists(db, "SELECT robot FROM accounts WHERE user_id = ?1");
  exists.bind(1, Id(userId));
  // A robot's account is answered like a missing one.
  if (!exists.stepRow() || exists.columnInt(0) != 0) {
    result.outcome = GameBoxOutcome::UnknownUser;
    return result;
  }
  const int opened = boxesTodayLocked(userId, kindId, day);
  if (opened >= rules_.boxesPerDay) {
    result.outcome = GameBoxOutcome::NoneLeft;
    return result;
  }
  // Hands are not used up by a box, so the requirement is cumulative: at 2 hands per box the
  // second box needs 4 hands today.
  if (handsTodayLocked(userId, kindId, day) < (opened + 1) * rules_.handsPerBox) {
    result.outcome = GameBoxOutcome::NotEarned;
    return result;
  }
  const int prize = PickPrize(rules_.prizes, roll);
  const GameBoxPrize& won = rules_.prizes[static_cast<size_t>(prize)];
  const std::string ref = DayPrefix(kindId, day) + std::to_string(opened + 1);
  CWealthLedger ledger(store_);
  if (ledger.payLocked(userId, kLedgerKind, ref, won.gold, won.credit, now) != PayOutcome::Paid) {
    return result;  // rolls back; a row of this box already there would have been counted
  }
  // Read after the payment and inside the same transaction, so the balances include the prize.
  SqliteStatement read(db, "SELECT gold, credit FROM accounts WHERE user_id = ?1");
  read.bind(1, Id(userId));
  if (!read.stepRow()) return result;
  result.account.userId = userId;
  result.account.gold = read.columnInt(0);
  result.account.credit = read.columnInt(1);
  // The outcome stays Failed until the commit succeeds; the account fields filled above count only
  // with Opened.
  if (!tx.commit()) return result;
  result.outcome = GameBoxOutcome::Opened;
  result.prize = prize;
  result.boxesLeft = rules_.boxesPerDay - opened - 1;
  return result;
}

}  // namespace ddzserver
