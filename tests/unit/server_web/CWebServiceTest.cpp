#include "server/web/CWebService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <ctime>
#include <iterator>
#include <utility>
#include <vector>

#include "server/store/CHandLedger.h"
#include "server/web/WebText.h"

namespace {

using namespace ddzserver;

const std::string kDigest = "0123456789abcdef0123456789abcdef";
const std::string kOtherDigest = "fedcba9876543210fedcba9876543210";

class CWebServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.open(":memory:"));
    ASSERT_EQ(store.registerAccount({"User_W1", "Walker", 1, 5, kDigest}, &player),
              RegisterOutcome::Created);
    ASSERT_EQ(store.registerAccount({"User_W2", "Runner", 0, 6, kOtherDigest}, &other),
              RegisterOutcome::Created);
    // Port 0 lets the system pick a free port, so test runs side by side don't collide. port()
    // then gives the real number, which the request helpers need.
    ASSERT_TRUE(web.start("127.0.0.1", 0));
    ASSERT_GT(web.port(), 0);
  }

  static StoreOptions storeOptions() {
    StoreOptions o;
    o.passwordIterations = 100;
    o.initialGold = 5000;
    return o;
  }
  static WebSettings settings() {
    WebSettings s;
    s.loginAddress = "127.0.0.1:4321";
    s.rooms = {{11, "Beginners", "lobby/room1.png"}, {21, "Wildcard", ""}};
    s.bonus.loginPerDay = 1;
    s.bonus.loginChips = 1000;
    s.goldBox.handsPerBox = 1;
    s.goldBox.boxesPerDay = 1;
    s.goldBox.prizes[0].gold = 100;
    s.goldBox.prizes[1].weight = 0;  // the draw always lands on the first prize
    s.goldBox.prizes[2].weight = 0;
    return s;
  }

  // The session ID is the digest the account was registered with, so passing the other user's
  // digest makes a well-formed session that doesn't match.
  std::string userQuery(const AccountRecord& a, const std::string& digest) {
    return "userID=" + std::to_string(a.userId) + "&sessionID=" + digest;
  }

  // GET "/api/<action>?<query>" and parse the JSON answer.
  rapidjson::Document get(const std::string& action, const std::string& query = "") {
    // A new client for each request, so no connection state is carried from one call to the next.
    // The query is put in as it stands, so callers must pass text that is already fit for a URL.
    httplib::Client client("127.0.0.1", web.port());
    auto res = client.Get(("/api/" + action + (query.empty() ? "" : "?" + query)).c_str());
    return parse(res);
  }
  rapidjson::Document post(const std::string& action, const std::string& body) {
    httplib::Client client("127.0.0.1", web.port());
    auto res = client.Post(("/api/" + action).c_str(), body, "application/x-www-form-urlencoded");
    return parse(res);
  }
  // Returns a null document when no answer came, so callers should go through code() before they
  // read members. The checks are EXPECT because a function that returns a value can't use ASSERT.
  rapidjson::Document parse(const httplib::Result& res) {
    rapidjson::Document doc;
    EXPECT_TRUE(res) << "no HTTP answer";
    if (!res) return doc;
    EXPECT_EQ(res->status, 200);
    doc.Parse(res->body.c_str());
    EXPECT_FALSE(doc.HasParseError()) << res->body;
    EXPECT_TRUE(doc.IsObject() && doc.HasMember("ErrorCode") && doc["ErrorCode"].IsInt())
        << res->body;
    return doc;
  }
  // rapidjson asserts when a member is looked up on something that isn't an object, so the type is
  // tested first. -12345 matches no expected code and makes the caller's comparison fail.
  static int code(const rapidjson::Document& d) {
    return d.IsObject() && d.HasMember("ErrorCode") ? d["ErrorCode"].GetInt() : -12345;
  }

  // The order matters: actions is built on store and web on actions. Members are destroyed in
  // reverse, so the service goes away while the objects it uses still exist.
  CServerStore store{storeOptions()};
  CWebActions actions{store, settings()};
  CWebService web{actions};
  AccountRecord player, other;
};

TEST_F(CWebServiceTest, ConfigurationPointsAtTheLoginServiceAndDescribesRooms) {
  rapidjson::Document d = get("getconfig", "version=1.0.1&channelID=5");
  ASSERT_EQ(code(d), 0);
  EXPECT_STREQ(d["LoginLBInfo"].GetString(), "127.0.0.1:4321");
  EXPECT_EQ(d["UpgradeWay"].GetInt(), 0);
  EXPECT_EQ(d["EnableRecommend"].GetInt(), 1);
  ASSERT_TRUE(d["RoomDescription"].IsArray());
  ASSERT_EQ(d["RoomDescription"].Size(), 2u);
  EXPECT_EQ(d["RoomDescription"][0]["ServerID"].GetInt(), 11);
  EXPECT_STREQ(d["RoomDescription"][0]["Description"].GetString(), "Beginners");
  EXPECT_STREQ(d["RoomDescription"][0]["ImgPath"].GetString(), "lobby/room1.png");
  for (const char* table : {"PropConfig", "ShopConfig", "TaskConfig", "LucklyWheelConfig"})
    EXPECT_TRUE(d[table].IsArray()) << table;

  // The address is changed while the service is running, and the next answer must carry it without
  // a restart.
  actions.setLoginAddress("127.0.0.1:5555");
  EXPECT_STREQ(get("getconfig")["LoginLBInfo"].GetString(), "127.0.0.1:5555");
}

TEST_F(CWebServiceTest, CheckVersionOffersNoUpgradeUnlessANewerVersionIsSet) {
  rapidjson::Document d = get("CheckVersion", "version=1.0.1&channelID=5");
  ASSERT_EQ(code(d), 0);
  EXPECT_STREQ(d["Version"].GetString(), "1.0.1");
  EXPECT_TRUE(d["URL"].IsString());

  // The running service keeps its own settings, so a second actions object is built on the same
  // store and asked directly, with no HTTP in between.
  WebSettings s = settings();
  s.latestVersion = "1.2.0";
  s.upgradeUrl = "http://127.0.0.1/upgrade";
  CWebActions newer(store, s);
  rapidjson::Document n;
  n.Parse(newer.answer("CheckVersion", {{"version", "1.0.1"}}, 0).c_str());
  EXPECT_STREQ(n["Version"].GetString(), "1.2.0");
  EXPECT_STREQ(n["URL"].GetString(), "http://127.0.0.1/upgrade");
}

TEST_F(CWebServiceTest, UserActionsRefuseMissingOrWrongSessions) {
  const std::string id = std::to_string(player.userId);
  struct Case {
    const char* query;
    int expected;
  } cases[] = {
      {"", 3},
      {"userID=abc&sessionID=x", 3},
      {"userID=99999999999&sessionID=x", 3},
      {"sessionID=0123456789abcdef0123456789abcdef", 3},
  };
  const char* userActions[] = {"queryuserinfo", "getloginbonusstatus", "getloginbonus",
                               "getgamebonusstatus", "getgamebonus", "logincompleted",
                               "isvalidddzguideuser", "isfirsttimelogin", "queryrebateinfo",
                               "setrecommenderinfo", "QueryRedeemList", "querylotteryranking",
                               "querycreditinfo", "querylotteryorders", "ddzguidefinished"};
  for (const char* action : userActions) {
    for (const Case& c : cases) EXPECT_EQ(code(get(action, c.query)), c.expected) << action << c.query;
    EXPECT_EQ(code(get(action, "userID=" + id + "&sessionID=illegal")), 4) << action;
    EXPECT_EQ(code(get(action, userQuery(player, kOtherDigest))), 4) << action;
    EXPECT_EQ(code(get(action, "userID=4242&sessionID=" + kDigest)), 4) << action;
  }
  // Nothing was handed out on the way.
  EXPECT_EQ(store.findById(player.userId)->gold, 5000);
}

TEST_F(CWebServiceTest, UnknownActionsAndPathsAnswerAnErrorWithAMessage) {
  struct Case {
    const char* path;
    // An unknown action name still reaches the action handler and gets status 200 with an error
    // code, while a path that fits no route gets 404. Action names are case-sensitive, so
    // getConfig is not getconfig. An empty name or one with an encoded slash counts as no route.
    int status;
  } cases[] = {{"/api/nosuchaction", 200}, {"/api/getConfig", 200}, {"/elsewhere", 404},
               {"/api/", 404}, {"/api/a%2Fb", 404}};
  for (const Case& c : cases) {
    httplib::Client client("127.0.0.1", web.port());
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    rapidjson::Document d;
    d.Parse(res->body.c_str());
    ASSERT_TRUE(d.IsObject()) << c.path << ": " << res->body;
    EXPECT_EQ(code(d), web_error::kUnknownAction) << c.path;
    EXPECT_TRUE(d.HasMember("Message") && d["Message"].IsString()) << c.path;
  }
  // The service keeps answering afterwards.
  EXPECT_EQ(code(get("getconfig")), 0);
}

TEST_F(CWebServiceTest, WealthByGetAndByPostForm) {
  ASSERT_TRUE(store.addCredit(player.userId, 12));
  // rapidjson documents can't be copied, so the loop binds references; the list and its two
  // documents live until the loop ends.
  for (const rapidjson::Document& d :
       {get("queryuserinfo", userQuery(player, kDigest)),
        post("queryuserinfo", userQuery(player, kDigest))}) {
    ASSERT_EQ(code(d), 0);
    EXPECT_EQ(d["Chips"].GetInt(), 5000);
    EXPECT_EQ(d["Credit"].GetInt(), 12);
  }
  EXPECT_EQ(code(post("queryuserinfo", userQuery(player, "illegal"))), 4);
}

TEST_F(CWebServiceTest, LoginBonusStatusClaimAndExhaustion) {
  const std::string q = userQuery(player, kDigest) + "&kindID=203";
  rapidjson::Document status = get("getloginbonusstatus", q);
  ASSERT_EQ(code(status), 0);
  // The status reads as bonuses taken, a bar, then the daily limit.
  EXPECT_STREQ(status["Data"].GetString(), "0|1");

  rapidjson::Document claim = get("getloginbonus", q);
  ASSERT_EQ(code(claim), 0);
  // 5000 starting gold plus the login bonus of 1000.
  EXPECT_EQ(claim["Chips"].GetInt(), 6000);
  EXPECT_EQ(claim["Credit"].GetInt(), 0);
  EXPECT_EQ(claim["RemainCount"].GetInt(), 0);
  ASSERT_TRUE(claim["Data"].IsObject());
  EXPECT_EQ(claim["Data"]["Index"].GetInt(), 0);
  ASSERT_EQ(claim["Data"]["BonusItems"].Size(), 1u);
  EXPECT_TRUE(claim["Data"]["BonusItems"][0]["Name"].IsString());
  EXPECT_TRUE(claim["Data"]["BonusItems"][0]["PropType"].IsInt());
  EXPECT_TRUE(claim["Data"]["BonusItems"][0]["Image"].IsString());

  // The only claim of the day is used up, so this one is refused and must leave the gold at 6000.
  EXPECT_EQ(code(get("getloginbonus", q)), web_error::kNoBonusLeft);
  EXPECT_STREQ(get("getloginbonusstatus", q)["Data"].GetString(), "1|1");
  EXPECT_EQ(store.findById(player.userId)->gold, 6000);
}

TEST_F(CWebServiceTest, GoldBoxIsEarnedByPlayingAndNewPlayerChecksChange) {
  const std::string q = userQuery(player, kDigest) + "&serverid=11&kindID=203";
  EXPECT_STREQ(get("getgamebonusstatus", q)["Data"].GetString(), "0|1");
  EXPECT_EQ(code(get("getgamebonus", q)), web_error::kBonusNotEarned);
  EXPECT_EQ(code(get("getgamebonus", userQuery(player, kDigest) + "&kindID=7")),
            web_error::kBadParameters);
  EXPECT_EQ(code(get("isvalidddzguideuser", userQuery(player, kDigest))), 0);

  HandSettlement hand;
  hand.serverId = 11;
  hand.kindId = 203;
  hand.playedAt = std::time(nullptr);
  hand.chairs = {{0, player.userId, 40, true, false}, {1, other.userId, -40, false, false}};
  ASSERT_EQ(CHandLedger(store).settle(hand), SettleOutcome::Ok);
  EXPECT_STREQ(get("getgamebonusstatus", q)["Data"].GetString(), "1|1");
  // A hand of the classic game earns nothing at the wildcard table.
  EXPECT_STREQ(get("getgamebonusstatus", userQuery(player, kDigest) + "&kindID=2001")["Data"].GetString(),
               "0|1");

  rapidjson::Document claim = get("getgamebonus", q);
  ASSERT_EQ(code(claim), 0);
  EXPECT_EQ(claim["Chips"].GetInt(), 5140);
  EXPECT_EQ(claim["RemainCount"].GetInt(), 0);
  EXPECT_EQ(claim["Data"]["Index"].GetInt(), 0);
  ASSERT_EQ(claim["Data"]["BonusItems"].Size(), 3u);
  EXPECT_STREQ(claim["Data"]["BonusItems"][0]["Name"].GetString(), "300金币");
  // The day's only box is open: both actions say so and carry no status.
  EXPECT_EQ(code(get("getgamebonus", q)), web_error::kNoBonusLeft);
  rapidjson::Document done = get("getgamebonusstatus", q);
  EXPECT_EQ(code(done), web_error::kNoBonusLeft);
  EXPECT_FALSE(done.HasMember("Data"));
  EXPECT_EQ(store.findById(player.userId)->gold, 5140);
  EXPECT_NE(code(get("isvalidddzguideuser", userQuery(player, kDigest))), 0);
}

TEST_F(CWebServiceTest, AFinishedGuideIsRememberedForThatPlayerOnly) {
  const std::string mine = userQuery(player, kDigest);
  ASSERT_EQ(code(get("isvalidddzguideuser", mine)), 0);
  EXPECT_EQ(code(get("ddzguidefinished", mine)), 0);
  EXPECT_EQ(code(get("ddzguidefinished", mine)), 0) << "a repeated report is harmless";
  EXPECT_NE(code(get("isvalidddzguideuser", mine)), 0);
  EXPECT_TRUE(store.isGuideFinished(player.userId));
  EXPECT_FALSE(store.isGuideFinished(other.userId));
  EXPECT_EQ(store.findById(player.userId)->gold, 5000) << "finishing the guide pays nothing";
}

TEST_F(CWebServiceTest, LobbyActions) {
  const std::string q = userQuery(player, kDigest);
  EXPECT_EQ(code(get("isfirsttimelogin", q)), 0);
  EXPECT_EQ(code(get("isfirsttimelogin", q)), web_error::kAlreadyTaken);
  EXPECT_EQ(code(get("logincompleted", q + "&loginType=1")), 0);
  EXPECT_EQ(code(get("setrecommenderinfo", q + "&kindid=203&recommenderID=77")), 0);
  for (const char* action : {"queryrebateinfo", "QueryRedeemList", "querylotteryorders"}) {
    rapidjson::Document d = get(action, q + "&channelID=5");
    ASSERT_EQ(code(d), 0) << action;
    EXPECT_TRUE(d["Data"].IsArray()) << action;
  }

  ASSERT_TRUE(store.addCredit(player.userId, 10));
  rapidjson::Document credit = get("querycreditinfo", q);
  ASSERT_EQ(code(credit), 0);
  EXPECT_EQ(credit["Data"].GetInt(), 10);
}

// The lobby's ranking orders people by the total score of their settled hands; equal
// totals keep the order of the accounts, robots and people without hands are not listed.
TEST_F(CWebServiceTest, RankingOrdersPeopleByTheirStoredScores) {
  AccountRecord third, fourth, idle;
  ASSERT_EQ(store.registerAccount({"User_W3", "Third", 0, 7, kDigest}, &third),
            RegisterOutcome::Created);
  ASSERT_EQ(store.registerAccount({"User_W4", "Fourth", 0, 8, kDigest}, &fourth),
            RegisterOutcome::Created);
  ASSERT_EQ(store.registerAccount({"User_W5", "Idle", 0, 9, kDigest}, &idle),
            RegisterOutcome::Created);
  auto robot = store.ensureRobot("robot_rank", "Robot", 1);
  ASSERT_TRUE(robot);
  CHandLedger ledger(store);
  auto hand = [&](std::vector<std::pair<std::uint32_t, std::int64_t>> scores) {
    HandSettlement h;
    std::uint16_t chair = 0;
    for (const auto& [user, score] : scores) h.chairs.push_back({chair++, user, score, score > 0});
    ASSERT_EQ(ledger.settle(h), SettleOutcome::Ok);
  };
  hand({{other.userId, 60}, {player.userId, -30}, {third.userId, -30}});
  hand({{other.userId, -20}, {player.userId, 40}, {fourth.userId, -20}});
  hand({{fourth.userId, 30}, {third.userId, -10}, {robot->userId, -20}});
  hand({{robot->userId, 500}, {third.userId, -250}, {player.userId, -250}});
  ASSERT_TRUE(store.addCredit(third.userId, 99));  // credit does not rank

  // Totals: other 40, fourth 10, third -290, player -240.
  rapidjson::Document rank = get("querylotteryranking", userQuery(player, kDigest) + "&channelID=5");
  ASSERT_EQ(code(rank), 0);
  struct Row {
    const char* nickname;
    const char* info;
    int face;
  } expected[] = {{"Runner", "40", 6}, {"Fourth", "10", 8}, {"Walker", "-240", 5},
                  {"Third", "-290", 7}};
  ASSERT_EQ(rank["Data"].Size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& row = rank["Data"][static_cast<rapidjson::SizeType>(i)];
    EXPECT_EQ(row["Rank"].GetInt(), static_cast<int>(i) + 1);
    EXPECT_STREQ(row["NickName"].GetString(), expected[i].nickname) << i;
    EXPECT_STREQ(row["Info"].GetString(), expected[i].info) << i;
    EXPECT_EQ(row["FaceID"].GetInt(), expected[i].face) << i;
  }

  // A tie keeps the order of the accounts, whatever else changes.
  hand({{player.userId, 250}, {third.userId, 0}, {other.userId, -250}});  // player 10, other -210
  ASSERT_TRUE(store.addGold(fourth.userId, 100000));
  rank = get("querylotteryranking", userQuery(player, kDigest));
  ASSERT_GE(rank["Data"].Size(), 2u);
  EXPECT_STREQ(rank["Data"][0]["NickName"].GetString(), "Walker");
  EXPECT_STREQ(rank["Data"][1]["NickName"].GetString(), "Fourth");
  EXPECT_STREQ(rank["Data"][0]["Info"].GetString(), "10");
}

// Parameters that are not UTF-8 are refused before any action: never echoed into an
// answer, never stored.
TEST_F(CWebServiceTest, ParametersThatAreNotUtf8AreRefused) {
  const std::string q = userQuery(player, kDigest);
  struct Case {
    const char* action;
    std::string query;
  } cases[] = {
      {"CheckVersion", "version=1.0%FF&channelID=5"},
      {"CheckVersion", "version=%C0%AF&channelID=5"},  // an overlong "/"
      {"setrecommenderinfo", q + "&kindid=203&recommenderID=%FF%FE"},
      {"setrecommenderinfo", q + "&kindid=203&recommenderID=%ED%A0%80"},  // a surrogate
      {"setrecommenderinfo", q + "&kindid=203&recommender%FF=7"},
  };
  for (const Case& c : cases) {
    httplib::Client client("127.0.0.1", web.port());
    auto res = client.Get(("/api/" + std::string(c.action) + "?" + c.query).c_str());
    ASSERT_TRUE(res) << c.query;
    EXPECT_TRUE(IsValidUtf8(res->body)) << c.query;
    rapidjson::Document d;
    d.Parse(res->body.c_str());
    EXPECT_EQ(code(d), web_error::kBadParameters) << c.query;
  }
  // The same as a form body.
  EXPECT_EQ(code(post("CheckVersion", "version=%FF%FE")), web_error::kBadParameters);

  auto storedRecommender = [&] {
    SqliteStatement s(store.database(), "SELECT recommender FROM accounts WHERE user_id = ?1");
    s.bind(1, static_cast<std::int64_t>(player.userId));
    return s.stepRow() ? s.columnText(0) : std::string("?");
  };
  EXPECT_EQ(storedRecommender(), "");
  // Chinese text is UTF-8 and passes.
  EXPECT_EQ(code(get("setrecommenderinfo", q + "&kindid=203&recommenderID=%E6%8E%A8%E8%8D%90")), 0);
  EXPECT_EQ(storedRecommender(), "推荐");
  EXPECT_STREQ(get("CheckVersion", "version=%E7%89%88&channelID=5")["Version"].GetString(), "版");
}

// Needs no accounts and starts its own services, so it does without the fixture.
TEST(CWebServicePortTest, ABusyPortIsReportedAndTheServiceStopsCleanly) {
  CServerStore store;
  ASSERT_TRUE(store.open(":memory:"));
  CWebActions actions(store, WebSettings{});
  CWebService first(actions);
  ASSERT_TRUE(first.start("127.0.0.1", 0));
  CWebService second(actions);
  // The first service still holds this port, so start must return false instead of blocking or
  // sharing it.
  EXPECT_FALSE(second.start("127.0.0.1", first.port()));
  // Stopped twice on purpose: a repeated stop on a stopped service must simply return.
  first.stop();
  first.stop();
}

}  // namespace
