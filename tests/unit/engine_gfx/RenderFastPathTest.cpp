// The offscreen target's own drawing (blended fills and copies, kept scaled copies)
// against SDL's: the same scene drawn both ways gives the same bytes, frame after frame,
// and after every kind of change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/ClippingNode.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/SoftwareBlend.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "tests/unit/engine_gfx/GfxTestFixture.h"

namespace engine {
namespace {

// A picture made pixel by pixel: fn(x, y) gives R, G, B, A.
std::unique_ptr<Texture> makeTexture(int w, int h, const std::function<Color4B(int, int)>& fn) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color4B c = fn(x, y);
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  return Texture::fromSurface(s);
}

// Like a card: rounded transparent corners, a half-transparent rim, a shaded face.
Color4B cardPixel(int x, int y, uint8_t hue) {
  const int w = 104, h = 136;
  const int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
  if (dx + dy < 6) return Color4B{0, 0, 0, 0};
  const uint8_t a = (dx < 2 || dy < 2) ? uint8_t(90 + 40 * (dx + dy)) : 255;
  return Color4B{uint8_t(hue + x), uint8_t(255 - y), uint8_t((x * y) & 255), a};
}

struct Frame {
  std::vector<uint8_t> bytes;
  int w = 0, h = 0;
  uint32_t at(int x, int y) const {
    const uint8_t* p = &bytes[size_t(y * w + x) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  }
};

class RenderFastPathTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    fast_ = RenderTarget::createOffscreen(800, 480);
    sdl_ = RenderTarget::createOffscreen(800, 480);
    ASSERT_TRUE(fast_ && sdl_);
    sdl_->setFastPathsEnabled(false);
    backdrop_ = makeTexture(800, 480, [](int x, int y) {
      return Color4B{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255};
    });
    card_ = makeTexture(104, 136, [](int x, int y) { return cardPixel(x, y, 0); });
    otherCard_ = makeTexture(104, 136, [](int x, int y) { return cardPixel(x, y, 120); });
    scene_ = SceneNode::create();
    Director::getInstance()->runWithScene(scene_);
  }
  void TearDown() override {
    scene_.reset();
    GfxTest::TearDown();  // drops the scene before the textures go
  }

  std::shared_ptr<Sprite> cardAt(float x, float y, float scale, Texture* texture = nullptr) {
    auto sprite = Sprite::create();
    sprite->setTexture(texture ? texture : card_.get());
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    return sprite;
  }

  static Frame draw(RenderTarget& target) {
    RenderTarget::setCurrent(&target);
    Director::getInstance()->step(0);
    RenderTarget::setCurrent(nullptr);
    SDL_Surface* s = target.readPixels();
    Frame f;
    f.w = s->w, f.h = s->h;
    for (int y = 0; y < s->h; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      f.bytes.insert(f.bytes.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return f;
  }

  // Draws the scene both ways; the frames must be byte for byte the same.
  Frame drawBothAndCompare(const std::string& what) {
    const Frame fast = draw(*fast_);
    const Frame sdl = draw(*sdl_);
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < fast.h; ++y) {
      for (int x = 0; x < fast.w; ++x) {
        if (fast.at(x, y) == sdl.at(x, y)) continue;
        if (differing++ == 0) firstX = x, firstY = y;
      }
    }
    EXPECT_EQ(differing, 0) << what << ": first at pixel (" << firstX << ", " << firstY << ") "
                            << std::hex << (firstX < 0 ? 0 : fast.at(firstX, firstY))
                            << " instead of " << (firstX < 0 ? 0 : sdl.at(firstX, firstY));
    return fast;
  }

  std::unique_ptr<RenderTarget> fast_, sdl_;
  std::unique_ptr<Texture> backdrop_, card_, otherCard_;
  std::shared_ptr<SceneNode> scene_;
};

TEST_F(RenderFastPathTest, OurBlendsGiveSdlsBytes) {
  // Off, every offscreen frame would silently be drawn the slow way.
  EXPECT_TRUE(SoftwareBlend::agreesWithSdl());
}

TEST_F(RenderFastPathTest, EveryKindOfDrawingLooksTheSameAsThroughSdl) {
  auto backdrop = Sprite::create();
  backdrop->setTexture(backdrop_.get());
  backdrop->setAnchorPoint(Vec2(0, 0));
  scene_->addChild(backdrop, -10);

  scene_->addChild(cardAt(20, 300, 1));      // as it is
  scene_->addChild(cardAt(100.5f, 300, 1));  // between pixels
  scene_->addChild(cardAt(200, 300, 0.5f));  // played-cards sizes
  scene_->addChild(cardAt(260, 300, 0.35f));
  scene_->addChild(cardAt(300, 300, 1.3f));  // larger
  auto tinted = cardAt(450, 300, 0.5f);
  tinted->setColor(Color3B{128, 128, 128});
  scene_->addChild(tinted);
  auto faded = cardAt(520, 300, 0.5f);
  faded->setOpacity(100);
  scene_->addChild(faded);
  auto tintedWhole = cardAt(580, 300, 1);
  tintedWhole->setColor(Color3B{255, 200, 40});
  scene_->addChild(tintedWhole);
  scene_->addChild(cardAt(760, 20, 0.5f));  // partly outside the target
  scene_->addChild(cardAt(-30, -40, 1));
  auto turned = cardAt(100, 40, 0.5f);
  turned->setRotation(15);
  scene_->addChild(turned);
  auto mirrored = cardAt(200, 40, 0.5f);
  mirrored->setFlippedX(true);
  scene_->addChild(mirrored);

  // Fills: the dimmed screen under a dialog, one between pixels, one thinner than a pixel.
  scene_->addChild(ColorLayer::create(Color4B{0, 0, 0, 200}), -5);
  auto odd = ColorLayer::create(Color4B{250, 20, 90, 77}, 33.3f, 20.7f);
  odd->setPosition(10.6f, 200.2f);
  scene_->addChild(odd, 6);
  auto thin = ColorLayer::create(Color4B{20, 250, 90, 130}, 0.4f, 50);
  thin->setPosition(60.2f, 200);
  scene_->addChild(thin, 6);

  // Through the clip box x 400..550, y 60..160: cards cut at each edge, one whole inside,
  // a large one cut on three sides, and a fill.
  auto stencil = Node::create();
  stencil->setContentSize(Size{150, 100});
  stencil->setPosition(400, 60);
  auto clip = ClippingNode::create(stencil);
  for (const Vec2& at :
       {Vec2(380, 70), Vec2(520, 70), Vec2(450, 120), Vec2(470, 40), Vec2(420, 75)}) {
    clip->addChild(cardAt(at.x, at.y, 0.5f));
  }
  clip->addChild(cardAt(470, 90, 1));
  auto clippedFill = ColorLayer::create(Color4B{255, 255, 255, 60}, 300, 40);
  clippedFill->setPosition(350, 70);
  clip->addChild(clippedFill);
  scene_->addChild(clip, 7);

  auto label = Label::create("叫地主 123", "Arial", 24);
  label->setPosition(400, 440);
  scene_->addChild(label, 8);
  auto smallLabel = Label::create("叫地主 123", "Arial", 24);
  smallLabel->setPosition(600, 440);
  smallLabel->setScale(0.6f);
  scene_->addChild(smallLabel, 8);

  // Frame 1 scales the way SDL does; later frames draw the kept scaled copies.
  for (int frame = 1; frame <= 3; ++frame) drawBothAndCompare("frame " + std::to_string(frame));
}

TEST_F(RenderFastPathTest, KeptScaledCopiesFollowEveryChange) {
  auto played = cardAt(300, 200, 0.5f);
  scene_->addChild(played);
  // A pixel (y down) near the card's bottom-left corner, inside it at every size below.
  const int px = 305, py = 275;
  drawBothAndCompare("first frame");
  uint32_t before = drawBothAndCompare("kept copy in use").at(px, py);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"tint",
       [&] {
         played->setColor(Color3B{100, 160, 255});
       }},
      {"faded", [&] { played->setOpacity(90); }},
      {"back to plain",
       [&] {
         played->setColor(Color3B::white());
         played->setOpacity(255);
       }},
      {"another picture", [&] { played->setTexture(otherCard_.get()); }},
      {"a part of the picture",
       [&] {
         SpriteFrame part = played->getFrame();
         part.rect = Rect(10, 10, 52, 68);
         part.originalSize = part.rect.size;
         played->setFrame(part);
       }},
      {"new pixels in the same texture",
       [&] {
         otherCard_->replacePixels(
             SDL_ConvertSurfaceFormat(card_->getSurface(), SDL_PIXELFORMAT_RGBA32, 0));
       }},
      {"smaller", [&] { played->setScale(0.35f); }},
      {"a child on top",
       [&] {
         auto child = cardAt(0, 0, 0.5f, backdrop_.get());
         child->setPosition(10, 10);
         played->addChild(child);
       }},
  };
  for (const Change& change : changes) {
    change.apply();
    drawBothAndCompare(std::string(change.what) + ", first frame");
    const uint32_t after = drawBothAndCompare(std::string(change.what) + ", kept").at(px, py);
    EXPECT_NE(after, before) << change.what << " does not show";
    before = after;
  }
}

}  // namespace
}  // namespace engine
