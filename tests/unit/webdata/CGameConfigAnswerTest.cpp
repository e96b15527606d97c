// The configuration answer and the bonus answers as the hub delivers them.
#include <gtest/gtest.h>

#include <string>

#include "ConfigFixture.h"
#include "engine/core/Log.h"

namespace webdata_test {
namespace {

using CGameConfigAnswerTest = ConfigFixture;

// Shared by the tests that need a filled configuration. The numbers mostly differ from member to
// member, so a value read from the wrong key shows up. Some entries are special cases: server 5
// appears twice, one traffic entry has operator 3, and the second face leaves out most of its
// members. The keys have to match what the parser looks up letter for letter, including
// RedeemPrivligegConfig and LucklyWheelConfig.
const char* const kFullAnswer = R"({
  "ErrorCode": 0,
  "EnableRecommend": 0,
  "PayModel": "sms",
  "QuicklyPayID": 42,
  "roomaddress": "10.9.9.9",
  "PropConfig": [{"PropType": 1, "PropID": 2, "utp": 3, "yuxian": true, "TaskID": 5,
                  "PropName": "VIP", "Description": "one month", "when": "30"}],
  "LotteryConfig": [{"Price": 10}, {"Price": 25}],
  "ShopConfig": [{"PropType": 4, "PropID": 1001, "Price": 6, "Chips": 60000, "Bonus": 5,
                  "Credit": 7, "Show": 1, "Content": "chips pack"}],
  "FaceConfig": [{"FaceID": 9, "PropID_0": 11, "Chips_0": 1000, "PropID_1": 12,
                  "Chips_1": 2000, "VipFree": 1, "Path": "face/9.png", "Hide": 0},
                 {"FaceID": 10, "Hide": 2}],
  "TaskConfig": [{"TaskType": 3, "TaskID": 131501, "Name": "win", "Content": "a|b",
                  "AwardType": 2, "AwardValue": 800, "TimesFlag": 1}],
  "LucklyWheelConfig": [{"Name": "bugle", "PropID": 224, "PropCount": 3}],
  "TrafficConfig": [{"OperatorID": 0, "ItemID": 1, "Traffic": 30, "Price": 300},
                    {"OperatorID": 2, "ItemID": 2, "Traffic": 70, "Price": 700},
                    {"OperatorID": 3, "ItemID": 3, "Traffic": 99, "Price": 999}],
  "RedeemChipsConfig": [{"ID": 1, "Credit": 100, "Chips": 10000}],
  "RedeemPrivligegConfig": [{"ID": 2, "PropID": 6, "Title": "VIP week", "nPrice": 50,
                             "nPayType": 1, "ImgID": 8}],
  "RedeemChargeCardConfig": [{"ID": 3, "Credit": 1000, "Value": 10, "SrcPropID": 7}],
  "RoomDescription": [{"ServerID": 5, "Description": "first", "ImgPath": "r/1.png"},
                      {"ServerID": 6, "Description": "other", "ImgPath": "r/2.png"},
                      {"ServerID": 5, "Description": "second", "ImgPath": "r/3.png"}],
  "LoginLBInfo": "10.0.0.8:9200",
  "UpgradeWay": 1
})";

TEST_F(CGameConfigAnswerTest, AFullAnswerFillsTheConfigurationAndEveryOwner) {
  // These two checks fix the state before an answer; both flip below, which shows that the answer
  // caused the change.
  EXPECT_TRUE(config()->needReloadConfig());
  EXPECT_FALSE(config()->isShowScore());
  // The capture has to exist before the answer is posted, or the "time:" line would be missed.
  engine::LogCapture log;
  // The checks follow at once, so they rely on the answer having been handled by the time
  // PostAnswer returns.
  PostAnswer(EN_NOTIFY_WEB_GET_CONFIG, kFullAnswer);

  EXPECT_TRUE(config()->isShowScore());
  EXPECT_FALSE(config()->needReloadConfig());
  // The load time is not known in advance, so it is checked for being positive and then read back
  // to match the log line.
  EXPECT_GT(config()->getConfigTime(), 0);
  EXPECT_TRUE(log.contains("time:" + std::to_string(config()->getConfigTime())));
  // The value after a logout is true, so this false has to come from "EnableRecommend": 0.
  EXPECT_FALSE(config()->isRecommendEnabled());
  EXPECT_EQ(config()->getPayModel(), "sms");
  EXPECT_EQ(config()->getQuickPayId(), 42);
  EXPECT_EQ(config()->getRoomAddress(), "10.9.9.9");
  EXPECT_EQ(config()->getLoginSvrAddrPort(), "10.0.0.8:9200");
  EXPECT_EQ(config()->getUpgradeWay(), 1);

  // Two descriptions of server 5: the later one counts; an unknown server has none.
  EXPECT_EQ(config()->getRoomInfos().size(), 3u);
  // Both entries stay in the list, which is why its size is 3; it is the lookup by ID that prefers
  // the later one.
  EXPECT_EQ(config()->getRoomInfoByID(5).description, "second");
  EXPECT_EQ(config()->getRoomInfoByID(5).imgPath, "r/3.png");
  EXPECT_EQ(config()->getRoomInfoByID(6).description, "other");
  // An unknown ID yields a zeroed record instead of an error, so a caller can recognise it by
  // serverId 0.
  const tagGameRoomInfo none = config()->getRoomInfoByID(7);
  EXPECT_EQ(none.serverId, 0);
  EXPECT_EQ(none.description, "");
  EXPECT_EQ(none.imgPath, "");

  // Props data: every member of the entry.
  ASSERT_EQ(CPropsData::getInstance()->getPropsConfigList().size(), 1u);
  // Looked up by PropID, which is 2 here, and not by PropType, which is 1.
  const tagPropConfig prop = CPropsData::getInstance()->getPropDescription(2);
  EXPECT_EQ(prop.nPropType, 1);
  EXPECT_EQ(prop.nPropID, 2);
  EXPECT_EQ(prop.nUtp, 3);
  EXPECT_TRUE(prop.bYuxian);
  EXPECT_EQ(prop.nTaskID, 5);
  EXPECT_EQ(prop.strPropName, "VIP");
  EXPECT_EQ(prop.strDescription, "one month");
  EXPECT_EQ(prop.strWhen, "30");

  // Exchange data: the last lottery price, traffic by operator (operator 3 skipped).
  CExchangeData* exchange = CExchangeData::getInstance();
  // The answer carries an array of prices, 10 and then 25, but a single number is kept, so the
  // last entry overwrites the earlier one.
  EXPECT_EQ(exchange->getLotteryPrice(), 25);
  // The argument is the OperatorID of the answer. Operator 1 has no entry and gives an empty list,
  // and asking for operator 3 is harmless although its entry was dropped.
  ASSERT_EQ(exchange->getTrafficList(0).size(), 1u);
  EXPECT_EQ(exchange->getTrafficList(0)[0].traffic, 30);
  EXPECT_TRUE(exchange->getTrafficList(1).empty());
  ASSERT_EQ(exchange->getTrafficList(2).size(), 1u);
  EXPECT_EQ(exchange->getTrafficList(2)[0].price, 700);
  EXPECT_TRUE(exchange->getTrafficList(3).empty());
  ASSERT_EQ(exchange->getRedeemChipsList().size(), 1u);
  EXPECT_EQ(exchange->getRedeemChipsList()[0].chips, 10000);
  ASSERT_EQ(exchange->getRedeemPrivilegeList().size(), 1u);
  // The answer mixes key styles here: "nPrice" and "nPayType" fill price and payType, while
  // "Title" and "ImgID" have no such prefix.
  const tagRedeemPrivilegeItem& privilege = exchange->getRedeemPrivilegeList()[0];
  EXPECT_EQ(privilege.title, "VIP week");
  EXPECT_EQ(privilege.price, 50);
  EXPECT_EQ(privilege.payType, 1);
  EXPECT_EQ(privilege.imgId, 8);
  ASSERT_EQ(exchange->getRedeemChargeCardList().size(), 1u);
  EXPECT_EQ(exchange->getRedeemChargeCardList()[0].srcPropId, 7);

  // Shop data: items and faces.
  CShopData* shop = CShopData::getInstance();
  ASSERT_EQ(shop->getShopList().size(), 1u);
  EXPECT_EQ(shop->getShopList()[0].chips, 60000);
  EXPECT_EQ(shop->getShopList()[0].content, "chips pack");
  ASSERT_EQ(shop->getFaceList().size(), 2u);
  // The keys ending in _0 and _1 form two pairs of prop and chips: prop 11 goes with 1000 chips
  // and prop 12 with 2000.
  const ConfigFace& face = shop->getFaceList()[0];
  EXPECT_EQ(face.faceId, 9);
  EXPECT_EQ(face.propId0, 11);
  EXPECT_EQ(face.chips0, 1000);
  EXPECT_EQ(face.propId1, 12);
  EXPECT_EQ(face.chips1, 2000);
  EXPECT_TRUE(face.vipFree);
  EXPECT_EQ(face.path, "face/9.png");
  EXPECT_FALSE(face.hide);
  // "Hide" arrives as a number: 0 reads as false and 2 as true, so the flag is not limited to the
  // value 1. The missing "VipFree" of this face reads as false.
  EXPECT_TRUE(shop->getFaceList()[1].hide);
  EXPECT_FALSE(shop->getFaceList()[1].vipFree);

  // Task data.
  EXPECT_TRUE(CTaskData::getInstance()->CheckWEBTaskTypeByID(131501, 3));
  // The type check above takes the task ID first and the type second; this lookup needs the ID
  // alone.
  EXPECT_EQ(CTaskData::getInstance()->GetWebTaskDataByID(131501).awardValue, 800);
  ASSERT_EQ(CTaskData::getInstance()->GetLuckyWheelList().size(), 1u);
  EXPECT_EQ(CTaskData::getInstance()->GetLuckyWheelList()[0].propId, 224);
}

TEST_F(CGameConfigAnswerTest, MissingMembersReadAsZeroAndLeaveTheListsAlone) {
  PostAnswer(EN_NOTIFY_WEB_GET_CONFIG, kFullAnswer);
  // Makes sure an address is in place before the sparse answer, so the rebuilt value below proves
  // that it was replaced and not just kept.
  config()->setLoginSvrAddrPort("10.0.0.8:9200");
  // This answer has no "ErrorCode" either, and it is still applied: the single values are
  // overwritten while the lists follow their own rule.
  PostAnswer(EN_NOTIFY_WEB_GET_CONFIG, R"({"RoomDescription": []})");

  EXPECT_TRUE(config()->isShowScore());
  EXPECT_FALSE(config()->isRecommendEnabled());
  // The value goes from 42 to 0. A logout gives -1 instead, so the two states can be told apart.
  EXPECT_EQ(config()->getQuickPayId(), 0);
  EXPECT_EQ(config()->getPayModel(), "");
  EXPECT_EQ(config()->getRoomAddress(), "");
  EXPECT_EQ(config()->getUpgradeWay(), 0);
  // Without "LoginLBInfo" the address is built from the main configuration.
  EXPECT_EQ(config()->getLoginSvrAddrPort(), std::string(kLoginIp) + ":" + kLoginPort);
  // A present array refills its list; missing arrays change nothing.
  EXPECT_TRUE(config()->getRoomInfos().empty());
  // Lists and single values differ: a missing array keeps its old entries, while a missing number
  // or string is reset.
  EXPECT_EQ(CShopData::getInstance()->getShopList().size(), 1u);
  EXPECT_EQ(CExchangeData::getInstance()->getLotteryPrice(), 25);
  EXPECT_EQ(CTaskData::getInstance()->GetWebTaskList().size(), 1u);

  // An answer that is not an object changes nothing.
  const int time = config()->getConfigTime();
  PostAnswer(EN_NOTIFY_WEB_GET_CONFIG, R"([1, 2])");
  EXPECT_EQ(config()->getConfigTime(), time);
}

TEST_F(CGameConfigAnswerTest, LogoutResetsTheConfigurationAndEmptiesTheOwners) {
  // The four settings get values that differ from what a reset would leave or that must survive
  // it. If auto-login stayed at its usual value, for example, the check that it is kept could pass
  // by chance.
  config()->setAutoLogin(false);
  config()->setVipSeen(true);
  config()->setVipNoticePending(true);
  config()->setGuideState(1);
  PostAnswer(EN_NOTIFY_WEB_GET_CONFIG, kFullAnswer);
  // Leaves 4 - 1 = 3 bonuses; the next answer replaces that with its "RemainCount" of 2, so the
  // count is not zero when the logout comes.
  PostAnswer(EN_NOTIFY_WEB_LOGIN_BONUS_STATUS, R"({"Data": "1|4"})");
  PostAnswer(EN_NOTIFY_WEB_LOGIN_BONUS,
             R"({"RemainCount": 2, "Data": {"Index": 1, "BonusItems": [{"Name": "a"}]}})");
  PostAnswer(EN_NOTIFY_WEB_GAME_BONUS,
             R"({"Data": {"Index": 2, "BonusItems": [{"Name": "b"}]}})");
  // Guards the premise: an empty list after the logout would prove nothing if it had not been
  // filled before.
  ASSERT_EQ(config()->getLoginBonusItems().size(), 1u);

  // One logout has to reach the configuration as well as the exchange, shop and task data, all of
  // which are checked below.
  PostLogout();

  EXPECT_TRUE(config()->needReloadConfig());
  EXPECT_FALSE(config()->isShowScore());
  EXPECT_EQ(config()->getGuideState(), 0);
  // The full answer had switched this off, so the logout restores the default of true rather than
  // clearing it to false.
  EXPECT_TRUE(config()->isRecommendEnabled());
  EXPECT_EQ(config()->getPayModel(), "");
  EXPECT_EQ(config()->getRoomAddress(), "");
  // Here -1 stands for "none", as it does for the two bonus indexes below; 0 would look like a
  // value taken from an answer.
  EXPECT_EQ(config()->getQuickPayId(), -1);
  EXPECT_EQ(config()->getUpgradeWay(), 0);
  EXPECT_EQ(config()->getLoginBonusCount(), 0);
  EXPECT_EQ(config()->getLoginBonusIndex(), -1);
  EXPECT_EQ(config()->getGameBonusCount(), 0);
  EXPECT_EQ(config()->getGameBonusIndex(), -1);
  EXPECT_TRUE(config()->getLoginBonusItems().empty());
  EXPECT_TRUE(config()->getGameBonusItems().empty());
  EXPECT_TRUE(config()->getRoomInfos().empty());
  EXPECT_FALSE(config()->isVipSeen());
  // Kept: the auto-login flag, the login server address, the pending VIP notice.
  EXPECT_FALSE(config()->isAutoLogin());
  // This is the address from the full answer. A logout keeps it, whereas an answer without
  // "LoginLBInfo" replaces it.
  EXPECT_EQ(config()->getLoginSvrAddrPort(), "10.0.0.8:9200");
  EXPECT_TRUE(config()->isVipNoticePending());

  EXPECT_EQ(CExchangeData::getInstance()->getLotteryPrice(), 0);
  EXPECT_TRUE(CExchangeData::getInstance()->getTrafficList(0).empty());
  EXPECT_TRUE(CExchangeData::getInstance()->getRedeemChipsList().empty());
  EXPECT_TRUE(CExchangeData::getInstance()->getRedeemPrivilegeList().empty());
  EXPECT_TRUE(CExchangeData::getInstance()->getRedeemChargeCardList().empty());
  EXPECT_TRUE(CShopData::getInstance()->getShopList().empty());
  EXPECT_TRUE(CShopData::getInstance()->getFaceList().empty());
  EXPECT_TRUE(CTaskData::getInstance()->GetWebTaskList().empty());
  EXPECT_TRUE(CTaskData::getInstance()->GetLuckyWheelList().empty());
}

TEST_F(CGameConfigAnswerTest, LoginBonusAnswers) {
  // Records the posts of the listed notifications in order, as pairs of the notification and its
  // value; `second` below is that value.
  PostedRecorder ready({EN_NOTIFY_LOGIN_BONUS_READY});
  CGamePlayer* player = CGamePlayer::getInstance();
  // The starting wealth differs from the amounts in the answers below, so both a wrong overwrite
  // and a missed update are visible.
  player->m_lGold = 500;
  player->m_lCredit = 6;

  // Status: "3|5" leaves 2 and posts ready (1); "5" alone posts nothing.
  PostAnswer(EN_NOTIFY_WEB_LOGIN_BONUS_STATUS, R"({"Data": "3|5"})");
  // The text is "used|total" in effect: 5 - 3 = 2.
  EXPECT_EQ(config()->getLoginBonusCount(), 2);
  // Without a separator there is nothing to subtract, so the answer is ignored and the count stays
  // at 2.
  PostAnswer(EN_NOTIFY_WEB_LOGIN_BONUS_STATUS, R"({"Data": "5"})");
  EXPECT_EQ(config()->getLoginBonusCount(), 2);
  // A single post after two answers shows that the second one stayed silent.
  ASSERT_EQ(ready.posted.size(), 1u);
  EXPECT_EQ(ready.posted[0].second, 1u);

  // Refused (110, 111): ready (0), wealth unchanged.
  for (int code : {110, 111}) {
    // Cleared so that the size check below counts the posts of this one answer.
    ready.posted.clear();
    // The answer carries "Chips" and "Credit" on purpose: gold staying at 500 shows that these
    // codes stop the handling before the wealth is read.
    PostAnswer(EN_NOTIFY_WEB_LOGIN_BONUS,
               R"({"ErrorCode": )" + std::to_string(code) + R"(, "Chips": 1, "Credit": 1})");
    ASSERT_EQ(ready.posted.size(), 1u);
    EXPECT_EQ(ready.posted[0].second, 0u);
    EXPECT_EQ(player->m_lGold, 500);
    EXPECT_EQ(config()->getLoginBonusCount(), 2);
  }

  // Granted: count, wealth, index and the prizes, then ready (2).
  ready.posted.clear();
  // "RemainCount" sits beside "Data", while the index and the prizes are inside it. A handler that
  // looked for all of them at one level would miss some.
  PostAnswer(EN_NOTIFY_WEB_LOGIN_BONUS, R"({"ErrorCode": 0, "Chips": 9000, "Credit": 12,
      "RemainCount": 1, "Data": {"Index": 3, "BonusItems": [
        {"Name": "gold", "PropType": 0, "Image": "b/0.png"}, {"Name": "bugle", "PropType": 6}]}})");
  EXPECT_EQ(config()->getLoginBonusCount(), 1);
  // "Chips" is the new total and not an amount to add: 500 becomes 9000, not 9500. "Credit" works
  // the same way.
  EXPECT_EQ(player->m_lGold, 9000);
  EXPECT_EQ(player->m_lCredit, 12);
  EXPECT_EQ(config()->getLoginBonusIndex(), 3);
  ASSERT_EQ(config()->getLoginBonusItems().size(), 2u);
  EXPECT_EQ(config()->getLoginBonusItems()[0].image, "b/0.png");
  EXPECT_EQ(config()->getLoginBonusItems()[1].name, "bugle");
  EXPECT_EQ(config()->getLoginBonusItems()[1].propType, 6);
  // The answer has no such member, so it reads as 0, as the missing "Image" of this item would not
  // stop the entry from being taken.
  EXPECT_EQ(config()->getLoginBonusItems()[1].reserved, 0);
  ASSERT_EQ(ready.posted.size(), 1u);
  EXPECT_EQ(ready.posted[0].second, 2u);

  // Without "Data": wealth taken, items kept, nothing posted.
  ready.posted.clear();
  // Without an "ErrorCode" the answer counts as granted. The totals and the count are taken before
  // "Data" is needed, so gold drops from 9000 to 100 and the count from 1 to 0.
  PostAnswer(EN_NOTIFY_WEB_LOGIN_BONUS, R"({"Chips": 100, "Credit": 1, "RemainCount": 0})");
  EXPECT_EQ(player->m_lGold, 100);
  EXPECT_EQ(config()->getLoginBonusCount(), 0);
  // These are the two prizes of the answer before; without "Data" there is nothing to replace them
  // with.
  EXPECT_EQ(config()->getLoginBonusItems().size(), 2u);
  EXPECT_TRUE(ready.posted.empty());

  // An error answer without wealth members leaves the wealth as it is.
  PostAnswer(EN_NOTIFY_WEB_LOGIN_BONUS, R"({"ErrorCode": 5})");
  // Here a missing "Chips" does not read as 0, unlike the missing members of a configuration
  // answer. Otherwise a failed request would wipe the player's gold on screen.
  EXPECT_EQ(player->m_lGold, 100);
  EXPECT_EQ(player->m_lCredit, 1);
}

TEST_F(CGameConfigAnswerTest, GameBonusAnswers) {
  // One recorder covers both notifications and is not cleared on the way, so the final comparison
  // also checks the order between the two kinds.
  PostedRecorder posted({EN_NOTIFY_GAME_BONUS_STATUS, EN_NOTIFY_GAME_BONUS_CONFIG});
  CGamePlayer* player = CGamePlayer::getInstance();
  player->m_lGold = 500;
  // Captures the log for the two checks on the failure message.
  engine::LogCapture log;

  PostAnswer(EN_NOTIFY_WEB_GAME_BONUS_STATUS, R"({"Data": "2|10"})");
  // 10 - 2 = 8, by the same rule as the login bonus.
  EXPECT_EQ(config()->getGameBonusCount(), 8);
  PostAnswer(EN_NOTIFY_WEB_GAME_BONUS_STATUS, R"({"Data": ""})");
  // This check has to stay ahead of the "7" answer, whose failure line would otherwise already be
  // in the capture.
  EXPECT_FALSE(log.contains("analysisGameBonusStatus failure"));
  PostAnswer(EN_NOTIFY_WEB_GAME_BONUS_STATUS, R"({"Data": "7"})");
  // Text without a separator is logged with its raw content, and the count of 8 survives.
  EXPECT_TRUE(log.contains("analysisGameBonusStatus failure!!! receiveData:7"));
  EXPECT_EQ(config()->getGameBonusCount(), 8);

  PostAnswer(EN_NOTIFY_WEB_GAME_BONUS, R"({"ErrorCode": 111, "Chips": 1})");
  // Code 111 refuses the bonus, so the "Chips": 1 in that answer is ignored.
  EXPECT_EQ(player->m_lGold, 500);
  PostAnswer(EN_NOTIFY_WEB_GAME_BONUS, R"({"Chips": 700, "Credit": 3})");  // no "Data"
  // The wealth is taken although "Data" is missing; as with the login bonus, 700 is the new total.
  EXPECT_EQ(player->m_lGold, 700);
  PostAnswer(EN_NOTIFY_WEB_GAME_BONUS, R"({"Chips": 800, "Credit": 4,
      "Data": {"Index": 4, "BonusItems": [{"Name": "box", "PropType": 2, "Image": "g.png"}]}})");
  // Replaces the 700 of the answer before, so the wealth is updated on the path with "Data" too.
  EXPECT_EQ(player->m_lGold, 800);
  EXPECT_EQ(player->m_lCredit, 4);
  EXPECT_EQ(config()->getGameBonusIndex(), 4);
  ASSERT_EQ(config()->getGameBonusItems().size(), 1u);
  EXPECT_EQ(config()->getGameBonusItems()[0].image, "g.png");

  // The "2|10" status posts the first pair, the refusal the second with value 0, and the answer
  // with prizes the third with value 1.
  const std::vector<std::pair<EN_NOTIFY_ID, unsigned int>> expected = {
      {EN_NOTIFY_GAME_BONUS_STATUS, 1}, {EN_NOTIFY_GAME_BONUS_CONFIG, 0},
      {EN_NOTIFY_GAME_BONUS_CONFIG, 1}};
  // Comparing the whole list also proves silence: the other two status answers and the one without
  // "Data" must post nothing.
  EXPECT_EQ(posted.posted, expected);
}

}  // namespace
}  // namespace webdata_test
