/*
 * Shows the wildcard being drawn: a reel of random ranks spins, then gives way to one card with
 * the real rank, which shrinks and moves aside. Creation loads the layout, fills the reel and
 * starts the spin, whose closing callback reveals the card. The rank taken from the card byte is
 * kept in realRank_, so reel and card agree. A game-end message later hides the card.
 */
#include "game/LazaLayer.h"

#include <ctime>
#include <random>

#include "base/CMessageCenter.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/EaseAction.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/gfx/actions/Spawn.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/WidgetLookup.h"

using engine::ui::findWidget;
using engine::ui::findWidgetAs;
using engine::ui::ImageView;

namespace {

// Loads a rank face into an image. A rank without a picture (a card byte whose value
// nibble is 0, 14 or 15) hides the image rather than leave the layout's face showing.
void showFace(ImageView* image, int rank) {
  // Callers pass lookup results unchecked, so a widget missing from the layout ends here
  // harmlessly.
  if (image == nullptr) return;
  const std::string path = LazaLayer::facePath(rank);
  if (path.empty()) {
    engine::log("LazaLayer: rank %d has no wildcard face", rank);
    image->setVisible(false);
    return;
  }
  image->loadTexture(path);
  image->setVisible(true);
}

}  // namespace

std::shared_ptr<LazaLayer> LazaLayer::create(uint8_t wildcardByte) {
  // The time in whole seconds is the seed, so two layers created within the same second draw the
  // same filler ranks.
  return create(wildcardByte, static_cast<unsigned>(std::time(nullptr)));
}

std::shared_ptr<LazaLayer> LazaLayer::create(uint8_t wildcardByte, unsigned seed) {
  auto layer = std::make_shared<LazaLayer>();
  if (!layer->init(wildcardByte, seed)) return nullptr;
  return layer;
}

LazaLayer::LazaLayer() {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LZ_GAME_END_UI, this);
}

LazaLayer::~LazaLayer() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_LZ_GAME_END_UI, this);
}

std::string LazaLayer::facePath(int rank) {
  if (rank < 1 || rank > 13) return "";
  return "game/card/h" + std::to_string(rank) + ".png";
}

bool LazaLayer::init(uint8_t wildcardByte, unsigned seed) {
  std::string error;
  root_ = engine::ui::LayoutLoader::loadFile(kLayoutFile, &error);
  if (!root_) {
    engine::log("LazaLayer: cannot load %s: %s", kLayoutFile, error.c_str());
    return false;
  }
  addChild(root_);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Size size = root_->getContentSize();
  // Half of the leftover space goes on each side: a layout 400 wide in a window 1280 wide gets x =
  // 440.
  root_->setPosition((win.width - size.width) * 0.5f, (win.height - size.height) * 0.5f);

  frame_ = findWidget(root_.get(), "lazak");
  window_ = findWidget(root_.get(), "panel_lz");
  reel_ = window_ ? findWidget(window_.get(), "panel_none") : nullptr;
  lastCard_ = findWidget(root_.get(), "lastCard");
  // These three are used later without null checks, so init fails if one is absent. The frame is
  // optional and is tested before use.
  if (!window_ || !reel_ || !lastCard_) {
    engine::log("LazaLayer: %s lacks \"panel_lz\", \"panel_none\" or \"lastCard\"", kLayoutFile);
    return false;
  }
  lastCard_->setVisible(false);

  // The low four bits hold the rank: 0x2B gives 11, which loads h11.png.
  realRank_ = wildcardByte & 0x0F;
  drawRanks(realRank_, seed);
  for (int i = 0; i < kReelImages; ++i) {
    auto image = findWidgetAs<ImageView>(window_.get(), "lzValue" + std::to_string(i + 1));
    if (!image) {
      engine::log("LazaLayer: %s lacks reel image \"lzValue%d\"", kLayoutFile, i + 1);
      // A missing reel image costs only its own slot; the spin still runs.
      continue;
    }
    showFace(image.get(), ranks_[i]);
  }
  startReel();
  return true;
}

void LazaLayer::drawRanks(int realRank, unsigned seed) {
  std::minstd_rand random(seed);
  // The remainder 0 to 12 is shifted to 1 to 13, so each filler rank has a picture. Repeats are
  // possible.
  for (int& rank : ranks_) rank = static_cast<int>(random() % 13) + 1;
  // Overwrites the last random draw, so the final slot matches the card revealed afterwards.
  ranks_[kReelImages - 1] = realRank;
}

void LazaLayer::startReel() {
  auto spin = engine::EaseAction::create(engine::Easing::ExponentialOut,
                                         engine::MoveBy::create(kReelSeconds, {0, kReelDistance}));
  reel_->runAction(
      engine::Sequence::create({spin, engine::CallFunc::create([this] { showLastCard(); })}));
}

void LazaLayer::showLastCard() {
  // The reel has an "lzValue1" too, so the search starts at lastCard_ rather than at the root.
  showFace(findWidgetAs<ImageView>(lastCard_.get(), "lzValue1").get(), realRank_);
  lastCard_->setVisible(true);
  if (frame_) frame_->setVisible(false);
  window_->setVisible(false);
  lastCard_->runAction(
      engine::Spawn::create({engine::ScaleTo::create(kShrinkSeconds, kShrunkScale),
                             engine::MoveTo::create(kShrinkSeconds, {kShrunkX, kShrunkY})}));
}

void LazaLayer::Notify(CNotification* notification) {
  if (notification->id != EN_NOTIFY_LZ_GAME_END_UI) return;
  lastCard_->stopAllActions();
  lastCard_->setVisible(false);
}
