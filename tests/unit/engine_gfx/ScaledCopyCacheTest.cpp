// Scaled copies are kept only for sizes drawn frame after frame, and the cache stays
// bounded: idle sizes go, and a flood of new sizes never grows it past its limit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/gfx/ScaledCopyCache.h"

namespace engine {
namespace {

class ScaledCopyCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(source_, nullptr);
    SDL_FillRect(source_, nullptr, 0xFF336699u);
  }
  void TearDown() override { SDL_FreeSurface(source_); }

  const ScaledCopyCache::Copy* ask(int width, int height, uint64_t frame) {
    return cache_.find(source_, 0, 0, 64, 64, width, height, frame);
  }

  SDL_Surface* source_ = nullptr;
  ScaledCopyCache cache_;
};

TEST_F(ScaledCopyCacheTest, ACopyIsKeptFromTheSecondFrameASizeIsDrawn) {
  EXPECT_EQ(ask(32, 32, 1), nullptr);
  EXPECT_EQ(ask(32, 32, 1), nullptr) << "twice in one frame is not yet a steady size";
  const ScaledCopyCache::Copy* copy = ask(32, 32, 2);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->pixels->w, 32);
  EXPECT_EQ(copy->pixels->h, 32);
  EXPECT_TRUE(copy->opaque);
  EXPECT_EQ(ask(32, 32, 3), copy) << "the same copy while drawn";

  // A size changing in every frame (a scale action) never costs a copy.
  for (uint64_t frame = 10; frame < 40; ++frame) {
    EXPECT_EQ(ask(int(frame) + 40, int(frame) + 40, frame), nullptr);
  }
}

TEST_F(ScaledCopyCacheTest, IdleSizesAreDroppedAndTheCacheStaysBounded) {
  ask(32, 32, 1);
  ASSERT_NE(ask(32, 32, 2), nullptr);
  const uint64_t later = 2 + ScaledCopyCache::kIdleFrames + 61;
  ask(16, 16, later);  // the next look sweeps out what was idle too long
  EXPECT_EQ(cache_.size(), 1u);
  EXPECT_EQ(ask(32, 32, later + 1), nullptr) << "dropped: asked for anew";

  for (int i = 0; i < int(ScaledCopyCache::kMaxEntries) * 2; ++i)
    ask(1 + i % 700, 1 + i / 700, later + 2);
  EXPECT_LE(cache_.size(), ScaledCopyCache::kMaxEntries);
}

}  // namespace
}  // namespace engine
