// Everything the server knows about the hand running at one table. Plain data: the table
// (CLandlordTable) changes it, the restore scenes and the tests read it.
#pragma once

#include <cstdint>

#include "protocol/records/LandlordRecords.h"
#include "table/CallState.h"

struct HandState {
  uint8_t status = STATUS_FREE;

  uint8_t hands[3][20] = {};  // each row sorted highest first, filled from the front
  uint8_t counts[3] = {};
  uint8_t bottom[3] = {};
  bool bottomTaken = false;  // the landlord holds the bottom cards
  uint8_t wildcardCard = 0;  // wildcard game: value nibble = the wildcard rank, colour 0

  uint16_t current = kInvalidChair;      // chair to act next
  uint16_t lastActor = kInvalidChair;    // chair that called, grabbed, played or passed last
  uint16_t landlord = kInvalidChair;     // the landlord, or during grabbing the candidate
  uint16_t firstCaller = kInvalidChair;  // the chair that called first

  uint8_t callStates[3] = {};
  uint8_t callAnswers = 0;  // answers given in the calling round
  uint16_t grabQueue[3] = {kInvalidChair, kInvalidChair, kInvalidChair};
  uint8_t grabQueueLength = 0;
  uint8_t grabQueuePosition = 0;
  bool callerAnsweredGrab = false;  // the first caller had its last word after a grab

  uint32_t multiple = 1;
  bool bright = false;  // the landlord plays with open cards

  // Cards to beat; count 0 when the next player leads. turnCards are sorted highest first;
  // in the wildcard game turnCards are the held cards and turnRead the cards as read.
  uint8_t turnCount = 0;
  uint8_t turnCards[20] = {};
  uint8_t turnRead[20] = {};
  uint8_t turnType = 0;  // CardType (classic) or LzCardType (wildcard)
  uint16_t turnOwner = kInvalidChair;

  uint8_t played[54] = {};  // every card played in this hand, in order
  uint8_t playedCount = 0;
  uint8_t playsMade[3] = {};  // plays (not passes) per chair, for spring detection

  bool trustee[3] = {};
  bool connected[3] = {true, true, true};
};
