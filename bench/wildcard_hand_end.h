// The wildcard table at the end of a hand, built for the frame benchmark without a server:
// the client core wired in this process (Resources/, a writable folder under the build
// folder, every address on loopback port 1 so nothing leaves the machine), three players
// seated, and the table model set as the game-message handlers set it, with the
// notifications they post posted by hand. The scene is the real LazaScene.
//
// The hand: the own player is the landlord and goes out with a plane of 6-6-6, 7-7-7 and
// 8-8 plus the wildcard five read as the third eight; the server's settlement follows in
// the same batch. So the frame holds the plane animation, the result animation (the win),
// the cards both opponents still held, the own last play, the top bar and the wildcard
// card.
//
// Threads: the benchmark's main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/RenderTarget.h"

class LazaScene;

namespace bench {

class WildcardHandEnd {
 public:
  // Wires the client and an offscreen render target of the design size; `error` says
  // what failed.
  bool Start(std::string& error);
  // Undoes Start (every manager back to its first state).
  void Stop();

  // A fresh table whose hand has just ended (the play and the settlement have arrived,
  // no frame drawn since).
  void Replay();
  // While both animations and the plane's banner run: the frames this benchmark is about.
  bool Busy() const;
  // What the frame lacks of the busiest end of a hand ("" when it holds it all).
  std::string Missing() const;
  LazaScene* Table() const;

  // One director step of a 60 Hz frame (update and draw).
  static void Frame();
  bool SavePng(const std::string& path) const;

 private:
  std::unique_ptr<engine::RenderTarget> target_;
};

}  // namespace bench
