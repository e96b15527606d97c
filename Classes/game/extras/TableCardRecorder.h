// TableCardRecorder: the card recorder at a table (classic and wildcard). It keeps the
// process-wide counters (CCardRecordData) in step with what the table reveals — reset when
// the scene starts and at the delayed end of every hand, every play of another player
// subtracted (the bottom cards and the server's summary are taken by the game-message
// handler) — and runs "btn_cardrec": in a hand, with the recorder privilege, it toggles
// the panel (CCardRecordLayer, child of "bottom" at z 1); without the privilege it opens
// the privilege offer (RecorderPrivilege); outside a hand it shows "privilegeTips" 2 s.
//
// Threads: main thread only.
#pragma once

#include "base/CNotification.h"
#include "game/extras/RecorderPrivilege.h"

class IHandTimers;
class TableStage;

class TableCardRecorder : public CNotifyMonitor {
 public:
  TableCardRecorder(TableStage& stage, IHandTimers& timers, bool guideMode);
  ~TableCardRecorder() override;

  // Wires "btn_cardrec" and the privilege offer's close touch; call once the stage is built.
  void wireWidgets();
  // Every counter back to a full deck (scene start, delayed end of a hand).
  void reset();
  void onButton();
  bool isPanelShown() const;
  RecorderPrivilege& privilege() { return privilege_; }

  // EN_NOTIFY_OUT_CARD.
  void Notify(CNotification* notification) override;

 private:
  void togglePanel();
  void hidePanel();

  TableStage& stage_;
  IHandTimers& timers_;
  bool guideMode_;
  RecorderPrivilege privilege_;
};
