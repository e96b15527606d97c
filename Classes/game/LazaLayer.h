// LazaLayer: the reveal of the wildcard rank at the start of a wildcard hand. A reel of six
// rank faces spins up like a slot machine and stops on the real rank; that face then
// shrinks into the corner of the table, where it stays until the hand's delayed end posts
// EN_NOTIFY_LZ_GAME_END_UI.
//
// Threads: main thread only (a notification listener and scheduler actions).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/CNotification.h"
#include "engine/gfx/Layer.h"
#include "engine/ui/Widget.h"

class LazaLayer : public engine::Layer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "laza_active.json";
  static constexpr int kReelImages = 6;
  static constexpr float kReelDistance = 690.0f;
  static constexpr float kReelSeconds = 3.0f;
  static constexpr float kShrinkSeconds = 0.2f;
  static constexpr float kShrunkScale = 0.35f;
  static constexpr float kShrunkX = 175.0f;
  static constexpr float kShrunkY = 454.0f;

  // `wildcardByte`: the model's wildcard card; its low nibble is the rank. `seed` drives
  // the five decoy ranks (the current time when not given). Null (logged) when the layout
  // cannot be loaded.
  static std::shared_ptr<LazaLayer> create(uint8_t wildcardByte);
  static std::shared_ptr<LazaLayer> create(uint8_t wildcardByte, unsigned seed);
  LazaLayer();
  ~LazaLayer() override;

  // The ranks shown on the reel, top to bottom; the last one is the real rank.
  const std::array<int, kReelImages>& reelRanks() const { return ranks_; }
  // The picture of a wildcard face, or "" for a rank without one (only 1..13 have one).
  static std::string facePath(int rank);

  std::shared_ptr<engine::ui::Widget> root() const { return root_; }

  void Notify(CNotification* notification) override;

 private:
  bool init(uint8_t wildcardByte, unsigned seed);
  void drawRanks(int realRank, unsigned seed);
  void startReel();
  void showLastCard();

  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::ui::Widget> frame_;     // "lazak"
  std::shared_ptr<engine::ui::Widget> window_;    // "panel_lz"
  std::shared_ptr<engine::ui::Widget> reel_;      // "panel_none"
  std::shared_ptr<engine::ui::Widget> lastCard_;  // "lastCard"
  std::array<int, kReelImages> ranks_{};
  int realRank_ = 0;
};
