// Scenes under the director: plain replacement and the fade transition (the new scene
// entered at the start, ready only at the end; the old one exited at the start).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/FadeTransition.h"
#include "engine/gfx/SceneNode.h"
#include "tests/unit/engine_gfx/GfxTestFixture.h"

namespace engine {
namespace {

// Appends "name.event" lines to a vector shared by the scenes of a test, so one comparison checks
// both which callbacks ran and their order across scenes. The vector is borrowed and must outlive
// every callback.
class JournalScene : public SceneNode {
 public:
  JournalScene(std::string name, std::vector<std::string>* journal) : journal_(journal) {
    setName(std::move(name));
  }
  void onEnter() override {
    // Read before the base call, which sets the scene running; read afterwards it would be true on
    // a first entry too and no ".enter" would be logged. A repeated onEnter on a running scene
    // adds no line.
    const bool was = isRunning();
    SceneNode::onEnter();
    if (!was) journal_->push_back(getName() + ".enter");
  }
  void onEnterTransitionDidFinish() override {
    SceneNode::onEnterTransitionDidFinish();
    journal_->push_back(getName() + ".ready");
  }
  void onExit() override {
    SceneNode::onExit();
    journal_->push_back(getName() + ".exit");
  }

 private:
  std::vector<std::string>* journal_;
};

class SceneTransitionTest : public GfxTest {
 protected:
  Director* director() { return Director::getInstance(); }
  std::vector<std::string> journal_;
};

TEST_F(SceneTransitionTest, ReplacingWithoutTransitionExitsOldAndReadiesNew) {
  auto a = std::make_shared<JournalScene>("a", &journal_);
  auto b = std::make_shared<JournalScene>("b", &journal_);
  director()->runWithScene(a);
  // A zero step passes no time but still carries out the pending scene change.
  director()->step(0);
  EXPECT_EQ(SceneNode::getRunning(), a);
  director()->replaceScene(b);
  director()->step(0);
  // The journal is not cleared on the way, so this also fixes that "a" exits before "b" enters.
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"a.enter", "a.ready", "a.exit", "b.enter", "b.ready"}));
  EXPECT_EQ(SceneNode::getRunning(), b);
}

TEST_F(SceneTransitionTest, FadeEntersTheNewSceneAtOnceAndReadiesItAtTheEnd) {
  auto lobby = std::make_shared<JournalScene>("lobby", &journal_);
  auto table = std::make_shared<JournalScene>("table", &journal_);
  director()->runWithScene(lobby);
  director()->step(0);
  // Drops the lobby's own enter and ready, leaving just what the fade causes.
  journal_.clear();

  auto fade = FadeTransition::create(0.6f, table);
  director()->replaceScene(fade);
  director()->step(0);
  EXPECT_EQ(journal_, (std::vector<std::string>{"lobby.exit", "table.enter"}));
  EXPECT_EQ(SceneNode::getRunning(), table)
      << "dialogs posted during the fade land on the new scene";

  // A dialog added during the fade is entered and ready at once.
  auto toast = Node::create();
  table->addChild(toast);
  EXPECT_TRUE(toast->isRunning());

  const int framesFor06 = 36;  // 0.6 s at 60 frames a second
  // 0.6 s x 60 = 36 frames, so 35 frames (about 0.583 s) stop just short of the end, with the
  // cover still partly drawn.
  director()->stepFrames(framesFor06 - 1);
  EXPECT_EQ(journal_.size(), 2u) << "not ready before the fade ends";
  EXPECT_GT(fade->getCoverOpacity(), 0);
  // Brings the total to 37, one frame past the nominal end, so rounding in the summed float times
  // cannot decide the result.
  director()->stepFrames(2);
  EXPECT_EQ(journal_, (std::vector<std::string>{"lobby.exit", "table.enter", "table.ready"}));
  // The transition has handed over by now: the director runs the table itself, not the fade around
  // it.
  EXPECT_EQ(director()->getRunningScene(), table);
  EXPECT_TRUE(table->isRunning());
}

TEST_F(SceneTransitionTest, FadeCoversTheScreenAtItsMiddle) {
  auto target = RenderTarget::createOffscreen(80, 48);
  ASSERT_NE(target, nullptr);
  // The director draws into this local target, so the setting is cleared at the end of the test,
  // before the target is destroyed.
  RenderTarget::setCurrent(target.get());
  // Both scenes are plain white, so a dark pixel can come just from the cover.
  auto white = SceneNode::create();
  white->addChild(ColorLayer::create(Color4B{255, 255, 255, 255}));
  director()->runWithScene(white);
  director()->step(0);
  auto next = SceneNode::create();
  next->addChild(ColorLayer::create(Color4B{255, 255, 255, 255}));
  auto fade = FadeTransition::create(0.6f, next);
  director()->replaceScene(fade);

  auto centreRed = [&] {
    SDL_Surface* pixels = target->readPixels();
    // Pixel (40, 24) is the centre of 80 x 48: skip 24 rows by pitch, which may include padding,
    // then 40 pixels of 4 bytes. The byte is copied out before the surface is freed.
    const uint8_t red = static_cast<uint8_t*>(pixels->pixels)[24 * pixels->pitch + 40 * 4];
    SDL_FreeSurface(pixels);
    return red;
  };
  director()->step(0);
  EXPECT_GT(centreRed(), 240);
  // 18 steps of 1/60 s make 0.3 s, half of the 0.6 s fade, where the cover is at full opacity.
  for (int i = 0; i < 18; ++i) director()->step(1.0f / 60);
  EXPECT_EQ(fade->getCoverOpacity(), 255);
  EXPECT_LT(centreRed(), 10);
  // 38 steps in all, past the 36 that the fade lasts, so the new white scene shows uncovered.
  for (int i = 0; i < 20; ++i) director()->step(1.0f / 60);
  EXPECT_GT(centreRed(), 240);
  RenderTarget::setCurrent(nullptr);
}

TEST_F(SceneTransitionTest, ReplacedMidFadeTheNewSceneIsExitedAgain) {
  auto a = std::make_shared<JournalScene>("a", &journal_);
  auto b = std::make_shared<JournalScene>("b", &journal_);
  auto c = std::make_shared<JournalScene>("c", &journal_);
  director()->runWithScene(a);
  director()->step(0);
  director()->replaceScene(FadeTransition::create(0.6f, b));
  director()->step(0);
  // The fade has had a zero step: "b" is entered but not yet ready. Replacing the fade must pass
  // the exit on to "b", or it would stay running off the stage.
  director()->replaceScene(c);
  director()->step(0);
  EXPECT_FALSE(b->isRunning());
  // "b.exit" comes without a "b.ready", and "a" is not exited a second time.
  EXPECT_EQ(journal_, (std::vector<std::string>{"a.enter", "a.ready", "a.exit", "b.enter", "b.exit",
                                                "c.enter", "c.ready"}));
}

}  // namespace
}  // namespace engine
