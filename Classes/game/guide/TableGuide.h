// TableGuide: the novice guide's steps at a table in the offline guide mode. The scene
// tells it where the guide hand stands (seated, dealt, landlord known, the turn back after
// a pass, hand over); it frames the widget or the cards to touch with a HelpLayer, and
// when the player answers a step it performs the step's action through the scene's own
// handlers, as if the player had pressed the button. Both table scenes run the same steps.
//
// Each step that asks for a new overlay adds one at z 9999; earlier ones stay hidden on
// the scene and, being hidden, take no touches.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/CNotification.h"
#include "engine/gfx/Layer.h"

class HelpLayer;
class TableStage;

class TableGuide : public CNotifyMonitor {
 public:
  // The scene's handlers a step answer runs.
  struct Actions {
    std::function<void()> ready;  // "btnready"
    std::function<void()> call;   // "btn_call_1"
    std::function<void()> start;  // "btn_start_0", the normal start
    std::function<void()> play;   // "btn_play"
    std::function<void()> exit;   // "btnexit"
  };

  TableGuide(engine::Layer& scene, TableStage& stage, Actions actions);
  ~TableGuide() override;

  // The guide runs while the remote configuration's guide state is not 0.
  static bool IsRunning();

  void onSeated();
  // The deal is laid out; the own chair calls first.
  void onDealShown();
  void onLandlordKnown();
  // Play began and the own hand is laid out for it: after the start step the card guide
  // follows (at once at the classic table, after the wildcard reveal at the other).
  void onPlayBegun();
  // The turn came back to the own chair through a pass.
  void onTurnAfterPass();
  // The guide hand ended: the server hears that the guide is finished.
  void onHandEnded();
  // The end of the hand was shown: the last step points at "btnexit".
  void onEndShown();

  HelpLayer* overlay() const { return current_.get(); }
  void Notify(CNotification* notification) override;

 private:
  HelpLayer& newOverlay();
  void showCardGuide();
  void showPlayStep();
  void highlightWidget(const char* name);
  void listen(bool on);

  engine::Layer& scene_;
  TableStage& stage_;
  Actions actions_;
  std::shared_ptr<HelpLayer> current_;
  bool awaitingPlay_ = false;  // the start step was answered; the card guide comes next
};
