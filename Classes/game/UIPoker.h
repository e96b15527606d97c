// UIPoker: a scene node that draws a set of cards and lets the player pick cards out of
// it by tapping or sweeping a finger across them. It knows nothing about turns or rules:
// the table scene tells it which cards to show and asks which ones are selected.
//
// Settings come from a card view property list ("interval", "autotouch", "uppoint",
// "actiontype", "speed", "seqspeed"); the cards are drawn from the card atlas.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/Node.h"
#include "engine/gfx/actions/ActionInterval.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/Widget.h"
#include "game/PokerCard.h"
#include "game/PokerLayout.h"
#include "game/tagMyNode.h"

class UIPoker : public engine::Node, public engine::ui::TouchTarget {
 public:
  using Listener = std::function<void(UIPoker* view, engine::ui::TouchEventType type)>;
  using Clock = std::function<uint32_t()>;  // milliseconds

  // Null (logged) when a name is empty or the settings cannot be read.
  static std::shared_ptr<UIPoker> create(const std::string& atlasFile,
                                         const std::string& textureFile,
                                         const std::string& configFile);
  UIPoker();
  ~UIPoker() override;

  // Set by the owner: register for touches on entering the stage; slide when re-laying.
  bool m_autoTouch = false;
  bool m_moveAnimation = false;

  void enableTouch(bool on) { touchEnabled_ = on; }
  bool isTouchEnabled() const { return touchEnabled_; }
  void setWidthNum(int perRow) { perRow_ = perRow; }
  void setAutoCenter(bool on);
  // Called when a touch ended with more cards selected than before it.
  void addTouchEventListener(Listener listener) { listener_ = std::move(listener); }
  // The clock of the double tap beside the cards (tests replace it).
  void setClock(Clock clock) { clock_ = std::move(clock); }

  // ---- Cards ---------------------------------------------------------------------------
  void AddPoker(const tagUIPoker& card);
  void AddPoker(uint8_t cardByte, uint32_t flags);
  void AddPoker(uint8_t color, uint8_t value, uint32_t flags);
  void deletePoker(const tagUIPoker& card);
  void deletePoker(uint8_t color, uint8_t value, uint32_t flags);
  void deletePoker(const uint8_t* cardBytes, int count);
  void deleteSelectedPoker();
  void clear();
  void getAllCard(std::vector<tagPoker>& out) const;
  void getSelectedCard(std::vector<tagPoker>& out) const;
  int getSelectedCardCnt() const;
  size_t getCardCount() const { return cards_.size(); }
  // A copy of the first card with that byte; the default record when none has it.
  tagMyNode getCardByValue(uint8_t cardByte) const;
  const std::vector<tagMyNode>& cards() const { return cards_; }
  void setSelectedCard(const std::vector<tagPoker>& cards);
  void setSelectedCard(const uint8_t* cardBytes, int count);
  void selectAllCard();
  void unSelectAllCard();
  void setAllPokerDark(bool on);
  // Lasts until the next re-lay.
  void setAllPokerColor(const engine::Color3B& color);
  // The box of the first card widened to the last; empty without cards.
  engine::Rect rect() const;
  // The box of card `index`; empty when out of range.
  engine::Rect rect(int index) const;
  int interval() const { return interval_; }
  int raise() const { return raise_; }
  int actionType() const { return actionType_; }
  float speed() const { return speed_; }
  float sequenceDelay() const { return seqDelay_; }
  const engine::ColorLayer* sweepBox() const { return sweepRect_.get(); }
  size_t pendingMoveCount() const { return pending_.size() - nextPending_; }

  // ---- Wildcards -------------------------------------------------------------------------
  void AddLaiZi(const tagPoker& rank);
  void AddLaiZi(uint8_t color, uint8_t value) { AddLaiZi(tagPoker{color, value}); }
  void AddLaiZi(uint8_t cardByte) { AddLaiZi(tagPoker::fromByte(cardByte)); }
  void DelLaiZi(const tagPoker& rank);
  void DelLaiZi(uint8_t color, uint8_t value) { DelLaiZi(tagPoker{color, value}); }
  void DelLaiZi(uint8_t cardByte) { DelLaiZi(tagPoker::fromByte(cardByte)); }
  void ClearLaiZi();
  bool IsLaiZi(const tagPoker& card) const;
  bool IsLaiZi(uint8_t color, uint8_t value) const { return IsLaiZi(tagPoker{color, value}); }
  bool IsLaiZi(uint8_t cardByte) const { return IsLaiZi(tagPoker::fromByte(cardByte)); }
  void refreshLaiZi();
  // Substitute list: bytes of the cards a wildcard stood in for in the last play.
  void AddTmpLzList(uint8_t cardByte) { substitutes_.push_back(cardByte); }
  void DelTmplzCard(uint8_t cardByte);
  void clearTmpLzList() { substitutes_.clear(); }
  // Natural-card list: played cards of a substitute's rank that were real cards.
  void AddTmpEquelList(uint8_t cardByte) { naturals_.push_back(tagPoker::fromByte(cardByte)); }
  void DelTmpEquelCard(const tagPoker& card);
  void clearEquelLzList() { naturals_.clear(); }

  // ---- Stage and touches --------------------------------------------------------------
  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(const engine::ui::Touch& touch) override;
  void onTouchMoved(const engine::ui::Touch& touch) override;
  void onTouchEnded(const engine::ui::Touch& touch) override;

 private:
  bool init(const std::string& atlasFile, const std::string& textureFile,
            const std::string& configFile);
  bool readConfig(const std::string& configFile);
  tagMyNode buildCard(const tagUIPoker& card);
  void removeCardAt(size_t index);
  void layStandard();
  void layPlayed();
  void markSwept();
  void applySweep();
  void startNextPendingMove();
  void dropPendingMoves();
  engine::Vec2 clampToHand(engine::Vec2 p) const;

  std::vector<tagMyNode> cards_;
  std::vector<tagPoker> laiZi_;
  std::vector<uint8_t> substitutes_;
  std::vector<tagPoker> naturals_;
  std::string atlasFile_, textureFile_, configFile_;
  int configuredInterval_ = 0;
  int interval_ = 0;
  int raise_ = 0;
  int actionType_ = 0;
  float speed_ = 0;
  float seqDelay_ = 0;
  bool centred_ = false;
  int perRow_ = 0;
  bool touchEnabled_ = false;
  std::shared_ptr<engine::ColorLayer> sweepRect_;
  bool dragging_ = false;
  engine::Vec2 sweepStart_;
  bool sweepRight_ = true;
  std::optional<uint32_t> lastMissedTap_;
  int selectedBeforeTouch_ = 0;
  Listener listener_;
  Clock clock_;
  struct PendingMove {
    std::shared_ptr<engine::Sprite> card;
    std::shared_ptr<engine::ActionInterval> move;
  };
  std::vector<PendingMove> pending_;
  size_t nextPending_ = 0;
};
