// The texts of the match screens: language texts with mixed "%s"/"%d" placeholders filled
// without handing them to printf, the reward table of a match record read entry by entry,
// the prize texts of both screens, and the GBK text fields of the match records read with
// their bound (a server may fill a field to its last byte).
//
// Threads: main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

struct CMD_GP_MatchRoomInfo;

namespace match_text {

using Arg = std::variant<long long, std::string>;

// Fills "%d" (optional "0"/"-" flag, width up to two digits), "%lld", "%s" and "%%" of
// `format` with `args` in order. A format that needs other conversions or another number
// of arguments, or an argument of the wrong kind, yields the format itself, logged.
std::string Format(const std::string& format, const std::vector<Arg>& args);
// The language text of `key` filled with `args`.
std::string Text(const char* key, const std::vector<Arg>& args = {});

// A GBK text field of `size` bytes as UTF-8, read up to its first NUL or its end.
std::string FieldText(const char* field, size_t size);
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

// One entry "rank,kind,value" of a reward table; missing items are empty.
struct Reward {
  std::string rank;
  std::string kind;
  std::string value;  // UTF-8 (the table is converted as a whole)
};
std::vector<Reward> Rewards(const CMD_GP_MatchRoomInfo& match);

// The prize of a reward entry: the information layer's wording ("MatchUnit_*" with the
// amount as money text) or the rank layer's ("Unit_*" with the amount as a number); kinds
// "4"/"5" are the value text itself; other kinds give "".
std::string InfoPrizeText(const Reward& reward);
std::string RankPrizeText(const Reward& reward);

}  // namespace match_text
