// The web actions the client sends: the action word, the parameter format the caller
// fills (printf-style), the notification id the JSON answer is posted under, and the
// HTTP method. One constant per action; `kAllWebActions` lists them in one table.
//
// Callers fill "userID=%d" with the current user id, "sessionID=%s" with the web
// session value, "channelID=%s"/"channelID=%d" with the host's channel id and
// "version=%s" with the version name. Text typed by the player goes through
// PercentEncode (web/PercentEncoding.h) before it is put into a format.
#pragma once

#include <cstddef>
#include <string>

#include "base/NotifyIds.h"

// Passed along inside each WebAction. In the table below, kSubmitIosReceipt is the one action that
// uses Post; the others use Get.
enum class WebMethod { Get = 0, Post = 1 };

// A plain aggregate filled by position. `action` and `format` have the same type, so swapping them
// in an initializer still compiles and sends the format where the action word belongs. The two
// pointers refer to string literals, so copying a WebAction is cheap and the copies stay valid for
// the whole run.
struct WebAction {
  const char* action;   // the word after the base address
  // The arguments must match the conversions in number, order and type: an int for %d, a C string
  // (`c_str()`, not a std::string) for %s. A mismatch is undefined behavior, not an error return.
  const char* format;   // parameter text format
  // Not unique per action: some actions share an id, so an answer's id alone does not always tell
  // which request it belongs to.
  EN_NOTIFY_ID answer;  // id of the answer's notification (EN_NOTIFY_NONE: not awaited)
  WebMethod method;
};

// Fills a parameter format (printf-style) into a text of any length.
std::string FormatWebParameters(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace web_action {

// Version check and remote configuration.
inline constexpr WebAction kCheckVersion{"CheckVersion", "version=%s&channelID=%s",
                                         EN_NOTIFY_WEB_CHECK_VERSION, WebMethod::Get};
// Needs no user id or session, so it can be filled before login. CGameConfig::requestConfig passes
// the version first and the channel second: "1.2" and "7" give "version=1.2&channelID=7".
inline constexpr WebAction kGetConfig{"getconfig", "version=%s&channelID=%s",
                                      EN_NOTIFY_WEB_GET_CONFIG, WebMethod::Get};
// Has no server id, unlike the game bonus below. CGameConfig fills it through
// userSessionParameters with a negative server id, which selects the three-argument form.
inline constexpr WebAction kGetLoginBonus{"getloginbonus", "userID=%d&sessionID=%s&kindID=%d",
                                          EN_NOTIFY_WEB_LOGIN_BONUS, WebMethod::Get};
// Same parameters as kGetLoginBonus, but the answer carries only the "a|b" counts that CGameConfig
// turns into the number of bonuses left. Ask for it first: requestLoginBonusConfig sends nothing
// while that number is below 1.
inline constexpr WebAction kGetLoginBonusStatus{"getloginbonusstatus",
                                                "userID=%d&sessionID=%s&kindID=%d",
                                                EN_NOTIFY_WEB_LOGIN_BONUS_STATUS, WebMethod::Get};
// The server id comes before the kind id. Both are %d, so exchanging them compiles and asks about
// the wrong room and game.
inline constexpr WebAction kGetGameBonus{"getgamebonus",
                                         "userID=%d&sessionID=%s&serverid=%d&kindID=%d",
                                         EN_NOTIFY_WEB_GAME_BONUS, WebMethod::Get};
// Shares its format with kGetGameBonus, so CGameConfig fills both with the same helper call and
// only the action word and answer id differ.
inline constexpr WebAction kGetGameBonusStatus{"getgamebonusstatus",
                                               "userID=%d&sessionID=%s&serverid=%d&kindID=%d",
                                               EN_NOTIFY_WEB_GAME_BONUS_STATUS, WebMethod::Get};

// Session, login and account.
inline constexpr WebAction kIsValidGuideUser{"isvalidddzguideuser", "userID=%d&sessionID=%s",
                                             EN_NOTIFY_WEB_NEW_USER, WebMethod::Get};
// The arguments alternate int, string, int; the login type comes last, after the session.
inline constexpr WebAction kLoginCompleted{"logincompleted", "userID=%d&sessionID=%s&loginType=%d",
                                           EN_NOTIFY_WEB_LOGIN_COMPLETED, WebMethod::Get};
// The answer arrives under the user wealth id, so a listener for this request has to register for
// that one.
inline constexpr WebAction kQueryUserInfo{"queryuserinfo", "userID=%d&sessionID=%s",
                                          EN_NOTIFY_WEB_USER_WEALTH, WebMethod::Get};
// Carries neither user id nor session, so it can be filled for a player who is not logged in.
inline constexpr WebAction kRequestMobilePin{"requestmobilepin", "mobile=%s&pinType=%d",
                                             EN_NOTIFY_WEB_MOBILE_PIN, WebMethod::Get};
// Four strings in a row: a swapped password and pin compile without a warning. Pass encoded text
// as an argument and do not paste it into the format: "a&b" becomes "a%26b", and a "%" inside the
// format itself would be read as a conversion.
inline constexpr WebAction kMobileRegister{"mobileregister",
                                           "mobile=%s&password=%s&pin=%s&channelID=%s",
                                           EN_NOTIFY_WEB_MOBILE_REGISTER, WebMethod::Get};
// Takes the first three arguments of kMobileRegister in the same order, without the channel.
inline constexpr WebAction kFindPasswordByMobile{"findpasswordbymobile",
                                                 "mobile=%s&password=%s&pin=%s",
                                                 EN_NOTIFY_WEB_FIND_PASSWORD, WebMethod::Get};
// Unlike kMobileRegister, this one also names a user and session. After the user id come five
// strings, so the compiler cannot notice two of them changing places.
inline constexpr WebAction kMobileUpgrade{
    "mobileupgrade", "userID=%d&sessionID=%s&mobile=%s&password=%s&pin=%s&uniqueToken=%s",
    EN_NOTIFY_WEB_MOBILE_BIND, WebMethod::Get};
inline constexpr WebAction kGetBindStatus{"getbindstatus", "userID=%d&sessionID=%s",
                                          EN_NOTIFY_WEB_BIND_STATUS, WebMethod::Get};

// Lobby.
inline constexpr WebAction kIsFirstTimeLogin{"isfirsttimelogin", "userID=%d&sessionID=%s",
                                             EN_NOTIFY_WEB_FIRST_LOGIN, WebMethod::Get};
inline constexpr WebAction kQueryRebateInfo{"queryrebateinfo", "userID=%d&sessionID=%s",
                                            EN_NOTIFY_WEB_REBATE_INFO, WebMethod::Get};
// Parameter names are sent exactly as written, and this one spells "kindid" in lower case where
// the bonus actions use "kindID". The recommender id is passed as text, not as an int.
inline constexpr WebAction kSetRecommenderInfo{"setrecommenderinfo",
                                               "userID=%d&sessionID=%s&kindid=%d&recommenderID=%s",
                                               EN_NOTIFY_NONE, WebMethod::Get};
// Here the channel id is a %d, while kQueryLotteryRanking below takes it as %s. A channel held as
// text must be converted to int first.
inline constexpr WebAction kQueryRedeemList{"QueryRedeemList",
                                            "userID=%d&sessionID=%s&channelID=%d",
                                            EN_NOTIFY_WEB_PHYSICAL_LIST, WebMethod::Get};
inline constexpr WebAction kQueryLotteryRanking{"querylotteryranking",
                                                "userID=%d&sessionID=%s&channelID=%s",
                                                EN_NOTIFY_WEB_EXCHANGE_RANK, WebMethod::Get};
// The action word is spelled differently from the constant. The word is what goes into the
// request, so renaming the constant is harmless but changing the word is not.
inline constexpr WebAction kGetLuckyWheel{"GetLucklyWheel", "userID=%d&sessionID=%s&kindID=%d",
                                          EN_NOTIFY_WEB_LUCKY_WHEEL, WebMethod::Get};

// Table scenes. The guide-finished answer is not awaited: nobody listens for its id.
inline constexpr WebAction kGuideFinished{"ddzguidefinished", "userID=%d&sessionID=%s",
                                          EN_NOTIFY_NONE, WebMethod::Get};
// The server id stands between user and session here, which breaks the usual "user, session, ..."
// order: user 5 on server 12 starts "userID=5&serverID=12&sessionID=". The client time is a %u and
// needs an unsigned int.
inline constexpr WebAction kRecordCheatComplaint{
    "setrecordcheatcom",
    "userID=%d&serverID=%d&sessionID=%s&channelID=%s&sameTableUser=%s&clientTime=%u",
    EN_NOTIFY_WEB_COMPLAIN, WebMethod::Get};
// The channel is text and the id after it an int.
inline constexpr WebAction kRedeemProp{"redeemprop", "userID=%d&sessionID=%s&channelID=%s&id=%d",
                                       EN_NOTIFY_WEB_EXCHANGE_PRIVILEGE, WebMethod::Get};

// Exchange.
inline constexpr WebAction kQueryCreditInfo{"querycreditinfo", "userID=%d&sessionID=%s",
                                            EN_NOTIFY_WEB_CREDIT_INFO, WebMethod::Get};
// "lotteryType=0" is a fixed part of the text, so just two arguments fill this format.
inline constexpr WebAction kQueryLotteryInfo{"querylotteryinfo",
                                             "userID=%d&sessionID=%s&lotteryType=0",
                                             EN_NOTIFY_WEB_LOTTERY_INFO, WebMethod::Get};
inline constexpr WebAction kQueryLotteryOrders{"querylotteryorders", "userID=%d&sessionID=%s",
                                               EN_NOTIFY_WEB_LOTTERY_ORDERS, WebMethod::Get};
// Answers under the exchange history id; the redeem history id belongs to
// kQueryRedeemCellularOrders below. Go by the constant's `answer` when registering, not by the
// similar names.
inline constexpr WebAction kQueryRedeemHistory{"queryredeemhistory", "userID=%d&sessionID=%s",
                                               EN_NOTIFY_WEB_EXCHANGE_HISTORY, WebMethod::Get};
inline constexpr WebAction kQueryRedeemCellularOrders{"QueryRedeemCellularOrders",
                                                      "userID=%d&sessionID=%s",
                                                      EN_NOTIFY_WEB_REDEEM_HISTORY, WebMethod::Get};
// The lottery request is built in pieces: the head, one item per bet (items separated
// by ","), then the closing "]". The second head is the form that spends a prop; its
// doubled "&" is what the service has always received.
inline constexpr WebAction kRedeemLottery{
    "redeemlottery", "userID=%d&sessionID=%s&lotteryType=%d&sequenceID=%d&requests=[",
    EN_NOTIFY_WEB_REDEEM_LOTTERY, WebMethod::Get};
// Only a format, with no action word or answer id of its own. It takes five arguments, with the
// prop id inserted between the session and the lottery type, so the argument list of
// kRedeemLottery does not fit it.
inline constexpr const char* kRedeemLotteryWithPropFormat =
    "userID=%d&sessionID=%s&&propID=%d&lotteryType=%d&sequenceID=%d&requests=[";
// `multiple` is a %s without quotes, so its text should be a plain number. Type 3, bet "01" and
// multiple "2" give {'typeID':3,'betItem':'01','multiple':2}. A single quote inside the bet text
// would end that value early.
inline constexpr const char* kRedeemLotteryItemFormat =
    "{'typeID':%d,'betItem':'%s','multiple':%s}";
// Appended once, after the last item and without a comma before it. Two bets make: head, item,
// ",", item, "]".
inline constexpr const char* kRedeemLotteryClose = "]";
inline constexpr WebAction kAcceptAward{"acceptaward",
                                        "userID=%d&sessionID=%s&lotteryID=%d&acceptType=%d",
                                        EN_NOTIFY_WEB_ACCEPT_AWARD, WebMethod::Get};
// After the user id come five strings: session, name, mobile, account, alipay. A changed order
// compiles and puts one field's value under another's name.
inline constexpr WebAction kUpdateRealNameInfo{
    "updaterealnameinfo", "userID=%d&sessionID=%s&name=%s&mobile=%s&account=%s&alipay=%s",
    EN_NOTIFY_WEB_SAVE_EXCHANGE_INFO, WebMethod::Get};
// The cellular type and the index are passed as text, so numbers must be converted before they are
// filled in.
inline constexpr WebAction kRedeemTraffic{"redeemtraffic",
                                          "userID=%d&sessionID=%s&cellularType=%s&idx=%s&mobile=%s",
                                          EN_NOTIFY_WEB_REDEEM_TRAFFIC, WebMethod::Get};
// Spelled "ID" here but "id" in kRedeemChargeCardByProp; keep each spelling as it stands.
inline constexpr WebAction kRedeemChargeCard{"redeemchargecard",
                                             "userID=%d&sessionID=%s&ID=%d&mobile=%s&name=%s",
                                             EN_NOTIFY_WEB_REDEEM_PROP, WebMethod::Get};
// Answers under the same id as kRedeemChargeCard, so a listener that must tell the two apart has
// to remember which it sent. The prop id sits between the item id and the mobile number.
inline constexpr WebAction kRedeemChargeCardByProp{
    "RedeemChargeCardByProp", "userID=%d&sessionID=%s&id=%d&propID=%d&mobile=%s&name=%s",
    EN_NOTIFY_WEB_REDEEM_PROP, WebMethod::Get};
inline constexpr WebAction kRedeemChips{"redeemchips", "userID=%d&sessionID=%s&ID=%d",
                                        EN_NOTIFY_WEB_REDEEM_CHIPS, WebMethod::Get};
// Answers under the charge card id, although kRedeemChargeCard itself answers under the redeem
// prop id. The phone number is called "phonenum" here, not "mobile".
inline constexpr WebAction kRedeemRealGift{
    "RedeemRealGift", "userID=%d&sessionID=%s&channelID=%d&id=%d&phonenum=%s&name=%s&address=%s",
    EN_NOTIFY_WEB_REDEEM_CHARGE_CARD, WebMethod::Get};

// Packages, shop and payments.
inline constexpr WebAction kRedeemGiftPacks{"RedeemGiftPacks",
                                            "userID=%d&sessionID=%s&channelID=%d&propID=%d",
                                            EN_NOTIFY_WEB_USE_PROP, WebMethod::Get};
// Takes no kind id, so the three-argument form used for the ordinary login bonus does not apply.
inline constexpr WebAction kGetVipLoginBonusStatus{"getviploginbonusstatus",
                                                   "userID=%d&sessionID=%s",
                                                   EN_NOTIFY_WEB_VIP_BONUS_STATUS, WebMethod::Get};
inline constexpr WebAction kGetVipLoginBonus{"getviploginbonus", "userID=%d&sessionID=%s",
                                             EN_NOTIFY_WEB_VIP_BONUS, WebMethod::Get};
// Two different users can appear: the one sending the order and the target user. Both are %d, as
// are the prop and pay way around them, so check the order when changing a call.
inline constexpr WebAction kCreateOrder{
    "ddzcreateorder", "userID=%d&sessionID=%s&propID=%d&targetUserID=%d&payWay=%d&channelID=%s",
    EN_NOTIFY_WEB_CREATE_ORDER, WebMethod::Get};
inline constexpr WebAction kSmsPayFinished{"smspayfinished",
                                           "userID=%d&sessionID=%s&orderID=%s&spOrderID=%s",
                                           EN_NOTIFY_WEB_SMS_PAY_FINISHED, WebMethod::Get};
// A receipt in Base64 can contain "+", "/" and "=", which may be read differently inside a
// parameter text unless they are percent-encoded.
inline constexpr WebAction kSubmitIosReceipt{"ddzsubmitiosreceipt",
                                             "userID=%d&sessionID=%s&receipt=%s",
                                             EN_NOTIFY_WEB_SUBMIT_RECEIPT, WebMethod::Post};
// The user id comes last and the session first. Filling it in the usual order would hand an int to
// %s, which is undefined behavior. The price is passed as text.
inline constexpr WebAction kCardPayment{
    "ShengFuTong", "sessionID=%s&orderID=%s&price=%s&channelID=%s&cardNum=%s&cardPass=%s&userID=%d",
    EN_NOTIFY_WEB_CHANGE_BUY, WebMethod::Get};

// Activities, more games and share rankings. The three rankings answer under
// EN_NOTIFY_WEB_SHARE_RANK for the whole list or EN_NOTIFY_WEB_SHARE_RANK_MINE for the
// player's own place; the caller chooses when it sends.
inline constexpr WebAction kGetActivitiesConfig{"getactivitiesconfig",
                                                "userID=%d&sessionID=%s&channelID=%s",
                                                EN_NOTIFY_WEB_ACTIVITIES, WebMethod::Get};
inline constexpr WebAction kSeasonalTask{"XCTask", "userID=%d&sessionID=%s&channelID=%s",
                                         EN_NOTIFY_WEB_SPRING_ACTIVE, WebMethod::Get};
inline constexpr WebAction kQueryMoreGameInfo{"querymoregameinfo",
                                              "userID=%d&sessionID=%s&channelID=%s",
                                              EN_NOTIFY_WEB_MORE_GAME, WebMethod::Get};
// Takes no channel, and spells its last parameter "infoid" in lower case.
inline constexpr WebAction kNotifyMoreGameDownload{
    "notifymoregamedownload", "userID=%d&sessionID=%s&infoid=%d", EN_NOTIFY_NONE, WebMethod::Get};
// The channel is a %d in the rankings, followed by the month. The constant names the whole-list
// id; a request for the player's own place needs the other id given at the time of sending.
inline constexpr WebAction kQueryShareRanking{"QueryShareRanking",
                                              "userID=%d&sessionID=%s&channelID=%d&month=%d",
                                              EN_NOTIFY_WEB_SHARE_RANK, WebMethod::Get};
inline constexpr WebAction kQueryPlayCountRanking{"QueryPlayCountRanking",
                                                  "userID=%d&sessionID=%s&channelID=%d&month=%d",
                                                  EN_NOTIFY_WEB_SHARE_RANK, WebMethod::Get};
inline constexpr WebAction kQueryChargeRanking{"QueryChargeRanking",
                                               "userID=%d&sessionID=%s&channelID=%d&month=%d",
                                               EN_NOTIFY_WEB_SHARE_RANK, WebMethod::Get};
// Unlike the three rankings above, it takes no month, so it needs one argument fewer.
inline constexpr WebAction kQueryRankingReward{"QueryRankingReward",
                                               "userID=%d&sessionID=%s&channelID=%d",
                                               EN_NOTIFY_WEB_RANK_GIFT, WebMethod::Get};

// Holds copies of the constants in the order they are declared. A new action has to be added here
// by hand: leaving it out still compiles and the constant can still be sent, but code that walks
// the table will not see it. The lottery formats are plain strings and have no row. Since answer
// ids repeat, a search by id may match several rows.
inline constexpr WebAction kAllWebActions[] = {
    kCheckVersion,
    kGetConfig,
    kGetLoginBonus,
    kGetLoginBonusStatus,
    kGetGameBonus,
    kGetGameBonusStatus,
    kIsValidGuideUser,
    kLoginCompleted,
    kQueryUserInfo,
    kRequestMobilePin,
    kMobileRegister,
    kFindPasswordByMobile,
    kMobileUpgrade,
    kGetBindStatus,
    kIsFirstTimeLogin,
    kQueryRebateInfo,
    kSetRecommenderInfo,
    kQueryRedeemList,
    kQueryLotteryRanking,
    kGetLuckyWheel,
    kGuideFinished,
    kRecordCheatComplaint,
    kRedeemProp,
    kQueryCreditInfo,
    kQueryLotteryInfo,
    kQueryLotteryOrders,
    kQueryRedeemHistory,
    kQueryRedeemCellularOrders,
    kRedeemLottery,
    kAcceptAward,
    kUpdateRealNameInfo,
    kRedeemTraffic,
    kRedeemChargeCard,
    kRedeemChargeCardByProp,
    kRedeemChips,
    kRedeemRealGift,
    kRedeemGiftPacks,
    kGetVipLoginBonusStatus,
    kGetVipLoginBonus,
    kCreateOrder,
    kSmsPayFinished,
    kSubmitIosReceipt,
    kCardPayment,
    kGetActivitiesConfig,
    kSeasonalTask,
    kQueryMoreGameInfo,
    kNotifyMoreGameDownload,
    kQueryShareRanking,
    kQueryPlayCountRanking,
    kQueryChargeRanking,
    kQueryRankingReward,
};
// Computed from the table's size, so it follows when a row is added or removed; with the rows
// above it is 51.
inline constexpr std::size_t kWebActionCount = sizeof(kAllWebActions) / sizeof(kAllWebActions[0]);

}  // namespace web_action
