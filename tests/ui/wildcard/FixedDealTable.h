// A wildcard table whose first deal is fixed: once the player has logged on (and before
// it enters the room and sits), the fixture asks ddz-server's test hook to deal `deal`
// at the player's table. Hands are given from the player's own chair in turn order.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "game/LazaScene.h"

namespace table_test {

// Card bytes: colour nibble 0..3 (diamond, club, heart, spade), value 1 (A) .. 13 (K).
namespace card {
constexpr uint8_t D = 0x00, C = 0x10, H = 0x20, S = 0x30;
constexpr uint8_t kSmallJoker = 0x4E, kBigJoker = 0x4F;
}  // namespace card

struct FixedDeal {
  std::vector<uint8_t> own, next, after, bottom;  // `after` empty: the rest of the deck
  int wildcardRank = 5;
  int firstChair = 0;  // from the player's chair: 0 the player, 1 the next, 2 the one after
  bool bombingRobots = false;
  int task = -1;  // the hand's random task by its number in the server's list; -1: drawn

  // The query of the test hook's action, or "" when the cards are not a deck.
  std::string Query(uint32_t userId) const {
    std::vector<uint8_t> rest = after;
    if (rest.empty()) {
      for (int colour = 0; colour < 4; ++colour)
        for (int value = 1; value <= 13; ++value) rest.push_back(uint8_t(colour * 16 + value));
      rest.push_back(card::kSmallJoker);
      rest.push_back(card::kBigJoker);
      auto given = [&](uint8_t c) {
        for (const std::vector<uint8_t>* part : {&own, &next, &bottom})
          if (std::find(part->begin(), part->end(), c) != part->end()) return true;
        return false;
      };
      rest.erase(std::remove_if(rest.begin(), rest.end(), given), rest.end());
    }
    if (own.size() != 17 || next.size() != 17 || rest.size() != 17 || bottom.size() != 3) return "";
    std::string hex;
    const std::vector<uint8_t>* parts[] = {&own, &next, &rest, &bottom};
    for (const std::vector<uint8_t>* part : parts) {
      for (uint8_t c : *part) {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", c);
        hex += pair;
      }
    }
    return "testsetdeal?userID=" + std::to_string(userId) + "&hands=" + hex +
           "&wildcard=" + std::to_string(wildcardRank) + "&first=" + std::to_string(firstChair) +
           (bombingRobots ? "&robots=bombs" : "") +
           (task >= 0 ? "&task=" + std::to_string(task) : "");
  }
};

class FixedDealTable : public TableTest {
 protected:
  uint16_t RoomKind() const override { return CLandlordGame::kKindWildcard; }
  std::shared_ptr<engine::SceneNode> NewTableScene() const override { return LazaScene::scene(); }
  LazaScene* Laza() const { return dynamic_cast<LazaScene*>(Table()); }

  // The deal the next EnterClassicTable() gets.
  void FixFirstDeal(const FixedDeal& deal) {
    deal_ = deal;
    dealWanted_ = true;
  }
  bool DealFixed() const { return dealFixed_; }

  void Notify(CNotification* n) override {
    if (n->id == EN_NOTIFY_CONNECT_ROOM && dealWanted_ && !sceneRun_) {
      dealWanted_ = false;
      const std::string query = deal_.Query(CGamePlayer::getInstance()->CurrentUserID());
      EXPECT_FALSE(query.empty()) << "the fixed deal is not a deck";
      const std::string answer = query.empty() ? "" : AskServer(query);
      dealFixed_ = answer.find("\"ErrorCode\":0") != std::string::npos;
      EXPECT_TRUE(dealFixed_) << "the server did not take the deal: " << answer;
    }
    TableTest::Notify(n);
  }

 private:
  FixedDeal deal_;
  bool dealWanted_ = false;
  bool dealFixed_ = false;
};

}  // namespace table_test
