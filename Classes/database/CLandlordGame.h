// The client's picture of the game world: the lists the login server sent (game types,
// kinds, rooms, matches), which of them is current, the users of the current room, and the
// table the local player sits at. The message handlers and the guide game write it; the
// scenes read it inside their notification handlers and write a few fields themselves.
// It posts nothing by itself except through the user-list operations.
//
// Threads: main thread only, no locking. Created on first use (Game()) and never
// destroyed. ResetForTests() returns every field to its value at creation; test fixtures
// call it in SetUp/TearDown.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "database/CGameTable.h"
#include "database/MatchListRecords.h"
#include "database/tagUserData.h"
#include "logic/CGameLogic.h"
#include "logic/CGameLogiclz.h"
#include "protocol/records/LoginRecords.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RoomRecords.h"

class CLandlordGame {
 public:
  // Kinds of the two games.
  static constexpr uint16_t kKindClassic = 203;
  static constexpr uint16_t kKindWildcard = 2001;
  // Room numbers (tagGameServer::wSortID) above this are match rooms.
  static constexpr uint16_t kLastOrdinaryRoom = 999;
  // Sit states.
  enum : uint8_t { kSitNone = 0, kSitAsked = 1, kSitSeated = 2 };

  static CLandlordGame* Game();
  static void ResetForTests();

  // ---- Lists of the login server --------------------------------------------------------
  // Stores the type under its id; storing a type empties the kinds.
  void StoreGameType(const tagGameType& type);
  // Stores the kind under its kind id (offset 4), replacing an older one.
  void StoreGameKind(const tagGameKind& kind);
  // Appends the room (arrival order is kept; the same server id may appear twice).
  void AppendGameServer(const tagGameServer& room);
  // Stores the match under its id, replacing an older record.
  void StoreMatchRoom(const CMD_GP_MatchRoomInfo& match);
  void StoreMatchTime(const tagMatchTimeConfig& time);
  void SetMatchSignUp(uint32_t matchId, bool signedUp);
  // False when the match is not in the sign-up map.
  bool IsMatchSignedUp(uint32_t matchId) const;
  // Empties the matches, the match times and the match sign-ups.
  void ClearMatchLists();

  // ---- Current choice -------------------------------------------------------------------
  // The type whose id is the current type id, or null.
  const tagGameType* CurType() const;
  // The kind whose id is the current kind id, or null; also null when a current type
  // exists and the kind's type id (u16 at offset 2) differs from it.
  const tagGameKind* CurKind() const;
  // False (nothing changes) when the kind is not listed or belongs to another type than
  // an existing current type; otherwise the kind becomes current.
  bool SelectKind(uint16_t kindId);
  // The first room in arrival order with the current server id, of the current kind when
  // one exists; or null.
  const tagGameServer* CurRoom() const;
  // True: the table's base score. False: the current room's cell score, 1 without a room.
  int32_t CurrentRoomBaseScore(bool tableValue) const;
  // True when a current room exists and its number is above 999.
  bool IsMatchRoom() const;

  // ---- Gateway requests -----------------------------------------------------------------
  // Asks the login server to route the connection to the room server (main 100, sub 1).
  void LoginRoom(uint16_t serverId);
  // The same request with server id 0: back to the login server.
  void LoginPlaza();

  // ---- User list ------------------------------------------------------------------------
  // Stores the arrival, then announces the local player or asks for a seat, then posts
  // EN_NOTIFY_USERCOMEIN (owned copy) and EN_NOTIFY_MATCH_SCORE.
  void UserComing(const tagUserData& user);
  // Applies a status change and posts the status's notification with the record.
  void UserStatusChange(const CMD_GR_UserStatus& status);
  void UserScoreChange(const CMD_GR_UserScore& score);
  void UserRightChange(const CMD_GR_UserRight& right);
  void UserOrderChange(const CMD_GR_MemberOrder& order);
  // Removes every user but the local player, each after an EN_NOTIFY_USER_STANDUP with its
  // record. Needs the own record; without it nothing happens.
  void ClearOtherUser();
  void InitUsersInRoom();

  // The user's record in the list, or null. Valid until the list changes.
  tagUserData* GamePlayerInfo(uint32_t userId);
  // The first record in user-id order at that table and chair, or null.
  tagUserData* GamePlayerInfo(uint16_t tableId, uint16_t chairId);
  // The local player's record, or null.
  tagUserData* MeGameInfo();
  // Copies each user at the table with chair 0..2 into users[chair], in user-id order,
  // stopping after the third copy; returns the number copied. The caller clears the array.
  int GameSameTableUsers(uint16_t tableId, tagUserData users[3]);
  // The own record's chair and table; the own record must exist.
  uint16_t getMyChairID();
  uint16_t getMyTableID();
  // The view seat of a chair: 0 the local player, 1 the next, 2 the previous.
  uint16_t StationToLocation(uint16_t chair);
  // Sends CMD_GF_Info; then, without an own record or when seated, the ready message.
  void IAmReady();
  // Asks for any seat in the current room.
  void setSitDown();
  size_t GetUserCount() const { return m_mapUserData.size(); }
  const std::map<uint32_t, tagUserData>& GetUsers() const { return m_mapUserData; }

  // ---- Table ----------------------------------------------------------------------------
  // Counts the result of a hand in the records of the users at the own table (chairs 0..2,
  // user-id order, at most three): a score change below 1 is a loss, else a win. The own
  // record must exist; without it nothing happens.
  void ChangeRound(const int32_t scoreChanges[3]);
  // Game status and team count 0, then the table record's initData().
  void InitGameData();

  CGameTable& GetGameTable() { return m_GameTable; }
  CGameLogic& GetGameLogic() { return m_GameLogic; }
  CGameLogiclz& GetGameLogiclz() { return m_GameLogiclz; }

  // Fields, in the model's order. The lists are public for reading; write them through the
  // operations above so that their rules hold.
  std::map<uint16_t, tagGameKind> m_mapGameKind;
  std::vector<tagGameServer> m_vecGameServer;
  std::map<uint16_t, tagGameType> m_mapGameType;
  std::map<uint32_t, CMD_GP_MatchRoomInfo> m_mapMatchRoom;
  std::map<uint32_t, tagMatchTimeConfig> m_mapMatchTime;
  std::map<uint32_t, tagMatchSignUp> m_mapMatchSignUp;
  uint16_t m_wCurTypeID = 0;
  uint16_t m_wCurKindID = 0;
  uint16_t m_wCurServerID = 0;
  uint8_t m_bSitState = kSitNone;
  uint8_t m_bGameStatus = 0;  // STATUS_FREE, STATUS_SCORE ... STATUS_PLAYING
  uint32_t m_dwTeamCount = 0;
  int32_t m_lBaseScore = 0;  // the table's base stake from the restored table

  CLandlordGame(const CLandlordGame&) = delete;
  CLandlordGame& operator=(const CLandlordGame&) = delete;

 private:
  CLandlordGame();
  uint32_t OwnUserID() const;

  std::map<uint32_t, tagUserData> m_mapUserData;  // the users of the current room
  CGameLogic m_GameLogic;                         // used by the guide game
  CGameTable m_GameTable;
  CGameLogiclz m_GameLogiclz;  // wildcard rank set by the game start
};
