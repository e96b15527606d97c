// The wildcard game's messages (room kind 2001). They share the classic steps where the
// layouts agree; the game start carries the bottom cards and the wildcard, and a play
// carries the replaced reading of its cards.
#include <cstring>

#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "logic/CGameLogic.h"
#include "observer/CMsgNetInDDZ.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/GameRecvMessages.h"
#include "protocol/records/WildcardRecords.h"
#include "table/CPlayRules.h"

namespace {

template <typename T, unsigned short kSub>
using Fixed = net_recv::CSingleTypeNetRecvMessage<T, 17, kSub>;

}  // namespace

void CMsgNetInDDZ::OnWildcard(const CNetMsg* msg) {
  CGameTable& table = game_->GetGameTable();
  switch (msg->wSubCmdID) {
    case 204: {
      const auto* m = As<Fixed<CMD_LZ_C_UserTrustee, 204>>(msg, "CMD_LZ_C_UserTrustee");
      if (m == nullptr) return;
      table.m_LzTrustee.wChairID = m->body.wChairID;
      table.m_LzTrustee.wTrustee = m->body.wTrustee;
      Post(EN_NOTIFY_USER_TRUSTEE);
      return;
    }
    case 300: {
      engine::log("-------------Svr_lzSendCard() ----------");
      const auto* m = As<Fixed<CMD_LZ_S_SendAllCard, 300>>(msg, "CMD_LZ_S_SendAllCard");
      if (m == nullptr) return;
      ApplyDeal(m->body.wCurrentUser, m->body.bCardData);
      return;
    }
    case 301: {
      const auto* m = As<Fixed<CMD_LZ_S_LandScore, 301>>(msg, "CMD_LZ_S_LandScore");
      if (m == nullptr) return;
      if (game_->m_bGameStatus != STATUS_SCORE) return;
      // 0 and 1 are refusals; 1 also keeps the table calling.
      const uint8_t call = m->body.bCallScore;
      ApplyCall(m->body.wLandUser, m->body.wCurrentUser, m->body.bLandScore, call > 1,
                /*keepsScoreStatus=*/call == 1);
      return;
    }
    case 302: {
      engine::log("-------------Svr_lzGameStart() ----------");
      game_->m_bGameStatus = STATUS_PLAYING;
      const auto* m = As<Fixed<CMD_LZ_S_GameStart, 302>>(msg, "CMD_LZ_S_GameStart");
      if (m == nullptr) return;
      const CMD_LZ_S_GameStart& b = m->body;
      table.m_wCurrentUser = b.wCurrentUser;
      table.m_wBankerUser = b.wLandUser;
      table.m_wMultiple = b.bLandScore;
      table.m_wLastOutUser = b.wLandUser;
      table.m_bTurnCardType = 0;
      table.m_bTurnPlayType = 0;
      table.m_bTurnCardCount = 0;
      std::memset(table.m_bTurnCardData, 0, sizeof(table.m_bTurnCardData));
      std::memset(table.m_bTurnReplaceCard, 0, sizeof(table.m_bTurnReplaceCard));
      table.m_bShowCards = b.bBrightCard;
      table.m_bLzCard = b.bLaiziCard;
      game_->GetGameLogiclz().SetLaiZiCard(b.bLaiziCard & 0x0F);
      std::memcpy(table.m_bBottomCards, b.bBackCard, 3);
      if (!AddBottomCards(b.wLandUser, b.bBackCard)) {
        RequestWholeTable();
        return;
      }
      TakeBottomCardsAsSeen(b.wLandUser);
      Post(EN_NOTIFY_GAME_START);
      return;
    }
    case 303: {
      engine::log("-------------Svr_lzOutCard() ----------");
      game_->m_bGameStatus = STATUS_PLAYING;
      const auto* m = As<net_recv::lz_CServerOutCard>(msg, "net_recv::lz_CServerOutCard");
      if (m == nullptr) return;
      const CMD_LZ_S_OutCard& b = m->body;
      if (b.bCardCount == 0) return;
      if (!ApplyPlay(b.wOutCardUser, b.wCurrentUser, b.bCardData, b.bCardCount)) return;
      std::memset(table.m_bTurnReplaceCard, 0, sizeof(table.m_bTurnReplaceCard));
      std::memcpy(table.m_bTurnReplaceCard, b.bChangeCardData, b.bCardCount);
      table.m_bTurnCardType =
          CGameLogic::Logic()->GetNomalCardType(b.bChangeCardData, b.bCardCount);
      engine::log("type:%d", table.m_bTurnCardType);
      table.m_bTurnPlayType = CPlayRules(/*wildcardGame=*/true, table.m_bLzCard)
                                  .PlayType(b.bCardData, b.bChangeCardData, b.bCardCount);
      Post(EN_NOTIFY_OUT_CARD);
      return;
    }
    case 304: {
      engine::log("-------------Svr_lzPassCard() ----------");
      game_->m_bGameStatus = STATUS_PLAYING;
      const auto* m = As<Fixed<CMD_LZ_S_PassCard, 304>>(msg, "CMD_LZ_S_PassCard");
      if (m == nullptr) return;
      ApplyPass(m->body.wPassUser, m->body.wCurrentUser, m->body.bNewTurn != 0);
      return;
    }
    case 305: {
      engine::log("-------------Svr_GameEnd() ----------");
      game_->m_bGameStatus = STATUS_FREE;
      const auto* m = As<Fixed<CMD_LZ_S_GameEnd, 305>>(msg, "CMD_LZ_S_GameEnd");
      if (m == nullptr) return;
      ApplySettlement(&m->body, sizeof(m->body), /*wildcard=*/true);
      return;
    }
    case 306: {
      // The wildcard bright start names the landlord only: the bottom cards arrive with the
      // game start (302), which adds them to a 17-card hand itself, and the wildcard table
      // does not draw a bright start. So the hand is left alone and nothing is posted.
      const auto* m = As<Fixed<CMD_LZ_S_BrightStart, 306>>(msg, "CMD_LZ_S_BrightStart");
      if (m == nullptr) return;
      table.m_wMultiple = m->body.bLandScore;
      game_->m_bGameStatus = STATUS_BRIGHT;
      table.m_wBankerUser = m->body.wLandUser;
      table.m_wCurrentUser = m->body.wLandUser;
      return;
    }
    case 309: {
      const auto* m = As<Fixed<CMD_LZ_S_UserDouble, 309>>(msg, "CMD_LZ_S_UserDouble");
      if (m == nullptr) return;
      ApplyGrab(m->body.wGrabUser, m->body.wCurrentUser, m->body.bGrab, m->body.bLandScore);
      return;
    }
    default:  // 307 (the open-hand answer) and anything else: nothing to do
      return;
  }
}
