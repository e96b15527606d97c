// TableChat: the table's chat panel ("btnchat" opens "img_chat_bg": emotions, quick
// phrases, the horn tab and the typed text) and the chat display (each seat's bubble
// "img_tk%d" shows a text, a quick phrase with its voice or an emotion's animation).
//
// A typed text is masked for sensitive words first and must then hold 1..128 bytes; the
// server relays it to the table (main 23, sub 200). Emotions (100..111) and quick phrases
// (0..) go out as 23/201 with the own chair; every seat, the own one included, shows what
// the server relays back.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/net/CNetMsg.h"
#include "engine/gfx/Node.h"

class TableStage;

class TableChat {
 public:
  // Identifiers of the emotion table; below kFirstEmotion a quick phrase.
  static constexpr int kFirstEmotion = 100;
  static constexpr int kEmotionCount = 12;
  static const char* EmotionName(int id);  // nullptr outside 100..111

  enum Mode { kEmotions = 1, kPhrases = 2, kHorn = 3 };

  struct Hooks {
    std::function<bool()> handRunning;         // the hand view's touch is the chat's then
    std::function<uint16_t()> ownChair;        // 0xFFFF unknown
    std::function<uint16_t(uint16_t)> seatOf;  // chair -> view seat (0xFFFF none)
  };

  TableChat(TableStage& stage, bool guideMode, Hooks hooks);

  // Wires the panel's widgets once the layout is built.
  void wire(bool matchRoom);
  // Main 23 messages of the network path; others are ignored.
  void onNetMessage(const CNetMsg* msg);

  void open();
  void close();
  bool isOpen() const;
  int mode() const { return mode_; }
  void selectMode(int mode);
  // The "send" button: the text of "chatInput" by the current mode.
  void send();
  // An emotion (100..111) or a quick phrase (0..) pressed.
  void sendFun(int id);

  // The bubbles of what the server relayed.
  void showText(uint16_t chair, const std::string& utf8);
  void showFun(uint16_t chair, int id);

 private:
  void popBubble(engine::Node* bubble);
  std::string phraseText(int index) const;

  TableStage& stage_;
  const bool guideMode_;
  Hooks hooks_;
  bool matchRoom_ = false;
  int mode_ = kEmotions;
};
