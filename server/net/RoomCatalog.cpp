#include "server/net/RoomCatalog.h"

namespace ddzserver {

std::vector<RoomInfo> DefaultRooms() {
  // A new account starts with 10000 chips: it fits the first two classic rooms and the
  // first wildcard room; the high rooms want more.
  return {
      {101, 1, kKindClassic, 1, 1, 0, 50000, "新手场"},
      {102, 2, kKindClassic, 2, 5, 3000, 0, "初级场"},
      {103, 3, kKindClassic, 3, 20, 20000, 0, "高手场"},
      {201, 4, kKindWildcard, 4, 1, 0, 0, "癞子欢乐场"},
      {202, 5, kKindWildcard, 5, 10, 5000, 0, "癞子高手场"},
  };
}

bool RoomsOfKinds(const std::string& kinds, std::vector<RoomInfo>& out) {
  const bool classic = kinds == "both" || kinds == "classic";
  const bool wildcard = kinds == "both" || kinds == "wildcard";
  if (!classic && !wildcard) return false;
  out.clear();
  for (const RoomInfo& room : DefaultRooms()) {
    if (room.kindId == kKindClassic ? classic : wildcard) out.push_back(room);
  }
  return true;
}

const char* WelcomeAnnouncement() {
  return "欢迎来到斗地主！每日登录即可领取金币奖励，经典场与癞子场火热开桌中，祝您好运连连！";
}

}  // namespace ddzserver
