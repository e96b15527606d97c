/*
 * Turns the task catalog into three JSON arrays of the configuration answer, and a spin of the
 * wheel into a prize answer or an error. The tables are read from the catalog on each call. For a
 * spin the store decides the outcome and calls back for a random number, which comes from the one
 * generator that concurrent requests share under a lock.
 */
#include "server/web/CTaskActions.h"

#include <set>

#include "engine/core/Log.h"
#include "server/web/WebJson.h"

namespace ddzserver {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void Text(Writer& w, const char* key, const std::string& value) {
  w.Key(key);
  w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// The 64-bit parameter lets an unsigned id such as 4294967295 go out as a positive number.
void Number(Writer& w, const char* key, std::int64_t value) {
  w.Key(key);
  w.Int64(value);
}

void WebTask(Writer& w, int type, std::uint32_t id, const std::string& name,
             const std::string& content, int awardType, std::int64_t awardValue, bool limited) {
  w.StartObject();
  Number(w, "TaskType", type);
  Number(w, "TaskID", id);
  Text(w, "Name", name);
  Text(w, "Content", content);
  Number(w, "AwardType", awardType);
  Number(w, "AwardValue", awardValue);
  Number(w, "TimesFlag", limited ? 1 : 0);
  w.EndObject();
}

std::string PropName(int propId) {
  switch (propId) {
    case kPrizeChips: return "金币";
    case kPrizeCredit: return "积分";
    case kWheelChargeProp: return "幸运值";
    case 224: return "小喇叭";
    default: return "道具";
  }
}

}  // namespace

void CTaskActions::writeConfig(WebJson& json) const {
  const TaskCatalog& c = tasks_.catalog();
  Writer& w = json.open("TaskConfig");
  w.StartArray();
  // Type 1: the offered tasks; type 3: what moves the wheel's counter (its rule list).
  for (const TaskDefinition& t : c.tasks) {
    WebTask(w, 1, t.id, t.name, t.content, t.awardType, t.awardValue, t.limited);
  }
  // A charge rule has no text and no award type of its own here: its name fills Name and Content,
  // AwardType is 0 and AwardValue carries the points.
  for (const ChargeRule& r : c.charge) WebTask(w, 3, r.id, r.name, r.name, 0, r.points, false);
  w.EndArray();
  // The writer w from the first open() is used on after this call, so open() must hand out the
  // same writer again.
  json.open("LucklyWheelConfig");
  w.StartArray();
  for (const WheelPrize& p : c.prizes) {
    w.StartObject();
    Text(w, "Name", p.name);
    Number(w, "PropID", p.propId);
    Number(w, "PropCount", p.count);
    w.EndObject();
  }
  w.EndArray();
  // The set drops duplicates: two prizes with prop 224 give one PropConfig entry. The charge prop
  // is put in first because it needs an entry even when no prize awards it.
  std::set<int> props = {kWheelChargeProp};
  for (const WheelPrize& p : c.prizes) props.insert(p.propId);
  json.open("PropConfig");
  w.StartArray();
  for (int id : props) {
    w.StartObject();
    Number(w, "PropType", id == kPrizeChips ? 0 : 6);
    Number(w, "PropID", id);
    Number(w, "utp", 0);
    w.Key("yuxian");
    w.Bool(false);
    Number(w, "TaskID", 0);
    Text(w, "PropName", PropName(id));
    Text(w, "Description", PropName(id));
    Text(w, "when", "");
    w.EndObject();
  }
  w.EndArray();
}

std::string CTaskActions::spin(std::uint32_t userId, std::int64_t now) {
  // The callback draws from 0 to total - 1, so a total of 100 gives 0..99. The max() keeps the
  // upper bound at 0 for an empty total, since the distribution requires low <= high. The lock is
  // needed because a draw changes the generator.
  const SpinResult result = tasks_.spin(userId, now, [this](int total) {
    std::lock_guard<std::mutex> lock(rngMutex_);
    return std::uniform_int_distribution<int>(0, std::max(0, total - 1))(rng_);
  });
  switch (result.outcome) {
    case SpinOutcome::Granted: break;
    case SpinOutcome::NotCharged:
      engine::log("ddz-server web: user %u: a spin without a full counter refused", userId);
      return WebJson::error(kNotCharged, "the counter is not full");
    case SpinOutcome::UnknownUser: return WebJson::error(5, "unknown user");
    case SpinOutcome::Failed: return WebJson::error(500, "the spin failed");
  }
  WebJson json;
  json.member("ErrorCode", 0);
  auto& w = json.open("Data");
  w.StartObject();
  Number(w, "LucklyResultID", result.prize.propId);
  Number(w, "LucklyResultCount", result.prize.count);
  w.EndObject();
  return json.finish();
}

}  // namespace ddzserver
