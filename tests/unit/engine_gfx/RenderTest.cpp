// Offscreen rendering: a scene of sprites (file, atlas frames, a frame stored turned,
// mirrored, tinted, half transparent), a colour layer, clipping both ways, a text label
// and a digit label, saved as PNG, read back and checked at known spots. Also the
// stretch of the design size onto a target of another shape, and the letterbox that
// keeps its aspect between bars.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/gfx/ClippingNode.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/DigitLabel.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/Sprite.h"
#include "tests/unit/engine_gfx/GfxTestFixture.h"

namespace engine {
namespace {

// Channels stand in the byte order of an RGBA32 surface, red first in memory, which is how pixelAt
// and pixelOf fill them.
struct Rgba {
  int r, g, b, a;
};

// The pixel under a design point (y up) of a surface covering the design size.
Rgba pixelAt(SDL_Surface* s, float designX, float designY) {
  // Design coordinates are stretched over the whole surface, so any target size works: on a 400 x
  // 960 target the point (108, 108) becomes pixel (54, 744). Nothing is clamped, and designY must
  // be above 0, since 0 gives row h, one past the last.
  const int x = int(designX * s->w / 800.0f);
  const int y = int((480.0f - designY) * s->h / 480.0f);
  // Rows are stepped by pitch, which is in bytes and may be larger than w * 4. The factor 4 ties
  // this to surfaces with 32 bits a pixel.
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 8) {
  // Each colour channel is compared on its own and alpha is left out, so the alpha given in an
  // expected colour has no effect on the result.
  if (std::abs(actual.r - expected.r) <= tolerance &&
      std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") expected ("
         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

const Rgba kBackground{0, 0, 64, 255};
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
const Rgba kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255};

// With the default anchor, x and y are the sprite's lower left corner and the scaled picture
// extends right and up from there. A caller that wants the point in the middle passes an anchor of
// (0.5, 0.5).
std::shared_ptr<Sprite> place(std::shared_ptr<Sprite> sprite, float x, float y, float scale,
                              const Vec2& anchor = Vec2(0, 0)) {
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(x, y);
  sprite->setScale(scale);
  return sprite;
}

class RenderTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on to ask for
    // frame names when the atlas did not load.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->loadAtlas("atlas.plist"));
  }
  // Draws one frame of `scene` into `target` through the director.
  void renderFrame(RenderTarget& target, const std::shared_ptr<SceneNode>& scene) {
    // The target is made current before the step that draws. It is cleared again afterwards
    // because the target belongs to the calling test and is destroyed with it, while the current
    // pointer would outlive it.
    RenderTarget::setCurrent(&target);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->step(0);
    RenderTarget::setCurrent(nullptr);
  }
};

// All the nodes share one frame and are checked at single points, so a node added here must keep
// clear of the points sampled below and of the strip to the right of the "88" label.
TEST_F(RenderTest, SceneSavedAsPngShowsEveryKindOfNodeAtItsPlace) {
  auto target = RenderTarget::createOffscreen(800, 480);
  ASSERT_NE(target, nullptr);
  auto scene = SceneNode::create();
  scene->addChild(ColorLayer::create(Color4B{0, 0, 64, 255}), -10);

  // Tinting multiplies the channels, so a white picture takes on exactly the tint: 255, 0, 0 comes
  // out as pure red.
  auto tinted = place(Sprite::createWithFile("white.png"), 50, 50, 4);
  tinted->setColor(Color3B{255, 0, 0});
  scene->addChild(tinted);
  scene->addChild(place(Sprite::createWithFrameName("red.png"), 150, 100, 1, Vec2(0.5f, 0.5f)));
  scene->addChild(place(Sprite::createWithFrameName("blue.png"), 200, 100, 1, Vec2(0.5f, 0.5f)));
  scene->addChild(place(Sprite::createWithFrameName("turned.png"), 300, 100, 4));
  auto mirrored = place(Sprite::createWithFrameName("turned.png"), 400, 100, 4);
  mirrored->setFlippedX(true);
  scene->addChild(mirrored);
  auto negative = place(Sprite::createWithFrameName("turned.png"), 500, 200, 4);
  // This replaces only the x scale that place() set, and the height stays at 4. The anchor on the
  // left edge is the mirror axis, so the picture runs left from x = 500.
  negative->setScaleX(-4);  // mirrored by the transform: covers x 436..500
  scene->addChild(negative);
  auto ghost = place(Sprite::createWithFile("white.png"), 50, 200, 4);
  ghost->setOpacity(128);
  scene->addChild(ghost);
  auto hidden = place(Sprite::createWithFile("white.png"), 50, 400, 4);
  hidden->setVisible(false);
  scene->addChild(hidden);

  // Clipping: a 20 x 20 window onto a white square, and the same inverted.
  for (int i = 0; i < 2; ++i) {
    // The window covers x..x+20 by 100..120 and the square x-20..x+40 by 80..140. For i = 0, (510,
    // 110) lies in both and (485, 85) in the square alone; for i = 1 the same two spots are at
    // (610, 110) and (585, 85), with the colours the other way round.
    const float x = 500.0f + 100.0f * i;
    auto stencil = Node::create();
    stencil->setContentSize(Size{20, 20});
    stencil->setPosition(x, 100);
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(i == 1);
    auto square = ColorLayer::create(Color4B{255, 255, 255, 255}, 60, 60);
    square->setPosition(x - 20, 80);
    clip->addChild(square);
    scene->addChild(clip);
  }

  auto label = Label::create("88", "Arial", 40);
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(100, 300);
  label->setColor(Color3B{0, 255, 0});
  scene->addChild(label);
  auto chinese = Label::create("叫地主", "Verdana-Bold", 30);
  chinese->setAnchorPoint(Vec2(0, 0));
  chinese->setPosition(300, 300);
  scene->addChild(chinese);
  // Each character takes a 10-wide cell, counted from '0' as the first one. At scale 2 a digit is
  // 20 points wide, so the four start at 600, 620, 640 and 660, and the checks below look at their
  // middles.
  auto digits = DigitLabel::create("0120", "digits.png", 10, 10, '0');
  digits->setAnchorPoint(Vec2(0, 0));
  digits->setPosition(600, 300);
  digits->setScale(2);
  scene->addChild(digits);

  renderFrame(*target, scene);
  const std::string path = ::testing::TempDir() + "gfx_render_test.png";
  ASSERT_TRUE(target->saveScreenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // IMG_Load chooses the surface format from the file, while pixelAt reads four bytes with red
  // first, so the picture is converted before any pixel is looked at.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->w, 800);
  ASSERT_EQ(shot->h, 480);

  EXPECT_TRUE(near(pixelAt(shot, 10, 10), kBackground)) << "colour layer";
  EXPECT_TRUE(near(pixelAt(shot, 66, 66), kRed)) << "white picture tinted red";
  EXPECT_TRUE(near(pixelAt(shot, 90, 66), kBackground)) << "beyond the scaled sprite";
  EXPECT_TRUE(near(pixelAt(shot, 150, 100), kRed)) << "atlas frame";
  EXPECT_TRUE(near(pixelAt(shot, 200, 100), kBlue)) << "neighbouring frame, no bleed";
  // The frame is 16 wide upright, so 64 at scale 4: it covers 300..364 and changes colour at 332.
  // Every pair of samples lies 10 points in from either end, also for the mirrored one (400..464)
  // and the negative one (436..500).
  EXPECT_TRUE(near(pixelAt(shot, 310, 116), kYellow)) << "turned frame, left half";
  EXPECT_TRUE(near(pixelAt(shot, 354, 116), kGreen)) << "turned frame, right half";
  EXPECT_TRUE(near(pixelAt(shot, 410, 116), kGreen)) << "mirrored: sides swapped";
  EXPECT_TRUE(near(pixelAt(shot, 454, 116), kYellow));
  EXPECT_TRUE(near(pixelAt(shot, 446, 216), kGreen)) << "negative scale mirrors";
  EXPECT_TRUE(near(pixelAt(shot, 490, 216), kYellow));
  // White at opacity 128 over the background: red and green are 255 * 128 / 255 = 128, and blue is
  // 128 + 64 * 127 / 255, about 160.
  EXPECT_TRUE(near(pixelAt(shot, 66, 216), Rgba{128, 128, 160, 255})) << "half transparent";
  EXPECT_TRUE(near(pixelAt(shot, 66, 416), kBackground)) << "hidden";
  EXPECT_TRUE(near(pixelAt(shot, 510, 110), kWhite)) << "inside the clip";
  EXPECT_TRUE(near(pixelAt(shot, 485, 85), kBackground)) << "outside the clip";
  EXPECT_TRUE(near(pixelAt(shot, 610, 110), kBackground)) << "inverted: the hole";
  EXPECT_TRUE(near(pixelAt(shot, 585, 85), kWhite)) << "inverted: around the hole";
  EXPECT_TRUE(near(pixelAt(shot, 610, 310), kRed)) << "digit 0";
  EXPECT_TRUE(near(pixelAt(shot, 630, 310), kGreen)) << "digit 1";
  EXPECT_TRUE(near(pixelAt(shot, 650, 310), kBlue)) << "digit 2";
  EXPECT_TRUE(near(pixelAt(shot, 670, 310), kRed)) << "digit 0 again";
  // The content size is measured before scaling: 4 digits of 10, although 80 points are covered on
  // screen.
  EXPECT_EQ(digits->getContentSize().width, 40);

  // Text: green ink inside the label's box only, Chinese ink inside its own.
  auto inkIn = [&](const Rect& box, auto isInk) {
    int count = 0;
    // Starting half a point in and moving by 1 looks at each pixel of the box once, at its centre,
    // because this shot has one pixel for each design point.
    for (float y = box.getMinY() + 0.5f; y < box.getMaxY(); y += 1) {
      for (float x = box.getMinX() + 0.5f; x < box.getMaxX(); x += 1) {
        if (isInk(pixelAt(shot, x, y))) ++count;
      }
    }
    return count;
  };
  // The thresholds count solid strokes and pass over faint smoothed edges. The background (0, 0,
  // 64) fails both tests, and the red limit keeps white text from counting as green.
  auto green = [](const Rgba& p) { return p.g > 150 && p.r < 80; };
  auto light = [](const Rgba& p) { return p.r > 150 && p.g > 150; };
  const Rect box = label->getBoundingBox();
  EXPECT_GT(box.size.width, 30);
  EXPECT_GT(inkIn(box, green), 50);
  // The strip begins 2 points past the box and is 40 wide, so text drawn wider than the label's
  // measured size would show up here.
  EXPECT_EQ(inkIn(Rect(box.getMaxX() + 2, box.getMinY(), 40, box.size.height), green), 0);
  EXPECT_GT(inkIn(chinese->getBoundingBox(), light), 50);
  SDL_FreeSurface(shot);
  std::remove(path.c_str());
}

TEST_F(RenderTest, TheFontFoundCoversChineseAndLabelsMeasureTheirText) {
  // The font returned need not be the one named; what counts is that it has the glyphs the labels
  // need.
  TTF_Font* font = FontCache::getInstance()->getFont("Arial", 20);
  ASSERT_NE(font, nullptr) << "a CJK font through fontconfig";
  EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x53EB));  // 叫
  EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xFF05));  // full-width percent sign

  auto shortText = Label::create("1", "Arial", 20);
  auto longText = Label::create("111111", "Arial", 20);
  // Six equal digits should be about six times as wide as one. Asking only for more than three
  // times leaves room for rounding and side margins.
  EXPECT_GT(longText->getContentSize().width, 3 * shortText->getContentSize().width);
  auto empty = Label::create("", "Arial", 20);
  EXPECT_EQ(empty->getContentSize().width, 0);

  // A box: the content is the box; wrapped text gets taller, not wider.
  auto boxed = Label::create("一二三四五六七八九十一二三四五六七八九十", "Arial", 20, Size{120, 84},
                             TextHAlignment::Center, TextVAlignment::Center);
  EXPECT_EQ(boxed->getContentSize().width, 120);
  EXPECT_EQ(boxed->getContentSize().height, 84);
  // getContentSize reports the box, getTextSize the wrapped text inside it. Twenty full-width
  // characters of size 20 cannot fit in one 120-wide row, so the height must exceed that of a
  // single line.
  EXPECT_LE(boxed->getTextSize().width, 120);
  EXPECT_GT(boxed->getTextSize().height, 40);
}

TEST_F(RenderTest, NineSliceStretchesTheMiddleAndKeepsTheBorder) {
  // 12 x 12: a 2-pixel red border around blue; the middle 8 x 8 stretches.
  auto frame = NineSliceSprite::createWithFile("nine.png", Rect(0, 0, 12, 12), Rect(2, 2, 8, 8));
  frame->setAnchorPoint(Vec2(0, 0));
  frame->setPosition(100, 100);
  // The box becomes 100..300 by 100..220. With 2 points of border on each side, the 8 x 8 middle
  // is stretched to 196 x 116, from 102 to 298 across.
  frame->setContentSize(Size{200, 120});
  auto scene = SceneNode::create();
  scene->addChild(frame);
  auto target = RenderTarget::createOffscreen(800, 480);
  ASSERT_NE(target, nullptr);
  renderFrame(*target, scene);
  SDL_Surface* shot = target->readPixels();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(near(pixelAt(shot, 101, 101), kRed)) << "corner";
  EXPECT_TRUE(near(pixelAt(shot, 101, 160), kRed)) << "left edge, stretched up";
  EXPECT_TRUE(near(pixelAt(shot, 200, 219), kRed)) << "top edge, stretched along";
  // Had the whole picture been stretched evenly, the left border would be 2 * 200 / 12, about 33
  // points wide, and this spot would be red.
  EXPECT_TRUE(near(pixelAt(shot, 105, 160), kBlue)) << "the border stays 2 points wide";
  EXPECT_TRUE(near(pixelAt(shot, 200, 160), kBlue)) << "middle";
  EXPECT_TRUE(near(pixelAt(shot, 303, 160), Rgba{0, 0, 0, 255})) << "beyond the box";
  SDL_FreeSurface(shot);

  LogCapture logs;
  // The insets start at 2 and are 20 wide, so they end at 22, outside the 12-wide picture. The
  // call must report this and leave the sprite's earlier insets in place.
  EXPECT_FALSE(frame->setFile("nine.png", Rect(0, 0, 12, 12), Rect(2, 2, 20, 8)));
  EXPECT_TRUE(logs.contains("cap insets"));
  EXPECT_EQ(frame->getCapInsets(), Rect(2, 2, 8, 8)) << "kept what it had";
}

TEST_F(RenderTest, DesignSpaceStretchesOnEachAxisOfTheTarget) {
  // Half as wide, twice as tall as the design: exact fit, aspect not kept.
  auto target = RenderTarget::createOffscreen(400, 960);
  ASSERT_NE(target, nullptr);
  // The factors are 400 / 800 = 0.5 across and 960 / 480 = 2 down, and y is flipped: (480 - 100) *
  // 2 = 760. Both are powers of two, so the floats can be compared exactly.
  EXPECT_EQ(target->designToPixel(Vec2(100, 100)).x, 50);
  EXPECT_EQ(target->designToPixel(Vec2(100, 100)).y, 760);
  EXPECT_EQ(target->pixelToDesign(Vec2(50, 760)).y, 100);

  auto scene = SceneNode::create();
  scene->addChild(place(Sprite::createWithFrameName("red.png"), 100, 100, 1));  // 100..116
  renderFrame(*target, scene);
  SDL_Surface* shot = target->readPixels();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(near(pixelAt(shot, 108, 108), kRed));
  EXPECT_TRUE(near(pixelAt(shot, 120, 108), Rgba{0, 0, 0, 255}));
  // 16 design points wide = 8 pixels, 16 high = 32 pixels.
  int redColumns = 0, redRows = 0;
  const uint8_t* px = static_cast<const uint8_t*>(shot->pixels);
  // The sprite covers pixel columns 50..58 and rows 728..760, so row 750 and column 54 both cut
  // through it. Each comparison adds 0 or 1, and the tolerance of 1 allows for rounding at the
  // edges.
  for (int x = 0; x < shot->w; ++x) redColumns += px[750 * shot->pitch + x * 4] > 200;
  for (int y = 0; y < shot->h; ++y) redRows += px[y * shot->pitch + 54 * 4] > 200;
  EXPECT_NEAR(redColumns, 8, 1);
  EXPECT_NEAR(redRows, 32, 1);
  SDL_FreeSurface(shot);
}

// Takes raw pixels with y down. The letterboxed picture fills only part of the surface, so
// pixelAt, which stretches the design over all of it, would look in the wrong place.
Rgba pixelOf(SDL_Surface* s, int x, int y) {
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// 200 pixels wider than the design: the picture keeps its size in the middle, and nothing
// drawn beyond the design's edges reaches the bars - an opaque fill, a half-transparent
// one (drawn by the target itself), a sprite cut by the edge, or a fill after an
// unbalanced popClip.
TEST_F(RenderTest, LetterboxKeepsTheAspectAndDrawsNothingOnTheBars) {
  Director::getInstance()->setResolutionPolicy(ResolutionPolicy::Letterbox);
  auto target = RenderTarget::createOffscreen(1000, 480);
  ASSERT_NE(target, nullptr);
  // The height limits the scale to 480 / 480 = 1, so the picture is 800 pixels wide and (1000 -
  // 800) / 2 = 100 are left for each bar.
  EXPECT_EQ(target->designToPixel(Vec2(0, 480)).x, 100);
  EXPECT_EQ(target->designToPixel(Vec2(800, 0)).x, 900);
  EXPECT_EQ(target->pixelToDesign(Vec2(50, 240)).x, -50) << "a bar lies outside the design";

  auto scene = SceneNode::create();
  scene->addChild(ColorLayer::create(Color4B{0, 255, 0, 255}));
  // From -100 to 900 in design points is exactly pixel 0 to 1000, so without the limit this fill
  // would paint both bars. It covers pixel rows 380..480, where red at 128 over green gives (128,
  // 127, 0).
  auto wide = ColorLayer::create(Color4B{255, 0, 0, 128}, 1000, 100);
  wide->setPosition(-100, 0);
  scene->addChild(wide);
  // Covers -8..8, which is pixels 92..108 in rows 164..180: the half from 100 on must show and the
  // rest must be cut. The sprite at 792 does the same across pixel 900.
  scene->addChild(place(Sprite::createWithFrameName("red.png"), -8, 300, 1));
  scene->addChild(place(Sprite::createWithFrameName("red.png"), 792, 300, 1));
  for (bool fast : {true, false}) {
    target->setFastPathsEnabled(fast);
    renderFrame(*target, scene);
    SDL_Surface* shot = target->readPixels();
    ASSERT_NE(shot, nullptr);
    const char* how = fast ? "fast paths" : "SDL only";
    EXPECT_TRUE(near(pixelOf(shot, 500, 240), kGreen)) << how;
    EXPECT_TRUE(near(pixelOf(shot, 500, 430), Rgba{128, 127, 0, 255})) << how;
    EXPECT_TRUE(near(pixelOf(shot, 102, 175), kRed)) << how << ": the sprite's visible half";
    EXPECT_TRUE(near(pixelOf(shot, 897, 175), kRed)) << how;
    // Columns 95, 99, 900 and 905 in row 175 fall on the cut halves of the two sprites, and row
    // 430 crosses the wide fill. Columns 99 and 900 are the bar pixels right next to the picture.
    for (int x : {0, 50, 95, 99, 900, 905, 999}) {
      for (int y : {0, 175, 430, 479}) {
        EXPECT_TRUE(near(pixelOf(shot, x, y), Rgba{0, 0, 0, 255}))
            << how << ": bar pixel " << x << "," << y;
      }
    }
    SDL_FreeSurface(shot);
  }

  // A clip box popped once too often does not lift the picture's own limit.
  target->beginFrame();
  target->pushClip(Rect(0, 0, 400, 480));
  target->popClip();
  target->popClip();
  // Drawn straight to the target, without the director. Pixel 500 is design x = 400, just outside
  // the box pushed above, so blue there shows that the box is gone, while black at pixel 50 shows
  // that the picture's limit still holds.
  target->fillRect(Rect(-100, 0, 1000, 480), Color4B{0, 0, 255, 255}, DrawState{});
  SDL_Surface* shot = target->readPixels();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(near(pixelOf(shot, 500, 240), kBlue));
  EXPECT_TRUE(near(pixelOf(shot, 50, 240), Rgba{0, 0, 0, 255}));
  SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace engine
