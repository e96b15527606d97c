// LzTableStage: the wildcard table's stage. Its own layout and bottom-cards view, the chips
// button right of the wildcard card in the top bar, played cards drawn as they were read
// (a card a wildcard stood in for shows the wildcard face), and the wildcard mark.
//
// Threads: main thread only.
#pragma once

#include "game/LzHandRules.h"
#include "game/TableStage.h"

class LzTableStage : public TableStage {
 public:
  LzTableStage(engine::Layer& layer, bool guideMode, const LzHandRules& rules);

  std::string layoutFile() const override { return "gamelz.json"; }
  std::string bottomCardsConfig() const override { return "game/lz_card_bottom.xml"; }
  float chipsButtonMinX() const override;
  void showPlayedCards(int seat, uint16_t chair, const uint8_t* cards, int count) override;

  // The wildcard rank shown with the wildcard face in a view that is about to be filled.
  void markWildcard(UIPoker* view) const;
  // The wildcard card of the top bar, with this deal's rank.
  void showWildcardMark(bool on);

 private:
  const LzHandRules& rules_;
};
