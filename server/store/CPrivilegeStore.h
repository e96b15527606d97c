// Timed privileges bought with credit (the card recorder for 1, 3 or 7 days). Each one is
// stored with its expiry; buying again while it runs extends it from its expiry. The
// price is one ledger row (CWealthLedger, kind "privilege") written in the same
// transaction as the credit it takes and the expiry it grants.
//
// A request has no id of its own, so a repeat is recognised by its content and time: the
// same item bought by the same user again within kRepeatSeconds of the last purchase of
// that item is the same request sent twice (a retry, a double tap) and charges nothing.
// A later purchase of the same item is a real new purchase.
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/store/CServerStore.h"

namespace ddzserver {

// One item of the price list the remote configuration serves ("RedeemPrivligegConfig").
struct PrivilegeOffer {
  int id = 0;          // the item the client asks for
  int propId = 0;      // the privilege it grants (24: the card recorder)
  std::int64_t seconds = 0;
  std::int64_t price = 0;  // credit
  std::string title;
};

// The three card-recorder items: 7013 one day, 7014 three days, 7015 seven days.
const std::vector<PrivilegeOffer>& DefaultPrivilegeOffers();

enum class RedeemOutcome { Bought, Repeated, UnknownItem, NotEnoughCredit, Failed };

struct RedeemResult {
  RedeemOutcome outcome = RedeemOutcome::Failed;
  std::int64_t credit = 0;     // the account's credit after the request
  std::int64_t remaining = 0;  // seconds the privilege still runs
  int propId = 0;
};

class CPrivilegeStore {
 public:
  static constexpr std::int64_t kRepeatSeconds = 10;

  explicit CPrivilegeStore(CServerStore& store,
                           const std::vector<PrivilegeOffer>& offers = DefaultPrivilegeOffers())
      : store_(store), offers_(offers) {}

  const std::vector<PrivilegeOffer>& offers() const { return offers_; }
  const PrivilegeOffer* offer(int itemId) const;

  RedeemResult redeem(std::uint32_t userId, int itemId, std::int64_t now);
  // The user's privileges that still run: (prop id, seconds left), by prop id.
  std::vector<std::pair<int, std::int64_t>> running(std::uint32_t userId, std::int64_t now);

 private:
  bool ensureSchemaLocked();
  std::int64_t remainingLocked(std::uint32_t userId, int propId, std::int64_t now);
  std::int64_t creditLocked(std::uint32_t userId);

  CServerStore& store_;
  const std::vector<PrivilegeOffer>& offers_;
  bool schemaReady_ = false;
};

}  // namespace ddzserver
