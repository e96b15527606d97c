// Card identity and flags of the hand view. A card byte (high nibble the colour, low
// nibble the rank 1..15) maps to a colour 0..4 and a value index: A..K are 0..12 in the
// colours 0..3, the small joker is colour 4 index 13, the big joker colour 4 index 14.
//
// Threads: plain values, any thread.
#pragma once

#include <cstdint>

enum : uint32_t {
  PK_FLAG_NORMAL = 0x001,
  PK_FLAG_SELECTED = 0x004,
  PK_FLAG_LAIZI = 0x008,
  PK_FLAG_SWEPT = 0x010,
  PK_FLAG_LANDLORD = 0x020,
  PK_FLAG_DARK = 0x040,
  PK_FLAG_PLAY_RIGHTWARD = 0x080,
  PK_FLAG_PLAY_LEFTWARD = 0x100,
  PK_FLAG_PLAY_CENTRED = 0x200,
};

constexpr uint32_t PK_FLAG_PLAY_ANY =
    PK_FLAG_PLAY_RIGHTWARD | PK_FLAG_PLAY_LEFTWARD | PK_FLAG_PLAY_CENTRED;

struct tagPoker {
  uint8_t color = 0;
  uint8_t value = 0;  // value index

  static tagPoker fromByte(uint8_t card) {
    return tagPoker{static_cast<uint8_t>(card >> 4), static_cast<uint8_t>((card & 0x0F) - 1)};
  }
  uint8_t toByte() const { return static_cast<uint8_t>(color * 16 + value + 1); }
  bool sameCard(const tagPoker& o) const { return color == o.color && value == o.value; }
  // A..K in the four suits, or one of the two jokers.
  bool isValid() const {
    if (color <= 3) return value <= 12;
    return color == 4 && (value == 13 || value == 14);
  }
};

struct tagUIPoker {
  uint8_t color = 0;
  uint8_t value = 0;
  uint32_t flags = PK_FLAG_NORMAL;
};
