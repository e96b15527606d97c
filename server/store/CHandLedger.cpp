/*
 * Writes finished hands to the store and answers queries about them. settle() first checks the
 * hand without touching the database, then moves the gold, updates the accounts' counters and adds
 * one `hands` row with a `hand_chairs` row per chair, all in one transaction. The queries join
 * those two tables, so they see a hand only once it is fully settled. Each public method of the
 * ledger takes the database mutex itself and must not be called with it already held.
 */
#include "server/store/CHandLedger.h"

#include <set>

#include "engine/core/Log.h"

namespace ddzserver {

const char* toString(SettleOutcome outcome) {
  switch (outcome) {
    case SettleOutcome::Ok: return "ok";
    case SettleOutcome::Unbalanced: return "changes do not sum to zero";
    case SettleOutcome::BadChairs: return "bad chairs";
    case SettleOutcome::UnknownUser: return "unknown user";
    case SettleOutcome::NotEnoughGold: return "loss larger than the gold";
    case SettleOutcome::Failed: return "database failure";
  }
  // Reached only by a value outside the enum; callers still get printable text.
  return "?";
}

SettleOutcome CHandLedger::settle(const HandSettlement& hand, std::vector<std::int64_t>* newGold,
                                  std::int64_t* handId) {
  if (hand.chairs.empty() || hand.chairs.size() > 3) return SettleOutcome::BadChairs;
  std::set<std::uint16_t> chairs;
  std::set<std::uint32_t> users;
  std::int64_t sum = 0;
  for (const ChairResult& c : hand.chairs) {
    // insert().second is false when the value is already in the set, so a repeated chair or a user
    // seated twice is caught here. handsSince() relies on this: with one chair per user and hand,
    // counting chair rows counts hands.
    if (!chairs.insert(c.chair).second || !users.insert(c.userId).second)
      return SettleOutcome::BadChairs;
    sum += c.score;
  }
  // Gold only moves between the chairs: +200, -100, -100 passes, while +200, -100, -50 is refused
  // before the database is touched.
  if (sum != 0) return SettleOutcome::Unbalanced;

  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  SqliteTransaction tx(db);
  if (!tx.begun()) return SettleOutcome::Failed;
  std::vector<std::int64_t> gold;
  // Accounts are changed one by one. If the third chair fails its check, returning without a
  // commit undoes the first two updates as well.
  for (const ChairResult& c : hand.chairs) {
    SqliteStatement read(db, "SELECT gold FROM accounts WHERE user_id = ?1");
    read.bind(1, static_cast<std::int64_t>(c.userId));
    if (!read.stepRow()) return SettleOutcome::UnknownUser;
    std::int64_t after = read.columnInt(0) + c.score;
    // Losing everything is allowed: 500 gold and a score of -500 leave 0, while -501 refuses the
    // whole hand.
    if (after < 0) return SettleOutcome::NotEnoughGold;
    SqliteStatement update(db,
                           "UPDATE accounts SET gold = ?1, wins = wins + ?2, "
                           "losses = losses + ?3, escapes = escapes + ?4 WHERE user_id = ?5");
    update.bind(1, after)
        .bind(2, static_cast<std::int64_t>(c.won ? 1 : 0))
        .bind(3, static_cast<std::int64_t>(c.won ? 0 : 1))
        .bind(4, static_cast<std::int64_t>(c.escaped ? 1 : 0))
        .bind(5, static_cast<std::int64_t>(c.userId));
    // An UPDATE that matches no row still succeeds in SQL, so the change count is needed to prove
    // that the account was written.
    if (!update.run() || db.changes() != 1) return SettleOutcome::Failed;
    gold.push_back(after);
  }
  SqliteStatement insertHand(
      db, "INSERT INTO hands (server_id, table_id, kind_id, played_at) VALUES (?1, ?2, ?3, ?4)");
  insertHand.bind(1, static_cast<std::int64_t>(hand.serverId))
      .bind(2, static_cast<std::int64_t>(hand.tableId))
      .bind(3, static_cast<std::int64_t>(hand.kindId))
      .bind(4, hand.playedAt);
  if (!insertHand.run()) return SettleOutcome::Failed;
  // Must be taken before the chair rows are inserted, since each later insert can replace the
  // connection's last row id.
  std::int64_t id = db.lastInsertId();
  for (const ChairResult& c : hand.chairs) {
    SqliteStatement insertChair(db,
                                "INSERT INTO hand_chairs (hand_id, chair, user_id, score, won, "
                                "escaped) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insertChair.bind(1, id)
        .bind(2, static_cast<std::int64_t>(c.chair))
        .bind(3, static_cast<std::int64_t>(c.userId))
        .bind(4, c.score)
        .bind(5, static_cast<std::int64_t>(c.won ? 1 : 0))
        .bind(6, static_cast<std::int64_t>(c.escaped ? 1 : 0));
    if (!insertChair.run()) return SettleOutcome::Failed;
  }
  if (!tx.commit()) return SettleOutcome::Failed;
  // The outputs are filled only after the commit, so on any other outcome the caller's values stay
  // as they were and never show gold that was rolled back.
  if (newGold) *newGold = gold;
  if (handId) *handId = id;
  return SettleOutcome::Ok;
}

// Works in two passes: the first collects the hands, the second fills in all chairs of each,
// including the other players'. Newest means the highest hand_id, the order of settling, not
// played_at.
std::vector<HandRecord> CHandLedger::recentHands(std::uint32_t userId, int limit) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  std::vector<HandRecord> out;
  SqliteStatement hands(db,
                        "SELECT h.hand_id, h.server_id, h.table_id, h.kind_id, h.played_at "
                        "FROM hands h JOIN hand_chairs c ON c.hand_id = h.hand_id "
                        "WHERE c.user_id = ?1 ORDER BY h.hand_id DESC LIMIT ?2");
  // SQLite takes a negative LIMIT as no limit at all, so a negative value is turned into 0 and
  // gives an empty list.
  hands.bind(1, static_cast<std::int64_t>(userId))
      .bind(2, static_cast<std::int64_t>(limit < 0 ? 0 : limit));
  while (hands.stepRow()) {
    HandRecord r;
    r.handId = hands.columnInt(0);
    r.serverId = static_cast<std::uint16_t>(hands.columnInt(1));
    r.tableId = static_cast<std::uint16_t>(hands.columnInt(2));
    r.kindId = static_cast<std::uint16_t>(hands.columnInt(3));
    r.playedAt = hands.columnInt(4);
    out.push_back(r);
  }
  for (HandRecord& r : out) {
    SqliteStatement chairs(db,
                           "SELECT chair, user_id, score, won, escaped FROM hand_chairs "
                           "WHERE hand_id = ?1 ORDER BY chair");
    chairs.bind(1, r.handId);
    while (chairs.stepRow()) {
      ChairResult c;
      c.chair = static_cast<std::uint16_t>(chairs.columnInt(0));
      c.userId = static_cast<std::uint32_t>(chairs.columnInt(1));
      c.score = chairs.columnInt(2);
      c.won = chairs.columnInt(3) != 0;
      c.escaped = chairs.columnInt(4) != 0;
      r.chairs.push_back(c);
    }
  }
  return out;
}

// `since` itself is included. A failed read gives 0, the same as no hands.
int CHandLedger::handsSince(std::uint32_t userId, std::int64_t since) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  SqliteStatement s(db,
                    "SELECT COUNT(*) FROM hand_chairs c JOIN hands h ON h.hand_id = c.hand_id "
                    "WHERE c.user_id = ?1 AND h.played_at >= ?2");
  s.bind(1, static_cast<std::int64_t>(userId)).bind(2, since);
  return s.stepRow() ? static_cast<int>(s.columnInt(0)) : 0;
}

// The inner join leaves out accounts without a settled hand, and the grouping adds up each
// remaining user's scores. Scores of 300 and -100 rank as 200; totals may be negative.
std::vector<ScoreStanding> CHandLedger::topScores(int limit) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  SqliteStatement s(db,
                    "SELECT a.user_id, a.nickname, a.face_id, a.credit, SUM(c.score) AS total "
                    "FROM accounts a JOIN hand_chairs c ON c.user_id = a.user_id "
                    "WHERE a.robot = 0 GROUP BY a.user_id "
                    "ORDER BY total DESC, a.user_id ASC LIMIT ?1");
  s.bind(1, static_cast<std::int64_t>(limit < 0 ? 0 : limit));
  std::vector<ScoreStanding> out;
  while (s.stepRow()) {
    ScoreStanding r;
    r.userId = static_cast<std::uint32_t>(s.columnInt(0));
    r.nickname = s.columnText(1);
    r.faceId = static_cast<std::uint16_t>(s.columnInt(2));
    r.credit = s.columnInt(3);
    r.score = s.columnInt(4);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace ddzserver
