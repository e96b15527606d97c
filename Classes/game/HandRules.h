// HandRules: what the classic game answers the hand controller, and the form of its play
// message. The wildcard table derives from it (LzHandRules) and answers with the wildcard
// rules and readings. Every answer reads the table model as it is now; the object keeps no
// state of the hand.
//
// Threads: main thread only (it reads the table model).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "table/CLzPlayDecider.h"
#include "table/TableRules.h"
#include "protocol/records/LandlordRecords.h"

class DDZ_Server;

class HandRules {
 public:
  // The game message sub-commands of the table's game.
  struct GameSubs {
    uint16_t call, play, pass, trustee, show, grab;
  };

  virtual ~HandRules() = default;

  virtual GameSubs subCommands() const { return {1, 2, 3, 4, 6, 7}; }
  virtual bool isBombType(uint8_t type) const;     // doubles the multiple, bomb music
  virtual bool isMissileType(uint8_t type) const;  // the 3 s countdown follows
  virtual TableRules::CardTypeReaction reactionFor(uint8_t type) const;
  virtual std::string cardSoundFor(uint8_t type, uint8_t firstValue, bool male) const;
  // Sorts a hand highest first (the order the classic hint search works in).
  virtual void sortCards(uint8_t* cards, uint8_t count) const;
  // Sorts cards only to show them in a view (the wildcard table puts its wildcards first).
  virtual void sortForView(uint8_t* cards, uint8_t count) const { sortCards(cards, count); }
  // The cards to beat as the hint search sees them; their count.
  virtual uint8_t searchTurnCards(uint8_t out[20]) const;

  // ---- May this selection be played now (the table's play check) --------------------------
  // `hand` is the own hand. Whether `cards` taken from it may be played now (beat the turn
  // cards, or form a type when leading).
  virtual bool isPlayable(const LzCards& hand, const uint8_t* cards, uint8_t count) const;
  // What the play button does with the selection: refuse it, send it with its one
  // reading, or let the player choose among its readings.
  virtual LzPlayDecision decide(const LzCards& hand, const LzCards& held) const;
  // The last check of a reading the player chose (sorted in place as it is sent).
  virtual bool checkReading(LzCards& reading, const LzCards& hand, const LzCards& held) const;
  // Sends the play (to the guide game when `guide` is set).
  virtual void sendPlay(const LzCards& held, const LzCards& reading, DDZ_Server* guide) const;

  // ---- The table model's events of this game --------------------------------------------
  // The last trustee change (chair, on) and the last settlement of the table's game.
  virtual std::pair<uint16_t, bool> trusteeEvent() const;
  virtual const CMD_S_GameEnd& endRecord() const;
};
