// The web side of the timed privileges: the price list of the remote configuration
// ("RedeemPrivligegConfig") and "redeemprop", which buys an item with credit.
//
// Threads: the web service's worker threads; the store locks itself.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "server/store/CPrivilegeStore.h"
#include "server/web/WebJson.h"

namespace ddzserver {

class CPrivilegeActions {
 public:
  explicit CPrivilegeActions(CServerStore& store) : privileges_(store) {}

  // Error codes of "redeemprop" (the client's web error table has their texts).
  static constexpr int kNotEnoughCredit = 1;
  static constexpr int kUnknownItem = 13;

  void writeConfig(WebJson& json) const;
  // "id" names the item. Answer: {"ErrorCode": 0, "Data": {"Credit", "PropID", "RemainTime"}}.
  std::string redeem(std::uint32_t userId, const std::map<std::string, std::string>& params,
                     std::int64_t now);

 private:
  CPrivilegeStore privileges_;
};

}  // namespace ddzserver
