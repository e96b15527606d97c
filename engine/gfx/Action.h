// The base of every action: something that changes a node over time, stepped once per
// frame by the ActionManager while its node is in a running scene.
//
// Life of an action: Node::runAction calls startWithTarget(node); every frame the manager
// calls step(dt) and then, once isDone() is true, stop() and drops it. stop() is also
// called when the action is stopped early (stopAction, stopAllActions, the node cleaned
// up or destroyed); after stop() the action has no target.
//
// Threads: main thread only.
#pragma once

namespace engine {

class Node;

class Action {
 public:
  static constexpr int kInvalidTag = -1;

  Action() = default;
  virtual ~Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  // Binds the action to `target` and resets its progress. Overrides call the base first.
  virtual void startWithTarget(Node* target) { target_ = target; }
  // Advances the action by dt seconds of game time.
  virtual void step(float dt) = 0;
  virtual bool isDone() const { return true; }
  // Unbinds the action. Overrides call the base last.
  virtual void stop() { target_ = nullptr; }

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = kInvalidTag;
};

}  // namespace engine
