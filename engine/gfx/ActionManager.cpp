/*
 * Keeps a list of actions for each node and steps them from a single scheduler update that
 * addAction() registers. An action's own target pointer tells whether it is running: it is set at
 * the start, cleared by stop(), and checked before each step. Each node entry also has a unique
 * id, so the frame loop can tell when an entry was dropped and made anew under the same address.
 * Lists are changed before stop() is called, so code run by stop() finds the manager in a
 * consistent state.
 */
#include "engine/gfx/ActionManager.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/Node.h"

namespace engine {

ActionManager* ActionManager::getInstance() {
  // Never deleted, so it stays usable while static objects are destroyed at exit.
  static ActionManager* instance = new ActionManager();
  return instance;
}

void ActionManager::resetForTests() {
  ActionManager* self = getInstance();
  self->targets_.clear();
  Director::getInstance()->getScheduler().unscheduleUpdate(self);
}

void ActionManager::addAction(const std::shared_ptr<Action>& action, Node* target, bool paused) {
  if (!action || !target) return;
  // This also refuses an action that is already running on this same node; it must be stopped
  // before it can start again.
  if (action->getTarget()) {
    log("ActionManager: an action already running on a node cannot start on another");
    return;
  }
  auto it = targets_.find(target);
  if (it == targets_.end()) {
    Entry entry;
    entry.id = nextEntryId_++;
    // `paused` counts only when the entry is created; a node that already has one keeps its
    // current state.
    entry.paused = paused;
    it = targets_.emplace(target, std::move(entry)).first;
  }
  it->second.actions.push_back(action);
  action->startWithTarget(target);
  // Scheduling again only replaces our update, and so survives Director::resetForTests,
  // which clears the scheduler. Actions run right after the window's input (INT_MIN) and
  // before every other update.
  Director::getInstance()->getScheduler().scheduleUpdate(this, INT_MIN + 1,
                                                         [this](float dt) { update(dt); });
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  // The list is found through the action's own target. A stopped action has a null target, which
  // is never a key, so removing it twice does nothing.
  auto it = targets_.find(action->getTarget());
  if (it == targets_.end()) return;
  auto& list = it->second.actions;
  for (auto a = list.begin(); a != list.end(); ++a) {
    if (a->get() == action) {
      // The list may hold the last reference; without this one, erasing could destroy the action
      // before stop() runs.
      std::shared_ptr<Action> keep = *a;
      list.erase(a);
      keep->stop();
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (auto action = getActionByTag(tag, target)) removeAction(action.get());
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  // The list is moved out and the entry erased first, so an action started from a stop() gets a
  // new entry with a new id and is not lost with the old one.
  std::vector<std::shared_ptr<Action>> actions = std::move(it->second.actions);
  targets_.erase(it);
  for (auto& action : actions) action->stop();
}

std::shared_ptr<Action> ActionManager::getActionByTag(int tag, const Node* target) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return nullptr;
  for (const auto& action : it->second.actions) {
    if (action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(Node* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  auto it = targets_.find(target);
  return it != targets_.end() && it->second.paused;
}

void ActionManager::update(float dt) {
  // Stepping may add, stop or destroy anything, nodes included: work from a snapshot and
  // look every target up again before touching it.
  std::vector<std::pair<const Node*, uint64_t>> snapshot;
  snapshot.reserve(targets_.size());
  // The map is ordered by node address, so the order in which nodes are stepped must not be relied
  // on; within a node it is the order of adding.
  for (const auto& [node, entry] : targets_) snapshot.emplace_back(node, entry.id);

  for (const auto& [node, id] : snapshot) {
    auto it = targets_.find(node);
    if (it == targets_.end() || it->second.id != id || it->second.paused) continue;
    // Keep the node alive while its own action removes it from the tree.
    std::shared_ptr<const Node> keepNode = node->weak_from_this().lock();
    // The copy keeps each action alive through its step and stays valid when the live list
    // changes.
    const std::vector<std::shared_ptr<Action>> actions = it->second.actions;
    for (const auto& action : actions) {
      it = targets_.find(node);
      if (it == targets_.end() || it->second.id != id || it->second.paused) break;
      if (action->getTarget() != node) continue;  // stopped by an earlier action
      action->step(dt);
      // The step may have stopped the action already; checking the target again avoids a second
      // stop().
      if (action->getTarget() == node && action->isDone()) removeAction(action.get());
    }
  }
  // Forget nodes that have no actions left.
  for (auto it = targets_.begin(); it != targets_.end();) {
    // Empty entries stay until here, so a node whose last action ends and which starts another in
    // the same frame keeps its entry and paused state.
    it = it->second.actions.empty() ? targets_.erase(it) : std::next(it);
  }
}

}  // namespace engine
