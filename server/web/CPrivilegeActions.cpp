/*
 * Writes the store's offers into a configuration answer as a JSON array, and turns a purchase
 * request into a store call and its outcome into an answer. The item id is checked as text before
 * the store is asked, so a malformed request buys nothing. Offers and purchases go through one
 * store object, and no other state is held here.
 */
#include "server/web/CPrivilegeActions.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace ddzserver {
namespace {

constexpr int kPayInCredit = 1;
constexpr int kBadParameters = 3;
constexpr int kInternal = 500;

// A decimal item id of at most 9 digits.
bool parseItem(const std::string& text, int& out) {
  // Nine digits reach at most 999999999, which fits an int, so the conversion below cannot
  // overflow. "007" passes and gives 7; "-1" and " 5" fail the character test, and out is then
  // left as it was.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::atoi(text.c_str());
  return true;
}

}  // namespace

void CPrivilegeActions::writeConfig(WebJson& json) const {
  auto& w = json.open("RedeemPrivligegConfig");
  w.StartArray();
  for (const PrivilegeOffer& o : privileges_.offers()) {
    w.StartObject();
    w.Key("ID");
    w.Int(o.id);
    w.Key("PropID");
    w.Int(o.propId);
    w.Key("Title");
    w.String(o.title.c_str());
    w.Key("nPrice");
    w.Int64(o.price);
    w.Key("nPayType");
    w.Int(kPayInCredit);
    w.Key("ImgID");
    w.Int(o.propId);
    w.EndObject();
  }
  w.EndArray();
}

std::string CPrivilegeActions::redeem(std::uint32_t userId,
                                      const std::map<std::string, std::string>& params,
                                      std::int64_t now) {
  auto it = params.find("id");
  int itemId = 0;
  if (it == params.end() || !parseItem(it->second, itemId)) {
    engine::log("ddz-server web: redeemprop of user %u without a valid item", userId);
    return WebJson::error(kBadParameters, "id is required");
  }
  const RedeemResult r = privileges_.redeem(userId, itemId, now);
  switch (r.outcome) {
    case RedeemOutcome::Bought:
      break;
    // A repeat leaves the switch as a purchase does, so a client that sends its request twice gets
    // a success answer both times.
    case RedeemOutcome::Repeated:
      engine::log("ddz-server web: redeemprop of user %u for item %d repeated; not charged again",
                  userId, itemId);
      break;
    case RedeemOutcome::UnknownItem:
      engine::log("ddz-server web: redeemprop of user %u for unknown item %d", userId, itemId);
      return WebJson::error(kUnknownItem, "no such item");
    case RedeemOutcome::NotEnoughCredit:
      return WebJson::error(kNotEnoughCredit, "not enough credit");
    case RedeemOutcome::Failed:
      return WebJson::error(kInternal, "the item could not be bought");
  }
  WebJson json;
  json.member("ErrorCode", 0);
  auto& w = json.open("Data");
  w.StartObject();
  w.Key("Credit");
  w.Int64(r.credit);
  w.Key("PropID");
  w.Int(r.propId);
  w.Key("RemainTime");
  w.Int64(r.remaining);
  w.EndObject();
  return json.finish();
}

}  // namespace ddzserver
