// Targeted, one-touch-at-a-time dispatch.
//
// Handlers are offered a touch at touch-began in priority order (lower numbers first).
// A handler claims the touch by returning true from onTouchBegan; a claiming handler that
// swallows hides the touch from every handler after it. Moved, ended and cancelled go only
// to the handlers that claimed, in the order they claimed.
//
// A handler may name a node it belongs to: while that node or any of its ancestors is
// hidden, or while it is not on a running scene, the handler is skipped. Among handlers of
// equal priority, those with a node go front-most first (the order the scene draws them,
// reversed), then those without a node in the order they registered; so a dialog's
// widgets are served before the widgets of the layers beneath it, and a node inside a
// layout before the layout around it.
//
// Handlers may register and unregister (themselves included) while a touch is delivered;
// an unregistered handler gets nothing more.
//
// A touch belongs to the scene that ran when it began. While a transition runs no touch
// begins (the scene coming in is not shown yet); once another scene runs, the touch's
// next event cancels it for its claimers, so nothing in the next scene receives its move
// or end.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/gfx/Geometry.h"

namespace engine {
class Node;
}

namespace engine::ui {

struct Touch {
  int id = 0;
  Vec2 location;          // design points
  Vec2 previousLocation;  // where the last event of this touch was
  Vec2 startLocation;     // where the touch began
};

class TouchTarget {
 public:
  // Unregisters the target, so a destroyed handler is never called.
  virtual ~TouchTarget();
  virtual bool onTouchBegan(const Touch& touch) = 0;
  virtual void onTouchMoved(const Touch&) {}
  virtual void onTouchEnded(const Touch&) {}
  virtual void onTouchCancelled(const Touch&) {}
};

class TouchDispatcher {
 public:
  static TouchDispatcher& instance();
  // Forgets every handler and every touch in progress. Test fixtures call it.
  static void resetForTests();

  // Registering a target twice updates its priority, swallowing and node. `node` must stay
  // alive while the target is registered (TouchGroup and TouchLayer name themselves).
  void addTargetedHandler(TouchTarget* target, int priority, bool swallows,
                          Node* node = nullptr);
  void removeHandler(TouchTarget* target);
  bool hasHandler(const TouchTarget* target) const;
  size_t handlerCount() const { return handlers_.size(); }

  // Entry points for the window (mouse or finger) and the test driver.
  void touchBegan(int id, const Vec2& location);
  void touchMoved(int id, const Vec2& location);
  void touchEnded(int id, const Vec2& location);
  void touchCancelled(int id, const Vec2& location);
  // Cancels every touch in progress (a scene change, the window losing focus).
  void cancelAllTouches();
  bool isTouchActive(int id) const { return touches_.count(id) != 0; }

  // True when `node` and all of its ancestors are visible.
  static bool isNodeShown(const Node* node);

  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

 private:
  TouchDispatcher() = default;
  struct Handler {
    TouchTarget* target = nullptr;
    int priority = 0;
    bool swallows = false;
    Node* node = nullptr;
    uint64_t serial = 0;  // registration order; renewed if the target registers again
  };
  struct Claimer {
    TouchTarget* target = nullptr;
    uint64_t serial = 0;
  };
  struct ActiveTouch {
    Touch touch;
    std::vector<Claimer> claimers;
    const void* scene = nullptr;  // the director's running scene at touch-began (identity only)
  };
  enum class Phase { Moved, Ended, Cancelled };

  std::vector<Handler> orderedHandlers() const;
  const Handler* find(const TouchTarget* target, uint64_t serial) const;
  void deliver(int id, const Vec2& location, Phase phase);

  std::vector<Handler> handlers_;
  std::map<int, ActiveTouch> touches_;
  uint64_t nextSerial_ = 1;
};

}  // namespace engine::ui
