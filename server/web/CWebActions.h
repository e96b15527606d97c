// The actions of the web API: each takes the request's parameters and gives the JSON
// answer, an object with "ErrorCode" (0 = done) and the members the client reads.
// Actions that carry a user are checked first: the session value the client sends is
// its stored password digest, and it must match the account's.
//
// Threads: the web service's worker threads call answer() concurrently; the store
// locks itself and the settings below are guarded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/CBonusLedger.h"
#include "server/store/CComplaintBook.h"
#include "server/store/CHandLedger.h"
#include "server/store/CPaymentBook.h"
#include "server/store/CServerStore.h"
#include "server/web/CPhoneAccountActions.h"
#include "server/web/CPrivilegeActions.h"
#include "server/web/CTaskActions.h"

namespace ddzserver {

struct RoomDescription {
  std::uint16_t serverId = 0;
  std::string description;
  std::string imagePath;
};

struct WebSettings {
  // "host:port" of the login service, handed out as "LoginLBInfo".
  std::string loginAddress;
  // The newest client version; empty answers every client with its own version, so
  // no upgrade is offered.
  std::string latestVersion;
  std::string upgradeUrl;
  // "UpgradeWay" of the configuration: 0 the device host downloads, 1 a browser opens.
  int upgradeWay = 0;
  std::vector<RoomDescription> rooms;
  BonusRules bonus;
  PhoneCodeRules phoneCodes;
};

// Error codes of our own answers (the client's web error table has their texts).
namespace web_error {
constexpr int kOk = 0;
constexpr int kBadParameters = 3;
constexpr int kSessionRefused = 4;
constexpr int kAlreadyTaken = 8;
constexpr int kOrderTaken = 16;  // a payment report of an order another user reported
constexpr int kUnknownAction = 99;
constexpr int kNoBonusLeft = 110;
constexpr int kBonusNotEarned = 111;
constexpr int kInternal = 500;
}  // namespace web_error

using WebParams = std::map<std::string, std::string>;

// A decimal user id of at most 32 bits; 0 is no user.
bool ParseWebUserId(const std::string& text, std::uint32_t& out);

class CWebActions {
 public:
  CWebActions(CServerStore& store, WebSettings settings);

  // The JSON text answering `action`; `now` is seconds since 1970.
  std::string answer(const std::string& action, const WebParams& params, std::int64_t now);

  void setLoginAddress(const std::string& hostPort);
  void setRooms(std::vector<RoomDescription> rooms);

  // Test hook, off unless set (ddz-server --test-hooks): the action
  // "testdropconnection?userID=N" closes that user's connections from the server side
  // through this function, which returns how many it closed. Without a hook the action
  // is an unknown one.
  using DropConnectionHook = std::function<int(std::uint32_t userId)>;
  void setDropConnectionHook(DropConnectionHook hook);

  // Test hook, off unless set (ddz-server --test-hooks): the action
  // "testsetdeal?userID=N&hands=H&wildcard=R&first=C[&robots=play|bombs]" fixes the next
  // deal at that user's table. H is 108 hexadecimal digits, one card byte per pair: the
  // user's 17 cards, the next chair's 17, the 17 of the chair after, the 3 bottom cards.
  // R is the wildcard rank 1..13 (a classic table ignores it); C the chair that is asked
  // to call first, counted from the user's (0 the user, 1 the next, 2 the one after);
  // "bombs": the robots of that hand never call nor grab and answer only with bombs.
  // The action checks the form and the user; the hook checks the cards and answers an
  // empty text when the deal is taken, otherwise why it is refused.
  struct DealRequest {
    std::uint32_t userId = 0;
    std::uint8_t cards[54] = {};
    int wildcardRank = 0;
    int firstChair = 0;
    bool bombingRobots = false;
    int task = -1;  // the deal's random task by its number in the server's list; -1: drawn
  };
  using FixDealHook = std::function<std::string(const DealRequest& request)>;
  void setFixDealHook(FixDealHook hook);

  // The phone actions (their code sender and test hook are set there).
  CPhoneAccountActions& phoneAccounts() { return phone_; }

 private:
  struct Session {
    int error = web_error::kOk;
    AccountRecord account;
  };
  Session checkSession(const WebParams& params);
  std::string checkVersion(const WebParams& params);
  std::string config();
  std::string bonusStatus(std::uint32_t userId, BonusKind kind, std::int64_t now);
  std::string bonusClaim(std::uint32_t userId, BonusKind kind, std::int64_t now);
  std::string wealth(std::uint32_t userId);
  std::string ranking();
  std::string dropConnection(const WebParams& params);
  std::string fixDeal(const WebParams& params);
  std::string complain(const AccountRecord& account, const WebParams& params, std::int64_t now);

  CServerStore& store_;
  CHandLedger hands_;
  CBonusLedger bonus_;
  CPhoneAccountActions phone_;
  CTaskActions taskActions_;
  CComplaintBook complaints_;
  CPaymentBook payments_;
  CPrivilegeActions privileges_;
  std::mutex settingsMutex_;
  WebSettings settings_;
  DropConnectionHook dropConnection_;  // guarded by settingsMutex_
  FixDealHook fixDeal_;                // guarded by settingsMutex_
};

}  // namespace ddzserver
