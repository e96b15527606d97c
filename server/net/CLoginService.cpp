/*
 * Answers a session at the login service: it takes a logon or a registration, sends the room lists
 * and a greeting, then serves account requests. OnPacket is the entry; until Accept has moved the
 * session out of Fresh, a message other than those two closes it. OnLogon and OnRegister end in
 * Accept or Refuse, which share the session's count of refused logons. Later messages go through
 * OnAccountRequest, which answers from the store or logs what is not offered. Text is GBK on the
 * wire and UTF-8 towards the store, so it is converted on the way in and out.
 */
#include "server/net/CLoginService.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <ctime>
#include <set>

#include "engine/core/Log.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LoginRecords.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RoomRecords.h"
#include "server/net/CBodyWriter.h"
#include "server/net/CWireText.h"
#include "server/net/TaskMessages.h"

namespace ddzserver {

namespace {

// Error codes of a refused profile change (the client's error table has their texts).
constexpr int32_t kErrorBadInput = 8;
constexpr int32_t kErrorSensitiveNickname = 20;
constexpr int32_t kErrorModifyFailed = 22;
constexpr size_t kMaxNicknameBytes = 18;  // UTF-8, as the player-info panel counts them
constexpr int kMaxGender = 2;
constexpr int kMaxFaceId = 1999;

// The words a nickname may not hold: the client's own list ("SensitiveWordsConfig.xml",
// the value of its one item, words separated by ","), read once.
const std::vector<std::string>& SensitiveWords() {
  // The list is built on the first call and kept for the rest of the run, an empty one included,
  // so a changed file takes effect after a restart.
  static const std::vector<std::string> words = [] {
    std::vector<std::string> list;
    std::ifstream in(DDZ_SENSITIVE_WORDS_FILE);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string marker = "value=\"";
    const size_t begin = text.find(marker);
    // When the marker is missing, begin is npos and is passed on as end, so the one test below
    // covers both a missing marker and a missing closing quote.
    const size_t end = begin == std::string::npos ? begin : text.find('"', begin + marker.size());
    if (end == std::string::npos) {
      engine::log("login: no sensitive words in %s", DDZ_SENSITIVE_WORDS_FILE);
      return list;
    }
    std::stringstream value(text.substr(begin + marker.size(), end - begin - marker.size()));
    for (std::string word; std::getline(value, word, ',');) {
      // An empty word, as from ",,", has to be dropped: find() matches an empty string at position
      // 0, so CheckProfile would refuse every nickname.
      if (!word.empty()) list.push_back(word);
    }
    return list;
  }();
  return words;
}

// 0 when the change may be stored, else the refusal's error code. The nickname arrives
// in GBK, like every text on the login server's wire.
int32_t CheckProfile(const CMD_GP_ModifyIndividual& modify) {
  const std::string gbk = CWireText::Field(modify.szNickName, sizeof(modify.szNickName));
  const std::string nickname = CWireText::ToUtf8(gbk);
  // The length is measured after the conversion because the limit counts UTF-8 bytes: 18 bytes
  // hold six Chinese characters of three bytes each, which took only 12 bytes in GBK.
  if (nickname.empty() || nickname.size() > kMaxNicknameBytes) return kErrorBadInput;
  // The bytes are read as unsigned: as signed char, the bytes of a Chinese character would be
  // negative, fall below 0x20 and be refused.
  for (unsigned char c : nickname) {
    if (c < 0x20 || c == 0x7F) return kErrorBadInput;
  }
  // These ranges, 0 to 1999 and 0 to 2, also keep the narrowing casts in OnAccountRequest from
  // changing the values.
  if (modify.nValue134 < 0 || modify.nValue134 > kMaxFaceId || modify.lValue136 < 0 ||
      modify.lValue136 > kMaxGender) {
    return kErrorBadInput;
  }
  for (const std::string& word : SensitiveWords()) {
    if (nickname.find(word) != std::string::npos) return kErrorSensitiveNickname;
  }
  return 0;
}

// Capacities of the client's fields for the logon answer's text items, terminator excluded.
constexpr size_t kDigestItemBytes = 32;
constexpr size_t kAccountItemBytes = 63;
constexpr size_t kNicknameItemBytes = 31;
constexpr uint16_t kItemDigest = 4;
constexpr uint16_t kItemAccount = 3;
constexpr uint16_t kItemNickname = 305;
// Offset of the room record's entry limits (minimum, maximum chips: two i32).
constexpr size_t kRoomLimitsOffset = 84;

// Stops at the largest signed 32-bit value, so the number stays positive even for a reader that
// takes the field as signed: 3000000000 is sent as 2147483647, and a negative balance as 0.
uint32_t ClampGold(int64_t gold) {
  if (gold < 0) return 0;
  return gold > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(gold);
}

// Accepts lowercase hex only; a digest with A to F in capitals counts as malformed.
bool IsDigest(const std::string& text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

CLoginService::CLoginService(CServerStore& store, const ServicesOptions& options,
                             std::vector<RoomInfo> rooms,
                             std::function<uint16_t(uint32_t)> runningHandRoom)
    : store_(store),
      options_(options),
      rooms_(std::move(rooms)),
      tasks_(store),
      relief_(store, options.relief),
      runningHandRoom_(std::move(runningHandRoom)) {}

void CLoginService::OnPacket(CServerSession& session, uint16_t main, uint16_t sub,
                             const uint8_t* body, size_t len) {
  // The logon and the registration are matched before the stage test because a Fresh session has
  // to be able to send them.
  if (main == 18 && sub == 12) return OnLogon(session, body, len);
  if (main == 18 && sub == 13) return OnRegister(session, body, len);
  if (session.stage == SessionStage::Fresh) {
    session.Close("message (" + std::to_string(main) + "," + std::to_string(sub) +
                  ") before the logon");
    return;
  }
  if (OnAccountRequest(session, main, sub, body, len)) return;
  // Room messages that cross the gateway's answer (a late trustee or chat) are harmless.
  engine::log("login: session %u (user %u): (%d,%d) is not for the login service, ignored",
              session.Id(), session.userId, main, sub);
}

void CLoginService::OnLogon(CServerSession& session, const uint8_t* body, size_t len) {
  CMD_GP_LogonAccounts logon;
  std::memcpy(&logon, body, std::min(len, sizeof(logon)));
  const std::string account = CWireText::ToUtf8(CWireText::Field(logon.szAccounts, sizeof(logon.szAccounts)));
  const std::string digest = CWireText::Field(logon.szPassWord, sizeof(logon.szPassWord));
  // Malformed input is turned away before the store is asked, but it still counts as a refused
  // logon.
  if (account.empty() || !IsDigest(digest)) {
    engine::log("login: session %u: logon with an empty account or a malformed digest",
                session.Id());
    return Refuse(session, kErrInvalid, "参数错误");
  }
  AccountRecord record;
  switch (store_.checkLogon(account, digest, &record)) {
    case LogonOutcome::Ok:
      return Accept(session, record, digest);
    case LogonOutcome::UnknownAccount:
      engine::log("login: session %u: unknown account refused", session.Id());
      return Refuse(session, kErrUnknownAccount, "账号不存在");
    case LogonOutcome::WrongPassword:
      engine::log("login: session %u: wrong password for user %u refused", session.Id(),
                  record.userId);
      return Refuse(session, kErrWrongPassword, "密码错误，请重新输入");
    case LogonOutcome::Failed:
      return Refuse(session, kErrBusy, "服务器繁忙，请稍后再试");
  }
}

void CLoginService::OnRegister(CServerSession& session, const uint8_t* body, size_t len) {
  CMD_GP_RegisterAccounts reg;
  std::memcpy(&reg, body, std::min(len, sizeof(reg)));
  NewAccount account;
  account.account = CWireText::ToUtf8(CWireText::Field(reg.szAccounts, sizeof(reg.szAccounts)));
  account.nickname = CWireText::ToUtf8(CWireText::Field(reg.szNickName, sizeof(reg.szNickName)));
  // The fallback runs before the account is checked; an empty account just gives an empty nickname
  // here and is refused below.
  if (account.nickname.empty()) account.nickname = account.account.substr(0, 11);
  account.passwordDigest = CWireText::Field(reg.szPassWord, sizeof(reg.szPassWord));
  account.gender = reg.cbGender != 0 ? 1 : 0;
  // Derives a starting face from 1 to 10 from the account name: a hash ending in the decimal digit
  // 7 gives face 8.
  account.faceId = static_cast<uint16_t>(1 + std::hash<std::string>()(account.account) % 10);
  if (account.account.empty() || !IsDigest(account.passwordDigest)) {
    engine::log("login: session %u: registration with an empty account or a malformed digest",
                session.Id());
    return Refuse(session, kErrInvalid, "参数错误");
  }
  AccountRecord record;
  switch (store_.registerAccount(account, &record)) {
    case RegisterOutcome::Created:
      engine::log("login: session %u: registered user %u", session.Id(), record.userId);
      return Accept(session, record, account.passwordDigest);
    // An account the store reports as Existing is logged on just like a new one, so the client
    // gets the normal logon answer; NameTaken is the case that is refused.
    case RegisterOutcome::Existing:
      return Accept(session, record, account.passwordDigest);
    case RegisterOutcome::NameTaken:
      engine::log("login: session %u: registration of a taken account refused", session.Id());
      return Refuse(session, kErrNameTaken, "账号已存在");
    case RegisterOutcome::Invalid:
      return Refuse(session, kErrInvalid, "参数错误");
    case RegisterOutcome::Failed:
      return Refuse(session, kErrBusy, "服务器繁忙，请稍后再试");
  }
}

// Sends the error code followed by the GBK text, cut at 127 bytes, and counts the refusal. The
// answer goes out before the count is tested, so the last refusal is sent ahead of the close.
// Every refusal counts, a busy store included; with a limit of 3, the third one since the last
// accepted logon closes the session.
void CLoginService::Refuse(CServerSession& session, int32_t code, const char* utf8Text) {
  CMD_GP_LogonError head{code};
  CBodyWriter body;
  const std::string text = CWireText::ToGbk(utf8Text);
  body.Record(head).Bytes(text.data(), std::min<size_t>(text.size(), 127));
  session.Send(18, 101, body.Body().data(), body.Body().size());
  if (++session.failedLogons >= options_.maxFailedLogons) {
    session.Close("too many refused logons");
  }
}

void CLoginService::Accept(CServerSession& session, const AccountRecord& account,
                           const std::string& digest) {
  // The session is filled in before anything is sent: SendUserData and the other account requests
  // find their account through session.userId, and the Plaza stage is what lets OnPacket pass
  // those requests on.
  store_.markLogin(account.userId, static_cast<int64_t>(std::time(nullptr)));
  session.userId = account.userId;
  session.verifiedDigest = digest;
  session.stage = SessionStage::Plaza;
  session.failedLogons = 0;

  CMD_GP_LogonSuccess success{};
  success.wFaceID = account.faceId;
  success.cbGender = account.gender;
  success.dwUserID = account.userId;
  success.dwGold = ClampGold(account.gold);
  CBodyWriter body;
  // Each text item carries its own size and type ahead of the data. A nickname of 6 GBK bytes with
  // type 305 (0x0131) starts with the bytes 06 00 31 01.
  body.Record(success)
      .TextItem(kItemDigest, digest, kDigestItemBytes)
      .TextItem(kItemAccount, CWireText::ToGbk(account.account), kAccountItemBytes)
      .TextItem(kItemNickname, CWireText::ToGbk(account.nickname), kNicknameItemBytes);
  session.Send(18, 100, body.Body().data(), body.Body().size());

  // The callback may be unset, which counts as no running hand; 0 means the same, so no room may
  // use 0 as its server id. The rejoin notice goes out ahead of the room lists.
  const uint16_t rejoin = runningHandRoom_ ? runningHandRoom_(account.userId) : 0;
  if (rejoin != 0) {
    CMD_GP_LogonServerID server{};
    server.wServerID = rejoin;
    session.SendRecord(18, 106, server);
    engine::log("login: user %u has a hand running in room %u", account.userId, rejoin);
  }
  SendLists(session);
  SendAnnouncement(session, WelcomeAnnouncement());
  // The empty 18/102 closes the logon sequence, so anything new that belongs to the logon answer
  // goes before it.
  session.SendEmpty(18, 102);
  engine::log("login: session %u: user %u logged on", session.Id(), account.userId);
}

// Sends the lists from the general to the particular: game type, kinds, stations, servers, then an
// empty 19/104 as the end. The records refer to each other by id, so the kind and station ids
// written here must match across the lists.
void CLoginService::SendLists(CServerSession& session) {
  tagGameType type{};
  type.wTypeID = kGameTypeId;
  CWireText::Put(type.szTypeName, sizeof(type.szTypeName), CWireText::ToGbk("斗地主"));
  session.SendRecord(19, 100, type);

  CBodyWriter kinds;
  // Rooms can share a kind, so the set reduces them to one record per kind, in ascending order of
  // id.
  std::set<uint16_t> kindIds;
  for (const RoomInfo& room : rooms_) kindIds.insert(room.kindId);
  for (uint16_t id : kindIds) {
    tagGameKind kind{};
    // Stores the type id as a little-endian u16 at bytes 2 and 3 of the head.
    kind.cbHead[2] = static_cast<uint8_t>(kGameTypeId & 0xFF);
    kind.cbHead[3] = static_cast<uint8_t>(kGameTypeId >> 8);
    kind.wKindID = id;
    kinds.Record(kind);
  }
  session.Send(19, 101, kinds.Body().data(), kinds.Body().size());

  CBodyWriter stations;
  // Unlike the kinds, stations are not merged: one record goes out per room, in the order of
  // rooms_.
  for (const RoomInfo& room : rooms_) {
    tagGameStation station{};
    std::memcpy(station.cbData, &room.stationId, 2);
    std::memcpy(station.cbData + 2, &room.kindId, 2);
    stations.Record(station);
  }
  session.Send(19, 102, stations.Body().data(), stations.Body().size());

  CBodyWriter servers;
  for (const RoomInfo& room : rooms_) {
    tagGameServer server{};
    server.wSortID = room.sortId;
    server.wKindID = room.kindId;
    server.wServerID = room.serverId;
    server.wStationID = room.stationId;
    server.wServerPort = port_;
    // The host name ends before the entry limits, which travel at 84 and 88.
    CWireText::Put(server.szServerAddr, kRoomLimitsOffset - offsetof(tagGameServer, szServerAddr),
                   host_);
    // The limits are copied as four raw bytes each, so minGold and maxGold must stay 32 bits wide
    // in RoomInfo.
    std::memcpy(reinterpret_cast<uint8_t*>(&server) + kRoomLimitsOffset, &room.minGold, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&server) + kRoomLimitsOffset + 4, &room.maxGold, 4);
    server.dwCellScore = static_cast<uint32_t>(room.cellScore);
    servers.Record(server);
  }
  session.Send(19, 103, servers.Body().data(), servers.Body().size());
  session.SendEmpty(19, 104);
}

// A plain frame message (23/300) for the broadcast line: words A and B 0xFFFF mark GBK text.
void CLoginService::SendAnnouncement(CServerSession& session, const std::string& utf8) {
  CMD_GF_Message message{};
  message.wWordA = 0xFFFF;
  message.dwWordB = 0xFFFF;
  const std::string text = CWireText::ToGbk(utf8);
  // Two bytes of the field are held back from the text, so a cut text still leaves room for the
  // zeros sent after it.
  message.wLength = static_cast<uint16_t>(std::min(text.size(), sizeof(message.szContent) - 2));
  std::memcpy(message.szContent, text.data(), message.wLength);
  constexpr size_t kHead = offsetof(CMD_GF_Message, szContent);
  // Sends the used part of the record rather than the whole: the head, the text and two zero bytes
  // left by the initialisation. A text of 10 bytes makes a body of kHead + 12, while wLength says
  // 10.
  session.Send(23, 300, &message, kHead + message.wLength + 2u);
}

void CLoginService::SendUserData(CServerSession& session) {
  // The account is read afresh from the store, so the answer shows the balance as it is now and
  // not as it was at the logon. When the account is not found, nothing is sent.
  auto account = store_.findById(session.userId);
  if (!account) return;
  CMD_GP_GameScoreRet score{};
  score.dwGold = ClampGold(account->gold);
  score.dwCredit = ClampGold(account->credit);
  session.SendRecord(21, 101, score);
  CMD_GP_UserInfo info{};
  info.dwGold = ClampGold(account->gold);
  session.SendRecord(21, 110, info);
}

// Returns true when the message has been dealt with, even if that meant just logging it; on false,
// OnPacket logs it as not meant for this service. A new request needs its own branch ahead of the
// list of ignored mains.
bool CLoginService::OnAccountRequest(CServerSession& session, uint16_t main, uint16_t sub,
                                     const uint8_t* body, size_t len) {
  if (main == 21 && sub == 1) {
    SendUserData(session);
    return true;
  }
  if (main == 21 && sub == 105) {
    CMD_GP_ModifyIndividual modify{};
    std::memcpy(&modify, body, std::min(len, sizeof(modify)));
    const int refusal = CheckProfile(modify);
    const std::string nickname =
        CWireText::ToUtf8(CWireText::Field(modify.szNickName, sizeof(modify.szNickName)));
    // The same number carries success and refusal: 1 means done, so no error code may be 1. The
    // store is written only after CheckProfile returned 0.
    int32_t result = 1;  // done
    if (refusal != 0) {
      result = refusal;
    } else if (!store_.setProfile(session.userId, nickname,
                                  static_cast<uint16_t>(modify.nValue134),
                                  static_cast<uint8_t>(modify.lValue136))) {
      result = kErrorModifyFailed;
    }
    if (result != 1) engine::log("login: user %u: profile change refused (%d)", session.userId, result);
    session.SendRecord(21, 106, result);
    return true;
  }
  if (main == 21 && sub == 203) {
    CMD_GP_TaskCountResult counts{};
    // Without an account the answer still goes out, with both counts zero. An account with 7 wins
    // and 5 losses gets 12 and 7.
    if (auto account = store_.findById(session.userId)) {
      // An escape is settled as a lost hand, so wins and losses count every hand played.
      counts.lCount0 = static_cast<int32_t>(account->wins + account->losses);
      counts.lCount1 = static_cast<int32_t>(account->wins);
    }
    session.SendRecord(21, 204, counts);
    return true;
  }
  // Task requests are tried before the ignored mains below, which would otherwise swallow any that
  // share a main with them, such as 203.
  if (AnswerTaskRequest(session, tasks_, main, sub, body, len,
                        static_cast<std::int64_t>(std::time(nullptr)), &relief_)) {
    return true;
  }
  // The pair (203,2) is left out here, so if the task handler did not take it, the method returns
  // false and OnPacket logs it.
  if (main == 14 || main == 16 || main == 22 || main == 43 || (main == 203 && sub != 2)) {
    // Bank and shop are not offered by this server; matches are the match service's.
    engine::log("login: user %u: (%d,%d) is not offered here, ignored", session.userId, main,
                sub);
    return true;
  }
  return false;
}

}  // namespace ddzserver
