// A table-like frame (background, a 20-card hand with cards raised, three played-cards
// views sliding in, a message box over it all) drawn by the offscreen target's own
// drawing and by SDL's: the same bytes in every frame, while things move and after.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../dialogs/DialogTestFixture.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/Sprite.h"
#include "game/UIPoker.h"
#include "dialogs/CMsgBox.h"

namespace {

using TableFramePictureTest = DialogTest;

// Rows are copied one at a time because a surface's pitch may be wider than its pixels, and
// padding bytes must not enter the comparison. A failed read gives an empty vector, which the size
// check in the test then catches.
std::vector<uint8_t> pixelsOf(engine::RenderTarget& target) {
  SDL_Surface* s = target.readPixels();
  std::vector<uint8_t> bytes;
  if (!s) return bytes;
  for (int y = 0; y < s->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    bytes.insert(bytes.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  return bytes;
}

TEST_F(TableFramePictureTest, OwnDrawingGivesSdlsPictureInEveryFrame) {
  auto fast = engine::RenderTarget::createOffscreen(800, 480);
  auto sdl = engine::RenderTarget::createOffscreen(800, 480);
  ASSERT_TRUE(fast && sdl);
  // The two targets differ in this setting alone, so a differing pixel comes from the drawing path
  // and not from the scene.
  sdl->setFastPathsEnabled(false);

  screen->addChild(engine::Sprite::createWithFile("game/gamebg.png"), -1);
  screen->getChildren().front()->setPosition(400, 240);
  auto hand = UIPoker::create("game/card.plist", "game/card.png", "game/card.xml");
  ASSERT_TRUE(hand);
  hand->setAutoCenter(true);
  const uint8_t cards[] = {0x4F, 0x4E, 0x02, 0x12, 0x01, 0x31, 0x0D, 0x2D, 0x1C, 0x0B,
                           0x3A, 0x19, 0x08, 0x28, 0x07, 0x36, 0x05, 0x24, 0x13, 0x03};
  for (uint8_t b : cards) hand->AddPoker(b, PK_FLAG_NORMAL);
  const uint8_t chosen[] = {0x0D, 0x2D};
  hand->setSelectedCard(chosen, 2);
  screen->addChild(hand, 10);

  const std::vector<uint8_t> plays[3] = {
      {0x03, 0x13, 0x23}, {0x05, 0x16, 0x27, 0x38, 0x09}, {0x0B, 0x1B, 0x2B, 0x3B}};
  const uint32_t flags[3] = {PK_FLAG_PLAY_CENTRED, PK_FLAG_PLAY_RIGHTWARD, PK_FLAG_PLAY_LEFTWARD};
  const float scales[3] = {0.5f, 0.5f, 0.35f};
  const engine::Vec2 at[3] = {{0, 120}, {-250, 230}, {250, 230}};
  // One index picks the cards, flag, scale and place of a seat, so the four arrays must stay in
  // step.
  for (int seat = 0; seat < 3; ++seat) {
    auto view = UIPoker::create("game/card.plist", "game/card.png", "game/card.xml");
    ASSERT_TRUE(view);
    view->setScale(scales[seat]);
    view->setPosition(at[seat]);
    screen->addChild(view, 20);
    for (uint8_t card : plays[seat]) view->AddPoker(card, flags[seat] | PK_FLAG_NORMAL);
  }
  ASSERT_TRUE(CMsgBox::ShowMsg("Notice", "Leave the table?", EN_MSG_BOX_OK_CANCEL));

  engine::Director* director = engine::Director::getInstance();
  // At 60 frames a second the slide takes 12 frames, so 20 frames compare about 12 in motion and
  // the rest standing still.
  for (int frame = 0; frame < 20; ++frame) {
    engine::RenderTarget::setCurrent(fast.get());
    director->step(1.0f / 60.0f);  // the played cards slide for 0.2 s
    engine::RenderTarget::setCurrent(sdl.get());
    // A step of zero draws the same moment again. Passing 1/60 here as well would move the cards
    // between the two pictures and make them differ.
    director->step(0);
    const std::vector<uint8_t> ours = pixelsOf(*fast), theirs = pixelsOf(*sdl);
    ASSERT_EQ(ours.size(), size_t(800 * 480 * 4));
    ASSERT_EQ(ours.size(), theirs.size());
    size_t differing = 0;
    // Going by four bytes counts pixels, so a pixel that is off in three channels adds one.
    for (size_t i = 0; i < ours.size(); i += 4)
      differing += std::memcmp(&ours[i], &theirs[i], 4) != 0;
    EXPECT_EQ(differing, 0u) << "frame " << frame;
  }
  engine::RenderTarget::setCurrent(fast.get());
  EXPECT_TRUE(driver.saveScreenshot("table_frame.png"));
  // Both targets are locals that end with this test, so the current target must not go on pointing
  // at one of them.
  engine::RenderTarget::setCurrent(nullptr);
}

}  // namespace
