/*
 * Dispatches a web action by name and builds its JSON answer. The version check, the
 * configuration, the test hooks and the phone actions are tried first and do not pass the session
 * check here; the remaining names are looked up in a table whose handlers run only after
 * checkSession() has found the account. Handlers then delegate to the stores and action objects
 * held as members. Settings and hooks can be replaced while requests are served, so they are read
 * and written under settingsMutex_.
 */
#include "server/web/CWebActions.h"

#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "server/web/BonusAnswer.h"
#include "server/web/PaymentActions.h"
#include "server/web/WebJson.h"

namespace ddzserver {
namespace {

constexpr int kRankingSize = 10;

// The pointer leads into params and holds as long as the map is unchanged. Null means a missing
// key, which callers can tell from a key sent with an empty value.
const std::string* find(const WebParams& params, const char* key) {
  auto it = params.find(key);
  return it == params.end() ? nullptr : &it->second;
}

}  // namespace

// Accepts 1 to 4294967295 and leaves out untouched otherwise. Ten digits cannot overflow the
// 64-bit conversion, so the range test sees the true value: "4294967296" has ten digits and is
// refused there. Zero is refused too. complain() uses the same check for the room and the client's
// time.
bool ParseWebUserId(const std::string& text, std::uint32_t& out) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (value == 0 || value > 0xFFFFFFFFull) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

namespace {

// A small decimal number in [low, high].
bool parseSmall(const std::string* text, int low, int high, int& out) {
  // A null text fails like a malformed one, so the result of find() can be passed straight in. Two
  // digits are the limit, which allows "07" as 7 but refuses "007". On failure out keeps its
  // value.
  if (!text || text->empty() || text->size() > 2 ||
      text->find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int value = std::atoi(text->c_str());
  if (value < low || value > high) return false;
  out = value;
  return true;
}

// The -1 lies outside the digit values 0..15, so parseHexBytes() can test for it before combining
// two digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly `count` bytes written as pairs of hexadecimal digits.
bool parseHexBytes(const std::string& text, std::uint8_t* out, size_t count) {
  // The length is checked first, which keeps both indexes below inside the text. "3A" becomes 3 *
  // 16 + 10 = 58. A bad digit further on returns false with the earlier bytes already written, so
  // the caller must drop the buffer on failure.
  if (text.size() != 2 * count) return false;
  for (size_t i = 0; i < count; ++i) {
    const int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return true;
}

// The arrays of the configuration answer whose tables this server leaves empty.
const char* const kEmptyConfigTables[] = {
    "LotteryConfig",     "ShopConfig",          "FaceConfig",
    "TrafficConfig",     "RedeemChipsConfig",   "RedeemChargeCardConfig",
};

// {"ErrorCode": 0, "Data": []}
std::string emptyList() {
  WebJson json;
  json.member("ErrorCode", web_error::kOk);
  auto& w = json.open("Data");
  w.StartArray();
  w.EndArray();
  return json.finish();
}

}  // namespace

// The settings are moved from only in the last initialiser, after bonus_, phone_ and goldBox_ have
// read their parts. Members are initialised in the order of their declaration, not of this list,
// so settings_ must stay declared after those three; otherwise they would read a moved-from
// object.
CWebActions::CWebActions(CServerStore& store, WebSettings settings)
    : store_(store),
      hands_(store),
      bonus_(store, settings.bonus),
      phone_(store, settings.phoneCodes),
      taskActions_(store),
      goldBox_(store, settings.goldBox),
      complaints_(store),
      payments_(store),
      privileges_(store),
      settings_(std::move(settings)) {}

// Takes effect with the next configuration answer, since config() reads the address under the same
// lock.
void CWebActions::setLoginAddress(const std::string& hostPort) {
  std::lock_guard<std::mutex> lock(settingsMutex_);
  settings_.loginAddress = hostPort;
}

// An empty hook switches "testdropconnection" off again.
void CWebActions::setDropConnectionHook(DropConnectionHook hook) {
  std::lock_guard<std::mutex> lock(settingsMutex_);
  dropConnection_ = std::move(hook);
}

std::string CWebActions::dropConnection(const WebParams& params) {
  DropConnectionHook hook;
  {
    // The hook is copied under the lock and called after its release. A slow hook then does not
    // hold up config() or checkVersion(), and a hook that calls one of the setters does not
    // deadlock on the non-recursive mutex.
    std::lock_guard<std::mutex> lock(settingsMutex_);
    hook = dropConnection_;
  }
  // Without a hook the action answers with the same code and text as a name that does not exist.
  if (!hook) {
    engine::log("ddz-server web: unknown action \"testdropconnection\"");
    return WebJson::error(web_error::kUnknownAction, "unknown action");
  }
  const std::string* user = find(params, "userID");
  std::uint32_t userId = 0;
  if (!user || !ParseWebUserId(*user, userId))
    return WebJson::error(web_error::kBadParameters, "userID is required");
  const int closed = hook(userId);
  engine::log("ddz-server web: test hook closed %d connection(s) of user %u", closed, userId);
  return WebJson().member("ErrorCode", web_error::kOk).member("Closed", closed).finish();
}

void CWebActions::setFixDealHook(FixDealHook hook) {
  std::lock_guard<std::mutex> lock(settingsMutex_);
  fixDeal_ = std::move(hook);
}

std::string CWebActions::fixDeal(const WebParams& params) {
  FixDealHook hook;
  {
    // Copied out and called without the lock, as in dropConnection().
    std::lock_guard<std::mutex> lock(settingsMutex_);
    hook = fixDeal_;
  }
  if (!hook) {
    engine::log("ddz-server web: unknown action \"testsetdeal\"");
    return WebJson::error(web_error::kUnknownAction, "unknown action");
  }
  DealRequest request;
  const std::string* user = find(params, "userID");
  const std::string* hands = find(params, "hands");
  const std::string* robots = find(params, "robots");
  // The chain stops at the first failed check, and bad keeps its text for both the log and the
  // answer. The parse calls fill request as they go, so it is complete only when bad is still
  // null. The store lookup stands last, so it runs only for well-formed requests. "robots" and
  // "task" may be left out; without "task", request.task keeps its initial value.
  const char* bad = nullptr;
  if (!user || !ParseWebUserId(*user, request.userId))
    bad = "userID is required";
  else if (!hands || !parseHexBytes(*hands, request.cards, sizeof(request.cards)))
    bad = "hands must be 54 card bytes as 108 hexadecimal digits";
  else if (!parseSmall(find(params, "wildcard"), 1, 13, request.wildcardRank))
    bad = "wildcard must be a rank 1..13";
  else if (!parseSmall(find(params, "first"), 0, 2, request.firstChair))
    bad = "first must be 0, 1 or 2";
  else if (robots && *robots != "play" && *robots != "bombs")
    bad = "robots must be play or bombs";
  else if (find(params, "task") && !parseSmall(find(params, "task"), 0, 99, request.task))
    bad = "task must be a number 0..99";
  else if (!store_.findById(request.userId))
    bad = "no such user";
  if (bad) {
    engine::log("ddz-server web: testsetdeal refused: %s", bad);
    return WebJson::error(web_error::kBadParameters, bad);
  }
  // A missing "robots" counts as "play": the flag is set only by "bombs".
  request.bombingRobots = robots && *robots == "bombs";
  // The hook reports success with an empty string; anything else is its reason for refusing and
  // goes to the client as the error text.
  const std::string refused = hook(request);
  if (!refused.empty()) {
    engine::log("ddz-server web: testsetdeal refused: %s", refused.c_str());
    return WebJson::error(web_error::kBadParameters, refused);
  }
  engine::log("ddz-server web: the next deal of user %u is fixed", request.userId);
  return WebJson().member("ErrorCode", web_error::kOk).finish();
}

void CWebActions::setRooms(std::vector<RoomDescription> rooms) {
  std::lock_guard<std::mutex> lock(settingsMutex_);
  settings_.rooms = std::move(rooms);
}

// Tells a malformed request (kBadParameters) from a well-formed one that the store rejects
// (kSessionRefused). On success s.error keeps its initial value, which answer() compares with kOk,
// and s.account has been handed to the store to fill. The account is meant for use only in that
// case.
CWebActions::Session CWebActions::checkSession(const WebParams& params) {
  Session s;
  const std::string* user = find(params, "userID");
  const std::string* session = find(params, "sessionID");
  std::uint32_t userId = 0;
  if (!user || !session || !ParseWebUserId(*user, userId)) {
    s.error = web_error::kBadParameters;
    return s;
  }
  // "illegal" (the client's value when it has no stored digest) never matches a hash.
  if (store_.checkUser(userId, *session, &s.account) != LogonOutcome::Ok)
    s.error = web_error::kSessionRefused;
  return s;
}

std::string CWebActions::answer(const std::string& action, const WebParams& params,
                                std::int64_t now) {
  // These names are settled before the session check, so a client without a logon can ask for its
  // version and configuration.
  if (action == "CheckVersion") return checkVersion(params);
  if (action == "getconfig") return config();
  if (action == "testdropconnection") return dropConnection(params);
  if (action == "testsetdeal") return fixDeal(params);
  // An empty optional means the name is not a phone action, and the search goes on in the table
  // below.
  if (std::optional<std::string> phone = phone_.answer(action, params, now)) return *phone;

  using Handler = std::function<std::string(const AccountRecord&)>;
  // The table is built anew on each call that gets this far, because its handlers capture this
  // request's params and now by reference. They run before answer() returns, so the references
  // hold; a table kept between calls would leave them dangling.
  const std::map<std::string, Handler> userActions = {
      {"getloginbonusstatus",
       [&](const AccountRecord& a) { return bonusStatus(a.userId, BonusKind::Login, now); }},
      {"getloginbonus",
       [&](const AccountRecord& a) { return bonusClaim(a.userId, BonusKind::Login, now); }},
      {"getgamebonusstatus",
       [&](const AccountRecord& a) { return goldBox_.status(a.userId, find(params, "kindID"), now); }},
      {"getgamebonus",
       [&](const AccountRecord& a) { return goldBox_.open(a.userId, find(params, "kindID"), now); }},
      {"queryuserinfo", [&](const AccountRecord& a) { return wealth(a.userId); }},
      {"logincompleted",
       [&](const AccountRecord& a) {
         store_.markLogin(a.userId, now);
         return WebJson().member("ErrorCode", web_error::kOk).finish();
       }},
      {"isvalidddzguideuser",
       [&](const AccountRecord& a) {
         // The novice guide is for players who have neither finished it nor played a hand.
         return !store_.isGuideFinished(a.userId) && hands_.recentHands(a.userId, 1).empty()
                    ? WebJson().member("ErrorCode", web_error::kOk).finish()
                    : WebJson::error(web_error::kAlreadyTaken, "not a new player");
       }},
      {"ddzguidefinished",
       [&](const AccountRecord& a) {
         return store_.markGuideFinished(a.userId, now)
                    ? WebJson().member("ErrorCode", web_error::kOk).finish()
                    : WebJson::error(web_error::kInternal, "not stored");
       }},
      {"isfirsttimelogin",
       [&](const AccountRecord& a) {
         // kAlreadyTaken is the plain "no" to the client's question here, not a failure. The name
         // of the store call matters: it is asked once per request and its result decides the
         // answer.
         return store_.takeFirstLogin(a.userId)
                    ? WebJson().member("ErrorCode", web_error::kOk).finish()
                    : WebJson::error(web_error::kAlreadyTaken, "not the first login");
       }},
      // Rebate notices and the physical prize list: none are on offer here.
      {"queryrebateinfo", [&](const AccountRecord&) { return emptyList(); }},
      {"setrecommenderinfo",
       [&](const AccountRecord& a) {
         const std::string* id = find(params, "recommenderID");
         // A missing or empty id leaves the store alone and still answers kOk.
         if (id && !id->empty()) store_.setRecommender(a.userId, *id);
         return WebJson().member("ErrorCode", web_error::kOk).finish();
       }},
      {"QueryRedeemList", [&](const AccountRecord&) { return emptyList(); }},
      {"querylotteryranking", [&](const AccountRecord&) { return ranking(); }},
      // The lobby's credit plate and the exchange orders (none are placed here).
      {"querycreditinfo",
       [&](const AccountRecord& a) {
         // The credit comes from the record that the session check has just loaded, so no second
         // lookup is made.
         return WebJson().member("ErrorCode", web_error::kOk).member("Data", a.credit).finish();
       }},
      {"querylotteryorders", [&](const AccountRecord&) { return emptyList(); }},
      {"GetLucklyWheel", [&](const AccountRecord& a) { return taskActions_.spin(a.userId, now); }},
      {"setrecordcheatcom", [&](const AccountRecord& a) { return complain(a, params, now); }},
      {"smspayfinished",
       [&](const AccountRecord& a) { return AnswerPayFinished(payments_, taskActions_.tasks(), a, params, now); }},
      {"redeemprop", [&](const AccountRecord& a) { return privileges_.redeem(a.userId, params, now); }},
  };
  // The name is looked up before the session is checked, so an unknown action gets kUnknownAction
  // whatever its session parameters are, and costs no store access.
  auto it = userActions.find(action);
  if (it == userActions.end()) {
    // The precision caps the client's text at 64 bytes, so a long action name cannot flood the
    // log.
    engine::log("ddz-server web: unknown action \"%.64s\"", action.c_str());
    return WebJson::error(web_error::kUnknownAction, "unknown action");
  }
  Session session = checkSession(params);
  if (session.error != web_error::kOk) {
    engine::log("ddz-server web: %s refused (code %d)", action.c_str(), session.error);
    return WebJson::error(session.error, session.error == web_error::kBadParameters
                                             ? "userID and sessionID are required"
                                             : "session refused");
  }
  return it->second(session.account);
}

// A complaint about the others at the table: "sameTableUser" lists them ("id," each),
// "serverID" names the room and "clientTime" the moment on the client's clock.
std::string CWebActions::complain(const AccountRecord& account, const WebParams& params,
                                  std::int64_t now) {
  const std::string* list = find(params, "sameTableUser");
  const std::string* server = find(params, "serverID");
  const std::string* time = find(params, "clientTime");
  // Stays empty both when the list is missing and when it does not parse, so the single test below
  // covers the two cases.
  auto accused = list ? CComplaintBook::ParseAccused(*list) : std::nullopt;
  std::uint32_t serverId = 0;
  std::uint32_t clientTime = 0;
  if (!accused || !server || !ParseWebUserId(*server, serverId) || !time ||
      !ParseWebUserId(*time, clientTime)) {
    engine::log("ddz-server web: complaint of user %u with bad parameters", account.userId);
    return WebJson::error(web_error::kBadParameters, "sameTableUser, serverID and clientTime are required");
  }
  // One match refuses the whole complaint, and the loop runs before record(), so nothing is stored
  // in part. For user 7, the accused 5, 7 and 9 are refused although 5 and 9 would pass.
  for (std::uint32_t id : *accused) {
    if (id == account.userId) {
      return WebJson::error(web_error::kBadParameters, "a player cannot complain about itself");
    }
  }
  // Both times are handed over: the client's clock as it was sent and the server's now.
  if (!complaints_.record(account.userId, serverId, *accused, clientTime, now)) {
    return WebJson::error(web_error::kInternal, "the complaint could not be stored");
  }
  return WebJson().member("ErrorCode", web_error::kOk).finish();
}

std::string CWebActions::checkVersion(const WebParams& params) {
  std::lock_guard<std::mutex> lock(settingsMutex_);
  std::string version = settings_.latestVersion;
  // With no version configured the client's own is echoed: "1.2" sent gives "1.2" back. If none
  // was sent, or it is longer than 32 bytes, Version stays empty.
  if (version.empty()) {
    const std::string* sent = find(params, "version");
    if (sent && sent->size() <= 32) version = *sent;
  }
  return WebJson()
      .member("ErrorCode", web_error::kOk)
      .member("Version", version)
      .member("URL", settings_.upgradeUrl)
      .finish();
}

std::string CWebActions::config() {
  // The lock is held until the answer is finished, because the rooms and the login address are
  // read along the way. The two writeConfig() calls run under it as well, so neither may come back
  // to a setter of this class.
  std::lock_guard<std::mutex> lock(settingsMutex_);
  WebJson json;
  json.member("ErrorCode", web_error::kOk)
      .member("EnableRecommend", 1)
      .member("PayModel", std::string())
      .member("QuicklyPayID", -1)
      .member("roomaddress", std::string());
  for (const char* table : kEmptyConfigTables) {
    auto& w = json.open(table);
    w.StartArray();
    w.EndArray();
  }
  taskActions_.writeConfig(json);
  privileges_.writeConfig(json);
  auto& rooms = json.open("RoomDescription");
  rooms.StartArray();
  for (const RoomDescription& r : settings_.rooms) {
    rooms.StartObject();
    rooms.Key("ServerID");
    rooms.Int(r.serverId);
    rooms.Key("Description");
    rooms.String(r.description.c_str());
    rooms.Key("ImgPath");
    rooms.String(r.imagePath.c_str());
    rooms.EndObject();
  }
  rooms.EndArray();
  json.member("LoginLBInfo", settings_.loginAddress).member("UpgradeWay", settings_.upgradeWay);
  return json.finish();
}

std::string CWebActions::bonusStatus(std::uint32_t userId, BonusKind kind, std::int64_t now) {
  BonusStatus st = bonus_.status(userId, kind, now);
  // The two counts travel as one string: 1 taken of 3 gives "1|3".
  return WebJson()
      .member("ErrorCode", web_error::kOk)
      .member("Data", std::to_string(st.taken) + "|" + std::to_string(st.limit))
      .finish();
}

// Unlike bonusStatus(), this asks the store side to grant. Running out for the day has its own
// code, while an unknown user and a failed grant share kInternal.
std::string CWebActions::bonusClaim(std::uint32_t userId, BonusKind kind, std::int64_t now) {
  BonusClaim claim = bonus_.claim(userId, kind, now);
  switch (claim.outcome) {
    case BonusOutcome::Granted: break;
    case BonusOutcome::NoneLeft: return WebJson::error(web_error::kNoBonusLeft, "no bonus left today");
    case BonusOutcome::UnknownUser:
    case BonusOutcome::Failed: return WebJson::error(web_error::kInternal, "bonus not granted");
  }
  // One item per claim of the day; the index marks the one just granted.
  const BonusItem item{std::to_string(claim.chips) + "金币", 0, ""};
  // The list repeats one item: with 500 chips and loginPerDay 3 it holds "500金币" three times.
  // loginPerDay must not be negative, since the cast would turn it into a huge count.
  return BonusAnswer(claim.account, claim.remaining, claim.index,
                     std::vector<BonusItem>(static_cast<size_t>(bonus_.rules().loginPerDay), item));
}

// Reads the account again instead of using the record from the session check, so it needs its own
// answer for an account that is not found.
std::string CWebActions::wealth(std::uint32_t userId) {
  std::optional<AccountRecord> a = store_.findById(userId);
  if (!a) return WebJson::error(web_error::kInternal, "account not found");
  return WebJson()
      .member("ErrorCode", web_error::kOk)
      .member("Chips", a->gold)
      .member("Credit", a->credit)
      .finish();
}

// The lobby's ranking: the people with the best total score over their settled hands.
std::string CWebActions::ranking() {
  WebJson json;
  json.member("ErrorCode", web_error::kOk);
  auto& w = json.open("Data");
  w.StartArray();
  // Ranks follow the position in the list that topScores() returns, starting at 1, so two people
  // with equal scores still get different ranks. With no standings Data is an empty array and the
  // answer is still kOk.
  int rank = 0;
  for (const ScoreStanding& s : hands_.topScores(kRankingSize)) {
    w.StartObject();
    w.Key("Rank");
    w.Int(++rank);
    w.Key("FaceID");
    w.Int(s.faceId);
    w.Key("NickName");
    w.String(s.nickname.c_str());
    w.Key("Info");
    // Info repeats the score as text, while Score below carries it as a number.
    w.String(std::to_string(s.score).c_str());
    w.Key("Score");
    w.Int64(s.score);
    w.Key("Credit");
    w.Int64(s.credit);
    w.EndObject();
  }
  w.EndArray();
  return json.finish();
}

}  // namespace ddzserver
