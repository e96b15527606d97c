// ActionManager: runs every node's actions once per frame on the director's scheduler.
//
// Actions of a node that is not in a running scene (not yet added, removed without
// clean-up, or in a scene not yet entered) are paused: they keep their progress and
// resume when the node enters again. A node cleaned up or destroyed loses its actions.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/gfx/Action.h"

namespace engine {

class Node;

class ActionManager {
 public:
  static ActionManager* getInstance();
  // Drops every action without stopping it (their nodes may already be gone). Test
  // fixtures call it in SetUp/TearDown, after Director::resetForTests.
  static void resetForTests();

  // Starts `action` on `target`. An action object runs on one node at a time: adding
  // one that is already running elsewhere is refused with a log line.
  void addAction(const std::shared_ptr<Action>& action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  std::shared_ptr<Action> getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActions(const Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  // One frame: steps every unpaused action, then stops and drops the finished ones.
  // Actions added during the frame first step in the next one.
  void update(float dt);

  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

 private:
  ActionManager() = default;
  struct Entry {
    uint64_t id = 0;  // tells a new node at a freed node's address from the old one
    std::vector<std::shared_ptr<Action>> actions;
    bool paused = false;
  };
  std::map<const Node*, Entry> targets_;
  uint64_t nextEntryId_ = 1;
};

}  // namespace engine
