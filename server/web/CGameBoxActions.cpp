/*
 * Answers the two gold box requests: how many hands are played towards the next box, and the
 * opening of an earned one. Both turn the kind text into a number first and refuse an unknown kind
 * before the ledger is asked. The ledger decides whether a box is due and which prize it holds;
 * this code supplies the random roll and turns the outcome into JSON.
 */
#include "server/web/CGameBoxActions.h"

#include "engine/core/Log.h"
#include "server/web/BonusAnswer.h"
#include "server/web/CWebActions.h"
#include "server/web/WebJson.h"

namespace ddzserver {
namespace {

constexpr std::uint16_t kClassicKind = 203;
constexpr std::uint16_t kWildcardKind = 2001;

// Compares the whole text, so a missing value, "0203" or "203 " is refused, and kind is then left
// as it was.
bool ParseKind(const std::string* text, std::uint16_t& kind) {
  if (text == nullptr) return false;
  if (*text == "203") kind = kClassicKind;
  else if (*text == "2001") kind = kWildcardKind;
  else return false;
  return true;
}

std::string BadKind(std::uint32_t userId) {
  engine::log("ddz-server web: gold box of user %u for an unknown game kind", userId);
  return WebJson::error(web_error::kBadParameters, "kindID must be 203 or 2001");
}

}  // namespace

std::string CGameBoxActions::status(std::uint32_t userId, const std::string* kindText,
                                    std::int64_t now) {
  std::uint16_t kind = 0;
  if (!ParseKind(kindText, kind)) return BadKind(userId);
  const GameBoxStatus st = boxes_.status(userId, kind, now);
  if (!st.boxLeft) return WebJson::error(web_error::kNoBonusLeft, "every box of today is open");
  // With 3 hands played and 5 needed for a box, "Data" reads "3|5".
  return WebJson()
      .member("ErrorCode", web_error::kOk)
      .member("Data", std::to_string(st.handsPlayed) + "|" + std::to_string(st.handsPerBox))
      .finish();
}

std::string CGameBoxActions::open(std::uint32_t userId, const std::string* kindText,
                                  std::int64_t now) {
  std::uint16_t kind = 0;
  if (!ParseKind(kindText, kind)) return BadKind(userId);
  std::uint32_t roll = 0;
  {
    // The generator changes its state on every draw, so worker threads must take turns. The lock
    // ends before the claim, and database work does not hold up other draws.
    std::lock_guard<std::mutex> lock(rngMutex_);
    roll = static_cast<std::uint32_t>(rng_());
  }
  const GameBoxClaim claim = boxes_.claim(userId, kind, now, roll);
  // Only Opened passes this switch; claim.prize is used as an index after it, so a new outcome
  // needs its own return here.
  switch (claim.outcome) {
    case GameBoxOutcome::Opened: break;
    case GameBoxOutcome::NoneLeft: return WebJson::error(web_error::kNoBonusLeft, "every box of today is open");
    case GameBoxOutcome::NotEarned: return WebJson::error(web_error::kBonusNotEarned, "play the box's hands first");
    case GameBoxOutcome::UnknownUser:
    case GameBoxOutcome::Failed: return WebJson::error(web_error::kInternal, "the box was not opened");
  }
  const GameBoxPrize& won = boxes_.rules().prizes[static_cast<size_t>(claim.prize)];
  engine::log("ddz-server web: user %u opened a gold box of kind %u: %s", userId, kind,
              won.name.c_str());
  std::vector<BonusItem> items;
  // All prizes are listed in the order of the rules, which lets claim.prize serve as the index in
  // the answer too.
  for (const GameBoxPrize& prize : boxes_.rules().prizes) {
    items.push_back({prize.name, prize.credit != 0 ? 1 : 0, prize.image});
  }
  return BonusAnswer(claim.account, claim.boxesLeft, claim.prize, items);
}

}  // namespace ddzserver
