// IHandStage: what the hand controller tells the table stage to show and play. The stage
// owns the widgets, the card views, the animations and the sounds; the controller owns the
// decisions. Seats are view seats (0 own, 1 next, 2 previous); cards are card bytes.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table/CLzPlayDecider.h"
#include "table/TableRules.h"

class IHandStage {
 public:
  // The buttons of one step of the own turn.
  enum class Buttons { Call, Grab, Start, Play };
  // The buttons the own turn shows now.
  struct TurnButtons {
    bool call = false, grab = false, start = false, play = false;
    bool canPass = false;  // "btn_pass" may be pressed (there are cards to beat)
  };

  virtual ~IHandStage() = default;

  // ---- The own hand ---------------------------------------------------------------------
  virtual bool hasHand() const = 0;
  virtual LzCards selectedCards() const = 0;
  virtual void unselectHand() = 0;
  virtual void selectAllHand() = 0;
  // Raises these cards too (the others stay as they are).
  virtual void raiseCards(const uint8_t* cards, int count) = 0;
  virtual void removeFromHand(const uint8_t* cards, int count) = 0;
  // The hand as the deal animation leaves it.
  virtual void layDealtHand(const uint8_t* cards, int count) = 0;
  // The hand laid again, with `raise` (may be null) raised.
  virtual void relayHand(const uint8_t* cards, int count, const uint8_t* raise, int raised) = 0;
  virtual void enableHandTouch(bool on) = 0;
  virtual void setHandDark(bool dark) = 0;
  // Trustee plays: the hand greys and takes no touch (and no card stays raised); or back.
  virtual void greyHand(bool grey) = 0;
  // Whether cards slide when the hand changes.
  virtual void setHandMoves(bool on) = 0;
  // The player chooses among the readings of the selection (the wildcard table).
  virtual void offerReadings(const std::vector<LzCards>& readings, const LzCards& held) = 0;
  virtual bool isChoosingReading() const = 0;

  // ---- Buttons and tips -----------------------------------------------------------------
  virtual void showTurnButtons(const TurnButtons& shown) = 0;
  virtual void hideButtons(Buttons step) = 0;
  virtual void showPlayButton() = 0;
  virtual void showTrusteeButton(bool on) = 0;
  virtual void showCancelTrustee(bool on) = 0;
  // The call and grab tips of the seats from the model's call states; all hidden outside
  // the bidding.
  virtual void drawCallTips(bool bidding) = 0;
  virtual void hideCallTip(int seat) = 0;
  virtual void showPassTip(int seat, bool on) = 0;
  virtual void showWaitOpenHandTip(bool on) = 0;
  // A picture tip that fades ("imgnobig", "imgnoreasonable"); hideTip hides one at once.
  virtual void showImageTip(const std::string& name) = 0;
  virtual void hideTip(const std::string& name) = 0;

  // ---- The clock ------------------------------------------------------------------------
  virtual void hideClocks() = 0;
  virtual void showOwnClock(int seconds, bool visible) = 0;
  virtual void showSeatClock(int seat, int seconds) = 0;
  virtual void setClockText(int seconds) = 0;
  // The own clock's place: beside the play buttons while playing, else beside the others.
  virtual void placeOwnClock(bool playing) = 0;

  // ---- The table ------------------------------------------------------------------------
  virtual void drawMultiple() = 0;
  virtual void drawCounters() = 0;
  virtual void drawAvatars() = 0;
  virtual void drawBadges() = 0;
  virtual void drawTrusteeOf(int seat, bool on) = 0;
  virtual void showDisconnected(int seat, bool on) = 0;
  virtual void showCardBacks(bool on) = 0;
  virtual void showBottomCards() = 0;
  virtual void showPlayedCards(int seat, uint16_t chair, const uint8_t* cards, int count) = 0;
  virtual void clearPlayed(int seat) = 0;
  // The landlord's open hand: its panel by the landlord's seat, its cards, a refresh.
  virtual void placeOpenHand(int seat) = 0;
  virtual void showOpenHand(int seat, const uint8_t* cards, int count) = 0;
  virtual void refreshOpenHand(const uint8_t* cards, int count) = 0;
  virtual void showOwnOpenHandMark() = 0;
  // A new deal: the table cleared for it. One dealt card (the index counts from 0). The
  // deal animation ends.
  virtual void beginDeal() = 0;
  virtual void showDealtCard(int index, uint8_t card) = 0;
  virtual void endDealAnimation() = 0;
  // Play begins: the bidding's marks go, the bottom cards show.
  virtual void beginPlay() = 0;
  // A returned hand: the played cards, the tips and the bottom cards cleared.
  virtual void clearTableForReturn() = 0;

  // ---- Effects --------------------------------------------------------------------------
  virtual void playEffect(const std::string& key) = 0;
  virtual void playReaction(int seat, const TableRules::CardTypeReaction& reaction) = 0;
  // The voice of a play (`key`), or now and then a "bigger" phrase when it beats; a bomb
  // adds the vibration and its music.
  virtual void playCardSound(const std::string& key, bool male, uint8_t type, bool beat,
                             bool bomb) = 0;
  virtual void playPassVoice(bool male) = 0;
  virtual void resetPassVoice() = 0;
};
