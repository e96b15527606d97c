// One card shown by the hand view: its identity, its flags and its sprites. The
// background is positioned and hit-tested; every other sprite is its child. The
// background does not pass its colour down, so a tint reaches exactly the six slots.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/Sprite.h"
#include "game/PokerCard.h"

struct tagMyNode {
  uint8_t color = 15;
  uint8_t value = 15;
  uint32_t flags = PK_FLAG_NORMAL;
  std::shared_ptr<engine::Sprite> background;
  std::shared_ptr<engine::Sprite> rank;       // rank glyph, joker word or wildcard face
  std::shared_ptr<engine::Sprite> smallSuit;  // small suit or joker picture
  std::shared_ptr<engine::Sprite> spare;      // always empty
  std::shared_ptr<engine::Sprite> bigSuit;
  std::shared_ptr<engine::Sprite> laiziMark;

  tagPoker poker() const { return tagPoker{color, value}; }
  bool has(uint32_t flag) const { return (flags & flag) != 0; }

  void setColor(const engine::Color3B& c) const {
    for (const auto* slot : {&background, &rank, &smallSuit, &spare, &bigSuit, &laiziMark})
      if (*slot) (*slot)->setColor(c);
  }
};
