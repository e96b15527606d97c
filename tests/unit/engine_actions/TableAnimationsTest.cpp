// The table's shipped animations under Resources/game/game_ani/: registered part by part
// the way the table scene registers them, every movement the scene plays by index has the
// name its end-of-movement handler reacts to, finishes in time, leaves nothing shown, and
// every picture it names is in the atlases (whose transparency survived the packing), and
// each draws something on screen halfway through (saved under screenshots/ to look at).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "tests/unit/engine_actions/ActionTestFixture.h"

namespace engine {
namespace {

struct TableAnimation {
  const char* name;
  int parts;  // texture parts <name>0 .. <name>(parts - 1)
};
const TableAnimation kAnimations[] = {{"cardtype", 7}, {"game", 13}};

struct PlayedMovement {
  const char* animation;
  int index;
  const char* movement;
};
// What the table plays by index and the names its movement handler compares.
const PlayedMovement kPlayed[] = {
    {"cardtype", 0, "cardtype_missile"},
    {"cardtype", 1, "cardtype_boom"},
    {"cardtype", 2, "cardtype_link"},
    {"cardtype", 3, "cardtype_plane"},
    {"cardtype", 4, "ani_smoke"},
    {"game", 0, "ani_spring"},
    {"game", 1, "random_task"},
    {"game", 2, "ani_unspring"},
    {"game", 3, "ani_win"},
    {"game", 4, "ani_fial"},
};

std::string partFile(const std::string& animation, int part, const char* extension) {
  return "game/game_ani/" + animation + std::to_string(part) + extension;
}

class TableAnimationsTest : public ActionTestFixture {
 protected:
  void SetUp() override {
    ActionTestFixture::SetUp();
    resetCaches();
    FileUtils::getInstance()->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
  }
  void TearDown() override {
    ActionTestFixture::TearDown();
    resetCaches();
  }
  static void resetCaches() {
    ArmatureDataManager::resetForTests();
    SpriteFrameCache::resetForTests();
    TextureCache::resetForTests();
    FileUtils::resetForTests();
  }

  // As the table does: each texture part with the one animation file.
  static void registerAll() {
    for (const TableAnimation& animation : kAnimations) {
      for (int part = 0; part < animation.parts; ++part) {
        SCOPED_TRACE(partFile(animation.name, part, ".plist"));
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(
            partFile(animation.name, part, ".png"), partFile(animation.name, part, ".plist"),
            std::string("game/game_ani/") + animation.name + ".ExportJson"));
      }
    }
  }
};

TEST_F(TableAnimationsTest, EveryMovementTheTablePlaysHasItsNameFinishesAndLeavesNothingShown) {
  LogCapture capture;
  registerAll();
  for (const PlayedMovement& played : kPlayed) {
    SCOPED_TRACE(std::string(played.animation) + " #" + std::to_string(played.index));
    auto armature = Armature::create(played.animation);
    std::vector<std::string> events;
    float completedAt = -1;
    float elapsed = 0;
    armature->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType type, const std::string& id) {
          if (type == MovementEventType::Start) events.push_back("start:" + id);
          if (type == MovementEventType::Complete) {
            events.push_back("complete:" + id);
            completedAt = elapsed;
          }
          if (type == MovementEventType::LoopComplete) events.push_back("loop:" + id);
        });
    root_->addChild(armature);
    armature->getAnimation()->playWithIndex(played.index, -1, 0);  // "Animations play once"
    // The result pop waits for these movements, so they must end well within the 6 s
    // before the next hand's clean-up; 3 s of game time is the bound here.
    for (int frame = 0; frame < 180 && completedAt < 0; ++frame) {
      step(1);
      elapsed += kFrame;
    }
    const std::string name = played.movement;
    EXPECT_EQ(events, (std::vector<std::string>{"start:" + name, "complete:" + name}));
    EXPECT_GT(completedAt, 0.7f);  // long enough to be seen
    EXPECT_LT(completedAt, 1.6f);

    const AnimationMovement* movement = ArmatureDataManager::getInstance()
                                            ->getAnimationData(played.animation)
                                            ->movementAt(played.index);
    ASSERT_NE(movement, nullptr);
    for (size_t layer = 0; layer < movement->layers.size(); ++layer) {
      Sprite* sprite = armature->getLayerSprite(layer);
      if (sprite == nullptr) continue;
      EXPECT_TRUE(!sprite->isVisible() || sprite->getOpacity() == 0)
          << "layer " << movement->layers[layer].name << " still shows after the end";
    }
    armature->removeFromParent();
  }
  EXPECT_FALSE(capture.contains("no atlas frame"));
  EXPECT_FALSE(capture.contains("no movement"));
}

TEST_F(TableAnimationsTest, EveryPictureNamedIsInTheAtlasesAndKeepsItsTransparency) {
  registerAll();
  std::set<std::string> frames;
  for (const TableAnimation& animation : kAnimations) {
    auto data = ArmatureDataManager::getInstance()->getAnimationData(animation.name);
    ASSERT_NE(data, nullptr) << animation.name;
    EXPECT_EQ(data->textures.size(), static_cast<size_t>(animation.parts)) << animation.name;
    for (const AnimationMovement& movement : data->movements) {
      EXPECT_FALSE(movement.loop) << movement.name;
      for (const AnimationLayer& layer : movement.layers) {
        for (const AnimationKey& key : layer.keys) {
          if (!key.pose.frame.empty()) frames.insert(key.pose.frame);
        }
      }
    }
  }
  std::set<Texture*> textures;
  for (const std::string& name : frames) {
    const SpriteFrame* frame = SpriteFrameCache::getInstance()->findFrame(name);
    ASSERT_NE(frame, nullptr) << name;
    textures.insert(frame->texture);
  }
  // Palette-packed pictures must still decode with their alpha: each texture has clear
  // pixels (the packing gaps) and solid ones.
  for (Texture* texture : textures) {
    SDL_Surface* surface = texture->getSurface();
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    Uint8 lowest = 255, highest = 0;
    for (int y = 0; y < surface->h; ++y) {
      const Uint32* row = reinterpret_cast<const Uint32*>(
          static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
      }
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_GE(highest, 190);
  }
}

// Pixels of `surface` that differ clearly from the plain background colour.
int changedPixels(SDL_Surface* surface, const Uint8 background[3]) {
  int changed = 0;
  for (int y = 0; y < surface->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                        y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
      if (std::abs(r - background[0]) + std::abs(g - background[1]) + std::abs(b - background[2]) >
          30)
        ++changed;
    }
  }
  return changed;
}

TEST_F(TableAnimationsTest, EachMovementDrawsOnScreenHalfwayThrough) {
  registerAll();
  auto target = RenderTarget::createOffscreen(800, 480);
  ASSERT_NE(target, nullptr);
  RenderTarget::setCurrent(target.get());
  const std::string folder = std::string(DDZ_BUILD_DIR) + "/screenshots/";
  std::filesystem::create_directories(folder);
  const Uint8 felt[3] = {18, 92, 52};
  for (const PlayedMovement& played : kPlayed) {
    SCOPED_TRACE(played.movement);
    auto armature = Armature::create(played.animation);
    armature->setPosition(400, 260);  // where the table's animation panels sit
    root_->addChild(armature);
    armature->getAnimation()->playWithIndex(played.index, -1, 0);
    const AnimationMovement* movement = ArmatureDataManager::getInstance()
                                            ->getAnimationData(played.animation)
                                            ->movementAt(played.index);
    ASSERT_NE(movement, nullptr);
    const float halfway =
        movement->duration / 2.0f /
        ArmatureDataManager::getInstance()->getAnimationData(played.animation)->frameRate;
    step(static_cast<int>(halfway / kFrame));

    target->beginFrame(Color4B{felt[0], felt[1], felt[2], 255});
    root_->visit(*target, DrawState{});
    SDL_Surface* pixels = target->readPixels();
    ASSERT_NE(pixels, nullptr);
    // A title at least: a few thousand pixels of the 384 000.
    EXPECT_GT(changedPixels(pixels, felt), 4000);
    SDL_FreeSurface(pixels);
    EXPECT_TRUE(target->saveScreenshot(folder + "table_anim_" + played.movement + ".png"));
    armature->removeFromParent();
  }
  RenderTarget::setCurrent(nullptr);
}

}  // namespace
}  // namespace engine
