// A running root node and a hand-stepped director for action tests: nodes added under
// root() are in a running tree, so their actions run when step() advances the director.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/Node.h"

namespace engine {

class ActionTestFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    Director::resetForTests();
    ActionManager::resetForTests();
    root_ = Node::create();
    root_->onEnter();
    root_->onEnterTransitionDidFinish();
  }
  void TearDown() override {
    root_->onExit();
    root_->removeAllChildren();
    root_.reset();
    Director::resetForTests();
    ActionManager::resetForTests();
  }

  std::shared_ptr<Node> addNode() {
    auto node = Node::create();
    root_->addChild(node);
    return node;
  }
  void step(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->step(dt);
  }

  std::shared_ptr<Node> root_;
};

}  // namespace engine
