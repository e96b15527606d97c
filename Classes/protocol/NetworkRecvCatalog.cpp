/*
 * Turns a compile-time list of message types into live prototype objects and hands them one by one
 * to a callback. One user of the list gives the prototypes to the network proxy. The other keeps a
 * private set, clones each member and runs a given packet through the clones' unpacking and
 * packing, counting those that accept it. Because both walk the same list, a type added there is
 * registered and exercised alike.
 */
#include "protocol/NetworkRecvCatalog.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/net/CNetProxy.h"
#include "protocol/CPureNetRecvMessage.h"
#include "protocol/CSingleListTypeNetRecvMessage.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/GameRecvMessages.h"
#include "protocol/LoginRecvMessages.h"
#include "protocol/RoomRecvMessages.h"
#include "protocol/SendMessages.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/LoginRecords.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RoomRecords.h"
#include "protocol/records/WildcardRecords.h"

namespace protocol {

namespace {

using net_recv::CPureNetRecvMessage;
using net_recv::CSingleListTypeNetRecvMessage;
using net_recv::CSingleTypeNetRecvMessage;

// Creates one object per listed type and passes it to `add`. The comma fold runs from left to
// right, so for types A and B it calls add(new A()) and then add(new B()), in the order written.
// No pointer is kept here, so `add` has to take ownership or the object leaks. Each type needs a
// public default constructor, which is also where it sets its command pair.
template <typename... Messages>
void AddAll(const std::function<void(CNetMsg*)>& add) {
  (add(new Messages()), ...);
}

}  // namespace

// Each call creates a complete new set, which then belongs to the callback. The command pair tells
// entries apart, not the record: 17/100 and 17/114 both carry CMD_S_SendAllCard and still need a
// prototype each. For a single-record entry the record type also fixes the accepted body length,
// so changing the size of T changes which packets get through. Send classes can stand in this list
// only if their Create() returns a copy, as CSingleTypeNetOutMessage does; the one inherited from
// CNetworkSendMessage returns null.
void ForEachRecvPrototype(const std::function<void(CNetMsg*)>& add) {
  // Main 0: the keep-alive, answered with the same bytes by the proxy.
  AddAll<net_send::CSingleTypeNetOutMessage<CMD_KN_DetectSocket, 0, 1>>(add);

  // Main 7: room logon.
  AddAll<CSingleTypeNetRecvMessage<CMD_GR_LogonSuccess, 7, 100>, net_recv::CGrLogonError,
         CPureNetRecvMessage<7, 102>>(add);

  // Main 8: users.
  AddAll<net_recv::CGrUserCome, CSingleTypeNetRecvMessage<CMD_GR_UserStatus, 8, 101>,
         CSingleTypeNetRecvMessage<CMD_GR_UserScore, 8, 102>, net_recv::CGrUserSitFailed,
         CSingleTypeNetRecvMessage<CMD_GR_UserRight, 8, 104>,
         CSingleTypeNetRecvMessage<CMD_GR_MemberOrder, 8, 105>,
         CSingleTypeNetRecvMessage<uint16_t, 8, 106>, CPureNetRecvMessage<8, 107>,
         CPureNetRecvMessage<8, 108>, CPureNetRecvMessage<8, 109>, net_recv::CGrUserChat,
         net_recv::CGrUserWisper, CSingleTypeNetRecvMessage<CMD_GR_UserInvite, 8, 300>,
         // A 32-bit signed value on the wire (not the host's long).
         CSingleTypeNetRecvMessage<int32_t, 8, 401>>(add);

  // Mains 9, 10, 12, 13: room information, table status, system message, online counts.
  AddAll<CSingleTypeNetRecvMessage<CMD_GR_ServerInfo, 9, 100>, CPureNetRecvMessage<9, 104>,
         CSingleTypeNetRecvMessage<CMD_GR_TableStatus, 10, 101>, net_recv::CGrMessage,
         CSingleListTypeNetRecvMessage<tagOnLineCountInfo, 13, 100>>(add);

  // Main 14: tasks.
  AddAll<CSingleTypeNetRecvMessage<CMD_GR_MissionFinish, 14, 103>,
         CSingleTypeNetRecvMessage<CMD_GP_OperateResult, 14, 108>,
         CSingleTypeNetRecvMessage<CMD_GP_ReliefResult, 14, 113>, net_recv::CGpTaskRefRet,
         net_recv::CGpReqTaskListRet, net_recv::CGpTaskListRet, net_recv::CGpUserTaskRet,
         net_recv::CGpGameInfoRet>(add);

  // Main 17: the classic game.
  AddAll<CSingleTypeNetRecvMessage<CMD_C_UserTrustee, 17, 4>,
         CSingleTypeNetRecvMessage<CMD_S_SendAllCard, 17, 100>,
         CSingleTypeNetRecvMessage<CMD_S_LandScore, 17, 101>,
         CSingleTypeNetRecvMessage<CMD_S_GameStart, 17, 102>, net_recv::CServerOutCard,
         CSingleTypeNetRecvMessage<CMD_S_PassCard, 17, 104>,
         CSingleTypeNetRecvMessage<CMD_S_GameEnd, 17, 105>,
         CSingleTypeNetRecvMessage<CMD_S_BrightStart, 17, 106>,
         CSingleTypeNetRecvMessage<CMD_S_GrabLandlord, 17, 109>,
         CSingleTypeNetRecvMessage<CMD_S_RandomTask, 17, 110>,
         CSingleTypeNetRecvMessage<CMD_S_RandomTask_Finish, 17, 111>,
         CSingleTypeNetRecvMessage<CMD_S_CardRiver, 17, 112>,
         CSingleTypeNetRecvMessage<CMD_S_MatchCellScore, 17, 113>,
         CSingleTypeNetRecvMessage<CMD_S_SendAllCard, 17, 114>,
         CSingleTypeNetRecvMessage<CMD_S_UserOffline, 17, 115>>(add);

  // Main 17: the wildcard game.
  AddAll<CSingleTypeNetRecvMessage<CMD_LZ_C_UserTrustee, 17, 204>,
         CSingleTypeNetRecvMessage<CMD_LZ_S_SendAllCard, 17, 300>,
         CSingleTypeNetRecvMessage<CMD_LZ_S_LandScore, 17, 301>,
         CSingleTypeNetRecvMessage<CMD_LZ_S_GameStart, 17, 302>, net_recv::lz_CServerOutCard,
         CSingleTypeNetRecvMessage<CMD_LZ_S_PassCard, 17, 304>,
         CSingleTypeNetRecvMessage<CMD_LZ_S_GameEnd, 17, 305>,
         CSingleTypeNetRecvMessage<CMD_LZ_S_BrightStart, 17, 306>,
         CSingleTypeNetRecvMessage<CMD_LZ_S_BrightCard, 17, 307>,
         CSingleTypeNetRecvMessage<CMD_LZ_S_UserDouble, 17, 309>>(add);

  // Main 18: logon.
  AddAll<CSingleTypeNetRecvMessage<uint8_t, 18, 5>, net_recv::CGpLogonSuccess,
         net_recv::CGpLogonError, CPureNetRecvMessage<18, 102>, net_recv::CGpLogonBoardCast,
         CSingleTypeNetRecvMessage<CMD_GP_LogonServerID, 18, 106>>(add);

  // Main 19: lists.
  AddAll<net_recv::CGpListType, CSingleListTypeNetRecvMessage<tagGameKind, 19, 101>,
         CSingleListTypeNetRecvMessage<tagGameStation, 19, 102>,
         CSingleListTypeNetRecvMessage<tagGameServer, 19, 103>, CPureNetRecvMessage<19, 104>,
         net_recv::CGpListConfig, CPureNetRecvMessage<19, 106>>(add);

  // Main 20: version.
  AddAll<CSingleTypeNetRecvMessage<CMD_GP_Version, 20, 100>>(add);

  // Main 21: user data.
  AddAll<CSingleTypeNetRecvMessage<CMD_GP_GameScoreRet, 21, 101>,
         CSingleTypeNetRecvMessage<CMD_GP_UploadFaceResult, 21, 102>,
         CSingleTypeNetRecvMessage<CMD_GP_DeleteFaceResult, 21, 103>,
         CSingleTypeNetRecvMessage<int32_t, 21, 106>,
         CSingleTypeNetRecvMessage<uint32_t, 21, 107>,
         CSingleTypeNetRecvMessage<CMD_GP_FaceChangeResult, 21, 108>,
         CSingleListTypeNetRecvMessage<net_recv::_SFaceInfo, 21, 109>,
         CSingleTypeNetRecvMessage<CMD_GP_UserInfo, 21, 110>,
         CSingleTypeNetRecvMessage<CMD_GP_GetGamResult, 21, 113>,
         CSingleTypeNetRecvMessage<CMD_GP_UpdateGamResult, 21, 115>,
         CSingleTypeNetRecvMessage<CMD_GP_RankResult, 21, 201>,
         CSingleTypeNetRecvMessage<CMD_GP_OperateResult, 21, 202>,
         CSingleTypeNetRecvMessage<CMD_GP_TaskCountResult, 21, 204>>(add);

  // Main 22: password and bank results.
  AddAll<CSingleTypeNetRecvMessage<uint8_t, 22, 110>,
         CSingleTypeNetRecvMessage<CMD_GR_BankStorageRes, 22, 112>,
         CSingleTypeNetRecvMessage<CMD_GR_BankStorageRes, 22, 113>,
         CSingleTypeNetRecvMessage<CMD_GR_BankStorageRes, 22, 114>,
         CSingleTypeNetRecvMessage<CMD_GR_BankStorageRes, 22, 115>>(add);

  // Main 23: game frame.
  AddAll<CSingleTypeNetRecvMessage<CMD_GF_Option, 23, 100>, net_recv::CGfGameScene,
         net_recv::CGfUserChatRecv, net_send::CSingleTypeNetOutMessage<CMD_GF_UserFun, 23, 201>,
         net_recv::CGfMessage>(add);

  // Main 24: the table task.
  AddAll<CSingleTypeNetRecvMessage<tagMission, 24, 602>>(add);

  // Main 43: matches.
  AddAll<CSingleTypeNetRecvMessage<CMD_GP_MatchStatus, 43, 100>,
         CSingleTypeNetRecvMessage<CMD_GP_MatchSignUpResult, 43, 101>,
         CSingleTypeNetRecvMessage<tagMatchNow, 43, 102>, net_recv::CGpMatchRoomInfo,
         CSingleTypeNetRecvMessage<CMD_GR_MatchSendPrize, 43, 104>,
         CSingleTypeNetRecvMessage<CMD_GP_MatchRankRet, 43, 108>,
         CSingleTypeNetRecvMessage<CMD_GP_MatchRankListRetArr, 43, 110>,
         CSingleTypeNetRecvMessage<CMD_GP_MatchCome, 43, 111>,
         CSingleTypeNetRecvMessage<CMD_GP_MatchSignUpCount, 43, 113>,
         CSingleTypeNetRecvMessage<CMD_GP_MatchUserCountChg, 43, 114>,
         CSingleTypeNetRecvMessage<CMD_GP_MatchAutoExit, 43, 115>,
         CSingleTypeNetRecvMessage<tagCurProcess, 43, 116>, net_recv::CMatchProcessArr,
         CSingleTypeNetRecvMessage<tagRemainTableCount, 43, 120>, net_send::CGrMatchFee>(add);

  // Main 46: activities.
  AddAll<net_recv::CGPActivityListRet, net_recv::CGPAwardListRet,
         CSingleTypeNetRecvMessage<CMD_GP_LotteryRet, 46, 202>>(add);

  // Main 100: room login answer.
  AddAll<CSingleTypeNetRecvMessage<CMD_GR_LoginRoomRet, 100, 100>,
         CPureNetRecvMessage<100, 101>>(add);

  // Main 201: task tips.
  AddAll<net_recv::CServerTaskTips>(add);

  // Main 203: props and orders.
  AddAll<net_recv::CGpPropRes, CSingleTypeNetRecvMessage<CMD_GF_ResidualProperty, 203, 552>,
         net_recv::CGfPropAttribute, CSingleTypeNetRecvMessage<CMD_GF_FinishOrder, 203, 1000>,
         CSingleTypeNetRecvMessage<CMD_GF_CreateOrder, 203, 1001>>(add);
}

// Fills the proxy with a full set of prototypes. The proxy pointer is fetched once and captured by
// value, and the lambda is used only during this call. Calling again would build and add a second
// set, since nothing here remembers the first.
void RegisterNetworkRecvMessages() {
  CNetProxy* proxy = CNetProxy::getInstance();
  ForEachRecvPrototype([proxy](CNetMsg* prototype) { proxy->AddMsgHandler(prototype); });
}

// Offers one packet, head included, to a fresh clone of each prototype and returns how many clones
// read exactly its whole length. The result counts message types, not records, and an empty packet
// gives 0. It uses neither the proxy nor the hub directly, so RegisterNetworkRecvMessages need not
// have run before.
unsigned int UnpackThroughEveryPrototype(const unsigned char* data, size_t len) {
  // Built on the first call and reused by later ones; the language guarantees that this
  // initialisation runs once even if threads race for it. Only clones are unpacked into, which
  // keeps the prototypes as constructed. That matters for the send classes, whose Create() copies
  // the body too.
  static const std::vector<std::unique_ptr<CNetMsg>> prototypes = [] {
    std::vector<std::unique_ptr<CNetMsg>> all;
    // The unique_ptr constructor from a raw pointer is explicit, hence emplace_back; from here on
    // the vector owns the object.
    ForEachRecvPrototype([&all](CNetMsg* p) { all.emplace_back(p); });
    return all;
  }();
  // A packet never exceeds the packet buffer; longer input is cut like the stream would.
  const unsigned int packetLen =
      static_cast<unsigned int>(len < CNetMsg::kPacketBufferSize ? len : CNetMsg::kPacketBufferSize);
  // An exact-size copy, so the sanitizers see any read past the packet.
  std::unique_ptr<unsigned char[]> packet(new unsigned char[packetLen > 0 ? packetLen : 1]);
  // With a length of zero `data` is not touched, so it may then be null.
  if (packetLen > 0) std::memcpy(packet.get(), data, packetLen);
  // One scratch buffer serves all clones: each pack overwrites the previous one, and the bytes are
  // not read back here.
  std::unique_ptr<unsigned char[]> out(new unsigned char[CNetMsg::kPacketBufferSize]);

  unsigned int accepted = 0;
  for (const auto& prototype : prototypes) {
    // A new clone for each packet means that no list or text left from an earlier call can affect
    // this one.
    std::unique_ptr<CNetMsg> msg(static_cast<CNetMsg*>(prototype->Create()));
    // A null clone means the class has nothing to copy, so it is passed over and not counted.
    if (!msg) continue;
    // Acceptance needs an exact match. A 20-byte packet has 12 bytes after its 8-byte head: a
    // single 12-byte record fits, and so does a list of 4-byte records, as three of them. A list
    // of 8-byte records reads only one, reports 8 bytes and is refused. The test for zero keeps an
    // empty packet from counting when the reported length is 0 as well.
    if (msg->UnpackMsg(packet.get(), packetLen) != packetLen || packetLen == 0) continue;
    ++accepted;
    // Packing comes after the count and its result is ignored, so a message that fails to pack
    // still counts as accepted. Refused clones never get here, so only bodies that matched the
    // packet's length are packed.
    msg->PackMsgInto(out.get(), CNetMsg::kPacketBufferSize);
  }
  return accepted;
}

}  // namespace protocol
