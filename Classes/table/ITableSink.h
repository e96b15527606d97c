// Where a table puts what it produces: the wire bodies for each chair (the room forwards them
// to that chair's connection, or drops them for a robot or an absent player) and the result of
// each settled hand.
//
// Threads: called synchronously from inside the table's own calls, on the caller's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "table/HandResult.h"

class ITableSink {
 public:
  virtual ~ITableSink() = default;

  // One message for one chair: main and sub command and the exact body bytes.
  virtual void SendToChair(uint16_t chair, uint16_t mainCmd, uint16_t subCmd,
                           const std::vector<uint8_t>& body) = 0;

  // A play was accepted, before it goes out: its type (CardType, or LzCardType in the
  // wildcard game) and its cards as read (the wildcard game's reading, else as held).
  virtual void OnPlayMade(uint16_t chair, uint8_t type, const uint8_t* cards, uint8_t count) {
    (void)chair, (void)type, (void)cards, (void)count;
  }

  // A hand was settled; the settlement message has already gone to every chair.
  virtual void OnHandEnd(const HandResult& result) { (void)result; }

  // A line for the server's log (the table itself logs nothing): a fixed deal, a deal
  // again, a time-out, a robot play the rules refused.
  virtual void OnTableNote(const char* note) { (void)note; }
};
