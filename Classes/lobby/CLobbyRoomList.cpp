/*
 * Copies the classic and wildcard rooms into rooms_ and answers each question about them by
 * scanning that list in arrival order. Rebuild replaces the whole list, and the pointers from Find
 * and QuickStart point into it, so they hold only until the next Rebuild. The entry check and
 * quick start both read the limits through MinGold and MaxGold, which copy raw bytes out of the
 * record.
 */
#include "lobby/CLobbyRoomList.h"

#include <cstring>
#include <limits>
#include <set>

namespace {

constexpr size_t kMinGoldOffset = 84;
constexpr size_t kMaxGoldOffset = 88;
static_assert(kMaxGoldOffset + sizeof(int32_t) <= offsetof(tagGameServer, dwCellScore),
              "the limits sit inside the host-name field, before the cell score");

int32_t ReadI32(const tagGameServer& room, size_t offset) {
  int32_t value = 0;
  // Copied byte by byte, because these bytes belong to another field and reading them through an
  // int32_t pointer would break the aliasing rules.
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&room) + offset, sizeof value);
  return value;
}

void WriteI32(tagGameServer& room, size_t offset, int32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&room) + offset, &value, sizeof value);
}

bool IsOrdinary(const tagGameServer& room) {
  return room.wSortID < CLobbyRoomList::kFirstMatchRoom;
}

// A maximum of 0 (or a meaningless negative one) is no limit.
int64_t EffectiveMax(const tagGameServer& room) {
  const int32_t max = CLobbyRoomList::MaxGold(room);
  return max > 0 ? max : std::numeric_limits<int32_t>::max();
}

}  // namespace

int32_t CLobbyRoomList::MinGold(const tagGameServer& room) { return ReadI32(room, kMinGoldOffset); }

int32_t CLobbyRoomList::MaxGold(const tagGameServer& room) { return ReadI32(room, kMaxGoldOffset); }

int32_t CLobbyRoomList::BaseScore(const tagGameServer& room) {
  return static_cast<int32_t>(room.dwCellScore);
}

void CLobbyRoomList::SetLimits(tagGameServer& room, int32_t minGold, int32_t maxGold) {
  WriteI32(room, kMinGoldOffset, minGold);
  WriteI32(room, kMaxGoldOffset, maxGold);
}

void CLobbyRoomList::Rebuild(const std::vector<tagGameServer>& rooms) {
  rooms_.clear();
  for (const tagGameServer& room : rooms) {
    if (room.wKindID == kKindClassic || room.wKindID == kKindWildcard) rooms_.push_back(room);
  }
}

std::vector<tagGameServer> CLobbyRoomList::PageRooms(uint16_t kind) const {
  std::vector<tagGameServer> shown;
  std::set<uint16_t> stations;
  for (const tagGameServer& room : rooms_) {
    if (room.wKindID != kind || !IsOrdinary(room)) continue;
    // The insert fails for a station already seen, so its first room in arrival order wins. It
    // comes after the kind and match checks, so a skipped room does not use up its station.
    if (!stations.insert(room.wStationID).second) continue;  // the station is listed once
    shown.push_back(room);
  }
  return shown;
}

int CLobbyRoomList::PageCount(size_t count) {
  if (count == 0) return 1;
  // Rounds up: 4 rooms give 7 / 4 = 1 page, 5 rooms give 8 / 4 = 2.
  return static_cast<int>((count + kRoomsPerPage - 1) / kRoomsPerPage);
}

const tagGameServer* CLobbyRoomList::Find(uint16_t serverId) const {
  for (const tagGameServer& room : rooms_) {
    if (room.wServerID == serverId) return &room;
  }
  return nullptr;
}

CLobbyRoomList::Entry CLobbyRoomList::CheckEntry(uint16_t serverId, int64_t chips) const {
  const tagGameServer* room = Find(serverId);
  if (room == nullptr) return Entry::NotOpen;
  if (chips < MinGold(*room)) {
    // Find has returned a room, so the list is not empty and front() is valid. It is the first
    // room to arrive, of either kind, not the cheapest.
    return chips < MinGold(rooms_.front()) ? Entry::BuyNewbie : Entry::BuyAce;
  }
  if (MaxGold(*room) > 0 && MaxGold(*room) < chips) return Entry::TooRich;
  return Entry::Enter;
}

const tagGameServer* CLobbyRoomList::QuickStart(int64_t chips, int32_t* smallestMinimum) const {
  const tagGameServer* chosen = nullptr;
  bool seen = false;
  int32_t smallest = 0;
  for (const tagGameServer& room : rooms_) {
    if (room.wKindID != kKindClassic || !IsOrdinary(room) ||
        room.wStationID > kLastQuickStartStation) {
      continue;
    }
    const int64_t min = MinGold(room);
    const int64_t max = EffectiveMax(room);
    // One and a half times the minimum in whole numbers: for a minimum of 1000, 1500 chips pass
    // (3000 >= 3000) and 1499 fail. The 64-bit operands keep the products of 32-bit limits from
    // overflowing.
    if (chips <= max && chips * 2 >= min * 3) {
      chosen = &room;
    } else if (chosen == nullptr && min <= chips && chips <= max) {
      chosen = &room;
    }
    if (!seen || min < smallest) smallest = static_cast<int32_t>(min);
    seen = true;
  }
  if (smallestMinimum != nullptr) *smallestMinimum = smallest;
  return chosen;
}

CLobbyRoomList::LimitText CLobbyRoomList::FormatLimit(int32_t chips) {
  LimitText text;
  if (chips <= 0) return text;
  const int32_t thousands = chips / 1000;
  // 9999 gives "9" thousand, 10000 gives "1" ten-thousand and 25000 gives "2"; the remainder is
  // dropped.
  if (thousands > 9) {
    text.number = std::to_string(chips / 10000);
    text.unit = LimitUnit::TenThousand;
  } else {
    text.number = std::to_string(thousands);
    text.unit = LimitUnit::Thousand;
  }
  return text;
}
