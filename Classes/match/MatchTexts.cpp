/*
 * Turns match records and language texts into the strings the match screens show. A reward table
 * is converted to UTF-8, split into Reward entries, and each entry's kind picks a language key
 * whose text Format fills with the value. Format checks each placeholder against the type of its
 * argument, so a wrong language text shows up unfilled instead of reading a bad argument.
 */
#include "match/MatchTexts.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/CGlobal.h"
#include "base/Utils.h"
#include "engine/core/Log.h"
#include "protocol/records/MatchRecords.h"

namespace match_text {

namespace {

// One conversion at format[i] == '%'; appends its text and advances i. False when the
// conversion is not one we fill or the argument does not fit.
bool FillOne(const std::string& format, size_t& i, const std::vector<Arg>& args, size_t& next,
             std::string& out) {
  // j runs ahead while i stays on the '%', so a refused conversion leaves i and next as they were.
  // "%%" uses up no argument.
  size_t j = i + 1;
  if (j < format.size() && format[j] == '%') {
    out += '%';
    i = j + 1;
    return true;
  }
  std::string flags;
  if (j < format.size() && (format[j] == '0' || format[j] == '-')) flags += format[j++];
  std::string width;
  // At most two digits are taken: "%123d" leaves '3' as the conversion and is refused. That bounds
  // the width at 99.
  while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && width.size() < 2) {
    width += format[j++];
  }
  if (format.compare(j, 3, "lld") == 0) j += 2;  // "%lld" reads like "%d"
  if (j >= format.size() || next >= args.size()) return false;
  const char conv = format[j];
  const Arg& arg = args[next];
  char buffer[64];
  if (conv == 'd') {
    const long long* value = std::get_if<long long>(&arg);
    if (value == nullptr) return false;
    // The specifier is rebuilt with "lld" because the argument is held as long long: "%05d" with
    // 42 becomes "%05lld" and gives "00042".
    const std::string spec = "%" + flags + width + "lld";
    std::snprintf(buffer, sizeof(buffer), spec.c_str(), *value);
    out += buffer;
  } else if (conv == 's') {
    const std::string* text = std::get_if<std::string>(&arg);
    if (text == nullptr || !flags.empty() || !width.empty()) return false;
    out += *text;
  } else {
    return false;
  }
  ++next;
  i = j + 1;
  return true;
}

std::string Amount(const std::string& value) { return NumToMoney(value); }

// Reads the leading digits only; an empty or non-numeric value gives 0.
long long Number(const std::string& value) { return std::strtoll(value.c_str(), nullptr, 10); }

}  // namespace

std::string Format(const std::string& format, const std::vector<Arg>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (!FillOne(format, i, args, next, out)) {
      engine::log("match text: \"%s\" does not fit its %zu values", format.c_str(), args.size());
      return format;
    }
  }
  // Too few values already fail in FillOne; this catches values left over. Either way the partly
  // filled text is dropped.
  if (next != args.size()) {
    engine::log("match text: \"%s\" does not fit its %zu values", format.c_str(), args.size());
    return format;
  }
  return out;
}

std::string Text(const char* key, const std::vector<Arg>& args) {
  return Format(CGlobal::getInstance()->GetText(key), args);
}

std::string FieldText(const char* field, size_t size) {
  // The field may lack a NUL, so the search stops at size and the whole field is then taken.
  const void* end = std::memchr(field, '\0', size);
  std::string text(field, end ? static_cast<const char*>(end) - field : size);
  GBKToUTF8(text);
  return text;
}

// "1,3,50;2,1,20" gives two rewards; the first has rank "1", kind "3" and value "50", which
// RankPrizeText fills into "Unit_ZhuanSi" as the number 50.
std::vector<Reward> Rewards(const CMD_GP_MatchRoomInfo& match) {
  std::vector<Reward> rewards;
  const std::string table = FieldText(match.szRewardTable, sizeof(match.szRewardTable));
  std::vector<std::string> entries;
  SplitString(table, entries, ';');
  for (const std::string& entry : entries) {
    std::vector<std::string> items;
    SplitString(entry, items, ',');
    Reward reward;
    if (items.size() > 0) reward.rank = items[0];
    if (items.size() > 1) reward.kind = items[1];
    if (items.size() > 2) reward.value = items[2];
    rewards.push_back(reward);
  }
  return rewards;
}

// Amount returns a string, so the "MatchUnit_*" texts need "%s"; a "%d" there would make Format
// return the raw text.
std::string InfoPrizeText(const Reward& reward) {
  const std::string& k = reward.kind;
  if (k == "1" || k == "2") return Text("MatchUnit_Chips", {Amount(reward.value)});
  if (k == "3") return Text("MatchUnit_ZhuanSi", {Amount(reward.value)});
  if (k == "6") return Text("MatchUnit_Score", {Amount(reward.value)});
  if (k == "7") return Text("MatchUnit_DaShiFen", {Amount(reward.value)});
  if (k == "4" || k == "5") return reward.value;
  return "";
}

// Number returns a long long, so the "Unit_*" texts need "%d" or "%lld", unlike the keys of
// InfoPrizeText.
std::string RankPrizeText(const Reward& reward) {
  const std::string& k = reward.kind;
  if (k == "1" || k == "2") return Text("Unit_Chips", {Number(reward.value)});
  if (k == "3") return Text("Unit_ZhuanSi", {Number(reward.value)});
  if (k == "6") return Text("Unit_Score", {Number(reward.value)});
  if (k == "7") return Text("Unit_DaShiFen", {Number(reward.value)});
  if (k == "4" || k == "5") return reward.value;
  return "";
}

}  // namespace match_text
