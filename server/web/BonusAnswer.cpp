/*
 * Writes the reply to a granted bonus as JSON: the account's figures as plain members first, then
 * a nested "Data" object written by hand through the writer that open returns.
 */
#include "server/web/BonusAnswer.h"

#include "server/web/CWebActions.h"
#include "server/web/WebJson.h"

namespace ddzserver {

std::string BonusAnswer(const AccountRecord& account, int remaining, int grantedIndex,
                        const std::vector<BonusItem>& items) {
  WebJson json;
  json.member("ErrorCode", web_error::kOk)
      .member("Chips", account.gold)
      .member("Credit", account.credit)
      .member("RemainCount", remaining);
  auto& w = json.open("Data");
  w.StartObject();
  w.Key("Index");
  // Counts from zero in the order of items, so the caller must pass the list unsorted and
  // unfiltered.
  w.Int(grantedIndex);
  w.Key("BonusItems");
  w.StartArray();
  for (const BonusItem& item : items) {
    w.StartObject();
    w.Key("Name");
    w.String(item.name.c_str());
    w.Key("PropType");
    w.Int(item.propType);
    w.Key("Image");
    w.String(item.image.c_str());
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return json.finish();
}

}  // namespace ddzserver
