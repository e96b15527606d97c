/*
 * Sends the sign-up, leave and ranking requests of a match under main command 43; signing up and
 * leaving share one record filled in SendJoin, and leaving the room also takes the client back to
 * the login server.
 */
#include "match/MatchSend.h"

#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/records/MatchRecords.h"

namespace match_send {

namespace {

// Any sub other than 1 goes out as 43/3. The command pair is part of the message type, so each
// needs its own class although the body is the same.
void SendJoin(unsigned short sub, int option, uint32_t matchId) {
  // Sub 1 and sub 3 share one record; the catalog sends either by its command pair.
  net_send::CNetworkSendMessage* msg = nullptr;
  CMD_GP_MatchJoin body{};
  body.wFeeOption = static_cast<uint16_t>(option);
  body.lMatchID = static_cast<int32_t>(matchId);
  if (sub == 1) {
    auto* join = new net_send::CSingleTypeNetOutMessage<CMD_GP_MatchJoin, 43, 1>();
    join->body = body;
    msg = join;
  } else {
    auto* leave = new net_send::CSingleTypeNetOutMessage<CMD_GP_MatchJoin, 43, 3>();
    leave->body = body;
    msg = leave;
  }
  msg->SendSelfToNetwork();
}

}  // namespace

void SignUp(int feeOption, uint32_t matchId) {
  engine::log("match: sign up for %u (fee option %d)", matchId, feeOption);
  SendJoin(1, feeOption, matchId);
}

void SignOut(uint32_t matchId) {
  engine::log("match: leave %u", matchId);
  SendJoin(3, 0, matchId);
}

void AskRanking() { (new net_send::CSingleTypeNetOutMessage<CMD_GP_MatchRankList, 43, 10>())->SendSelfToNetwork(); }

// The stand-up is sent first because it belongs to the room's connection, which LoginPlaza leaves.
void LeaveRoom() {
  (new net_send::CPureNetOutMessage<8, 4>())->SendSelfToNetwork();
  CLandlordGame* game = CLandlordGame::Game();
  game->m_bSitState = CLandlordGame::kSitNone;
  game->LoginPlaza();
}

}  // namespace match_send
