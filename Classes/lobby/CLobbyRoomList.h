// CLobbyRoomList: the lobby's rooms: the classic and wildcard rooms of the login server's
// list in arrival order, and the rules the lobby applies to them: which rooms a page of a
// kind shows, whether the player may enter a room with the chips held, which room quick
// start picks, and how base scores and entry limits are written on a room button.
//
// A room record carries its entry limits inside the tail of the host-name field: the
// minimum chips (i32 at offset 84, 0 = none) and the maximum chips (i32 at 88, 0 = none);
// the base score is the cell score at 96 (0 = a changing base score).
//
// Threads: main thread only. A plain value: no singletons, no logging.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/records/LoginRecords.h"

class CLobbyRoomList {
 public:
  static constexpr uint16_t kKindClassic = 203;
  static constexpr uint16_t kKindWildcard = 2001;
  static constexpr int kRoomsPerPage = 4;
  // Room numbers from here on are match rooms; they are listed on the match panel.
  static constexpr uint16_t kFirstMatchRoom = 1000;
  // Quick start only considers stations up to this id.
  static constexpr uint16_t kLastQuickStartStation = 10000;

  enum class Entry {
    Enter,      // the room takes the player
    NotOpen,    // no room has that server id
    BuyNewbie,  // too few chips, even for the first room of the list
    BuyAce,     // too few chips for this room
    TooRich,    // more chips than the room's maximum
  };

  // The entry limits and the base score of a room record.
  static int32_t MinGold(const tagGameServer& room);
  static int32_t MaxGold(const tagGameServer& room);
  static int32_t BaseScore(const tagGameServer& room);
  // Writes the limits into a record (the server side and test fixtures build records).
  static void SetLimits(tagGameServer& room, int32_t minGold, int32_t maxGold);

  // Keeps the rooms of kinds 203 and 2001, in arrival order.
  void Rebuild(const std::vector<tagGameServer>& rooms);
  const std::vector<tagGameServer>& Rooms() const { return rooms_; }

  // The rooms a room list of `kind` shows, in list order: ordinary rooms only (match rooms
  // have their own panel), the first room of each station id. Room i goes on page i / 4.
  std::vector<tagGameServer> PageRooms(uint16_t kind) const;
  // Pages a list of `count` rooms needs (at least one, the empty first page).
  static int PageCount(size_t count);

  // The first room with the server id, or null.
  const tagGameServer* Find(uint16_t serverId) const;
  // Whether the player with `chips` may enter the room of `serverId`.
  Entry CheckEntry(uint16_t serverId, int64_t chips) const;

  // Quick start's choice among the ordinary classic rooms: a room the chips fit at least
  // one and a half times its minimum beats one they merely fit; a later room of the first
  // sort replaces an earlier one. Null when none fits; `smallestMinimum` is then the
  // lowest minimum of those rooms (0 when there are none).
  const tagGameServer* QuickStart(int64_t chips, int32_t* smallestMinimum) const;

  // How a room button writes an entry limit: the number ("" for no limit) and which unit
  // picture follows it.
  enum class LimitUnit { None, Thousand, TenThousand };
  struct LimitText {
    std::string number;
    LimitUnit unit = LimitUnit::None;
  };
  static LimitText FormatLimit(int32_t chips);

 private:
  std::vector<tagGameServer> rooms_;
};
