/*
 * Turns a snapshot of the screen into one next step: Decide picks a branch by scene, and the table
 * branch hands on to DecidePlay and DecideReading. Between calls it keeps the times of past
 * touches and flags for the current turn, and it records a touch when it returns the step, before
 * anything has been carried out. The order of the tests is their priority, as the first match
 * returns. Repeats are held back mainly by elapsed time in the start and lobby scenes and by a
 * count per turn at the table.
 */
#include "CAutoPlayDecider.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "CBotStrategy.h"

namespace {

constexpr uint8_t kStatusPlaying = 103;  // STATUS_PLAYING of the table model
constexpr uint16_t kLastOrdinaryRoom = 999;

bool Has(const AutoPlayView& view, const char* name) { return view.touchable.count(name) != 0; }

}  // namespace

AutoPlayStep AutoPlayStep::Wait(std::string why) {
  AutoPlayStep step;
  step.why = std::move(why);
  return step;
}

AutoPlayStep AutoPlayStep::Tap(std::string widget, std::string why) {
  AutoPlayStep step;
  step.kind = Kind::Tap;
  step.widget = std::move(widget);
  step.why = std::move(why);
  return step;
}

AutoPlayStep AutoPlayStep::TapBeside(std::string widget, std::string why) {
  AutoPlayStep step = Tap(std::move(widget), std::move(why));
  step.kind = Kind::TapBeside;
  return step;
}

AutoPlayStep AutoPlayStep::TapRoom(uint16_t serverId, std::string why) {
  AutoPlayStep step;
  step.kind = Kind::TapRoom;
  step.serverId = serverId;
  step.why = std::move(why);
  return step;
}

AutoPlayStep AutoPlayStep::Back(std::string why) {
  AutoPlayStep step;
  step.kind = Kind::PressBack;
  step.why = std::move(why);
  return step;
}

AutoPlayStep AutoPlayStep::GiveUp(std::string why) {
  AutoPlayStep step;
  step.kind = Kind::GiveUp;
  step.why = std::move(why);
  return step;
}

uint16_t CAutoPlayDecider::KindId(AutoPlayKind kind) {
  return kind == AutoPlayKind::Wildcard ? kWildcardKind : kClassicKind;
}

uint16_t CAutoPlayDecider::ChooseRoom(const std::vector<AutoRoom>& rooms, int64_t gold,
                                      uint16_t kind) {
  uint16_t preferred = 0;
  uint16_t admitted = 0;
  for (const AutoRoom& room : rooms) {
    if (room.kind != kind || room.sort > kLastOrdinaryRoom) continue;
    const int64_t max = room.maxGold == 0 ? std::numeric_limits<int64_t>::max() : room.maxGold;
    if (gold > max || gold < room.minGold) continue;
    // Rooms with enough margin overwrite each other, so the last one wins; among the rest the
    // first is kept. With 3000 chips and minimums of 1000, 2000 and 2500, the bounds for
    // `preferred` are 1500, 3000 and 3750, so the second room is returned.
    if (static_cast<long double>(gold) >= 1.5L * static_cast<long double>(room.minGold)) {
      preferred = room.serverId;
    } else if (admitted == 0) {
      admitted = room.serverId;
    }
  }
  return preferred != 0 ? preferred : admitted;
}

AutoPlayStep CAutoPlayDecider::Decide(const AutoPlayView& view, double now) {
  if (view.screen != lastScreen_) {
    // A new screen: what was tried on the old one no longer applies.
    lastScreen_ = view.screen;
    // -1 marks a touch that has not happened on this screen.
    startTouchedAt_ = roomTouchedAt_ = lobbyBackAt_ = -1;
    roomListTried_ = false;
  }
  switch (view.screen) {
    case AutoScreen::Start:
      return DecideStart(view, now);
    case AutoScreen::Lobby:
      return DecideLobby(view, now);
    case AutoScreen::Table:
      return DecideTable(view);
    case AutoScreen::PlaceholderStart:
    case AutoScreen::Unknown:
      break;
  }
  return AutoPlayStep::Wait("no scene to play yet");
}

AutoPlayStep CAutoPlayDecider::DecideStart(const AutoPlayView& view, double now) {
  if (view.secondsOnScreen < kStartSettleSeconds) return AutoPlayStep::Wait("start scene opening");
  if (Has(view, "btn_upgradenext")) {
    return AutoPlayStep::Tap("btn_upgradenext", "upgrade later");
  }
  // A touch at 10 s is repeated at 30 s at the earliest, if the button is still touchable; until
  // then the login is given time.
  if (Has(view, "btnstart") && (startTouchedAt_ < 0 || now - startTouchedAt_ >= kRetrySeconds)) {
    startTouchedAt_ = now;
    return AutoPlayStep::Tap("btnstart", "log in with the device account");
  }
  return AutoPlayStep::Wait("logging in");
}

AutoPlayStep CAutoPlayDecider::DecideLobby(const AutoPlayView& view, double now) {
  if (view.secondsOnScreen < kLobbySettleSeconds) return AutoPlayStep::Wait("lobby opening");
  const uint16_t kind = KindId(kind_);
  const std::string kindName = AutoPlayKindName(kind_);
  // Quick start only ever enters a classic room: the wildcard rooms are entered from
  // their list alone.
  const bool classic = kind_ == AutoPlayKind::Classic;
  const char* entry = classic ? "item2" : "item1";
  // Tells a room list without rooms of this kind, perhaps not filled yet, from one whose rooms do
  // not admit these chips: only the second is a reason to give up.
  const bool listed = std::any_of(view.rooms.begin(), view.rooms.end(), [&](const AutoRoom& room) {
    return room.kind == kind && room.sort <= kLastOrdinaryRoom;
  });
  if (listed && ChooseRoom(view.rooms, view.gold, kind) == 0) {
    return AutoPlayStep::GiveUp("no " + kindName + " room admits " + std::to_string(view.gold) +
                                " chips");
  }
  // Stands before the retry wait below, so quick start is taken as soon as btn2 is touchable.
  if (classic && Has(view, "btn2")) {
    roomTouchedAt_ = now;
    return AutoPlayStep::Tap("btn2", "quick start");
  }
  if (roomTouchedAt_ >= 0 && now - roomTouchedAt_ < kRetrySeconds) {
    return AutoPlayStep::Wait("entering a room");
  }
  if (!view.roomButtons.empty()) {
    std::vector<AutoRoom> shown;
    for (const AutoRoom& room : view.rooms) {
      if (std::find(view.roomButtons.begin(), view.roomButtons.end(), room.serverId) !=
          view.roomButtons.end()) {
        shown.push_back(room);
      }
    }
    const uint16_t choice = ChooseRoom(shown, view.gold, kind);
    if (choice != 0) {
      roomTouchedAt_ = now;
      return AutoPlayStep::TapRoom(choice, "enter " + kindName + " room " + std::to_string(choice));
    }
    if (!classic) {
      return AutoPlayStep::GiveUp("no " + kindName + " room shown admits " +
                                  std::to_string(view.gold) + " chips");
    }
    // roomListTried_ stays set, so once the entry is touchable again the list is not reopened; the
    // code goes on to the exit box and quick start.
    lobbyBackAt_ = now;
    return AutoPlayStep::Back("no room shown admits " + std::to_string(view.gold) +
                              " chips; back, for quick start");
  }
  if (Has(view, entry)) {
    // A list that did not open (a dialog took the touch) is asked for again later.
    if (!roomListTried_ || (!classic && now - lobbyBackAt_ >= kRetrySeconds)) {
      // The classic entry is tried once per lobby visit, the wildcard entry again after 20 s, as
      // that kind has no quick start to fall back on.
      roomListTried_ = true;
      lobbyBackAt_ = now;
      return AutoPlayStep::Tap(entry, "open the " + kindName + " rooms");
    }
    if (!classic) return AutoPlayStep::Wait("waiting for the " + kindName + " rooms");
    lobbyBackAt_ = now;
    return AutoPlayStep::Back("open the exit box, for quick start");
  }
  if (!classic && Has(view, "item2")) {
    // The other entries are there and this one is not: the lobby hides it for this
    // account (no scores shown), and no touch brings it.
    return AutoPlayStep::GiveUp("the lobby shows no " + kindName + " entry (\"" +
                                std::string(entry) + "\")");
  }
  // Counts from the latest of arrival, last back key or entry touch, and last room touch. A lobby
  // entered at 100 s with no touch gets the back key at 108 s, and again at 116 s if there is
  // still nothing to touch.
  const double since = std::max({now - view.secondsOnScreen, lobbyBackAt_, roomTouchedAt_});
  if (now - since >= kLobbyStuckSeconds) {
    lobbyBackAt_ = now;
    return AutoPlayStep::Back("nothing to touch in the lobby; back");
  }
  return AutoPlayStep::Wait("lobby");
}

AutoPlayStep CAutoPlayDecider::TouchInTurn(const AutoPlayView&, std::string widget,
                                           std::string why) {
  // Callers set their per-turn flags before this call, so a flag can be set even when the limit
  // turns the touch into a wait.
  if (touchesThisTurn_ >= kMaxTouchesPerTurn) {
    return AutoPlayStep::Wait("leaving this turn to the countdown");
  }
  ++touchesThisTurn_;
  return AutoPlayStep::Tap(std::move(widget), std::move(why));
}

AutoPlayStep CAutoPlayDecider::DecideTable(const AutoPlayView& view) {
  if (view.secondsOnScreen < kTableSettleSeconds) return AutoPlayStep::Wait("table opening");
  // A new serial opens a fresh allowance of six touches; without the reset, the flags of the last
  // turn would block the hint and the play.
  if (view.turnSerial != turn_) {
    turn_ = view.turnSerial;
    touchesThisTurn_ = 0;
    hintedThisTurn_ = playedThisTurn_ = trusteeAskedThisTurn_ = readingPickedThisTurn_ = false;
  }
  const uint8_t count = static_cast<uint8_t>(std::min<size_t>(view.hand.size(), 20));
  if (Has(view, "btn_start_0")) {
    return TouchInTurn(view, "btn_start_0", "start without showing the hand");
  }
  const bool canCall = Has(view, "btn_call_1"), canDecline = Has(view, "btn_call_0");
  if (canCall || canDecline) {
    const bool call = CBotStrategy::WantsToCall(view.hand.data(), count);
    // Calls when that is wanted and offered, or when declining is not offered; wanting to call
    // with only btn_call_0 touchable ends in a decline.
    if ((call && canCall) || !canDecline) return TouchInTurn(view, "btn_call_1", "call");
    return TouchInTurn(view, "btn_call_0", "do not call");
  }
  const bool canGrab = Has(view, "btn_grab_1"), canLetGo = Has(view, "btn_grab_0");
  if (canGrab || canLetGo) {
    const bool grab = CBotStrategy::WantsToGrab(view.hand.data(), count);
    if ((grab && canGrab) || !canLetGo) return TouchInTurn(view, "btn_grab_1", "grab");
    return TouchInTurn(view, "btn_grab_0", "do not grab");
  }
  if (Has(view, "btnready")) {
    if (!view.handsWanted) return AutoPlayStep::Wait("all hands played");
    // Not counted by TouchInTurn, so touches used up in the last turn cannot hold back the next
    // hand.
    return AutoPlayStep::Tap("btnready", "ready for the next hand");
  }
  if (view.gameStatus == kStatusPlaying) return DecidePlay(view);
  return AutoPlayStep::Wait("table");
}

AutoPlayStep CAutoPlayDecider::DecidePlay(const AutoPlayView& view) {
  if (mode_ == AutoPlayMode::Trustee) {
    if (view.ownTrustee) return AutoPlayStep::Wait("trustee plays");
    if (Has(view, "btntrust") && !trusteeAskedThisTurn_) {
      trusteeAskedThisTurn_ = true;
      return TouchInTurn(view, "btntrust", "switch trustee on");
    }
    return AutoPlayStep::Wait("waiting for trustee");
  }
  if (view.ownTrustee && Has(view, "btncanceltrust")) {
    return TouchInTurn(view, "btncanceltrust", "take the hand back from trustee");
  }
  // Tested before the turn and btn_play, so an open reading choice is answered even when btn_play
  // cannot be touched.
  if (Has(view, "Panel_Scard")) return DecideReading(view);
  if (!view.ownTurn || !Has(view, "btn_play")) return AutoPlayStep::Wait("other player's turn");
  if (!hintedThisTurn_) {
    hintedThisTurn_ = true;
    return TouchInTurn(view, "btn_help", "ask for a hint");
  }
  // A refused play leaves the turn here: pass when allowed, or look for another hint.
  if (!playedThisTurn_ && view.selectedCards != 0) {
    // A selectedCards of -1 (unknown) counts as a raised hint; only 0 says that nothing is raised,
    // and then the code falls through to pass or another hint.
    playedThisTurn_ = true;
    return TouchInTurn(view, "btn_play", "play the hint");
  }
  if (Has(view, "btn_pass")) return TouchInTurn(view, "btn_pass", "pass");
  // Cleared so that the new hint may be played. If each play is refused and passing is not
  // offered, the turn runs hint, play, hint, play, hint, play, and the seventh step is a wait.
  playedThisTurn_ = false;
  return TouchInTurn(view, "btn_help", "ask for another hint");
}

AutoPlayStep CAutoPlayDecider::DecideReading(const AutoPlayView& view) {
  // The first reading once a turn; a reading the table refuses closes the choice and the
  // turn goes on as after a refused play (pass, or another hint). A choice that opens
  // again in the same turn is closed.
  if (!readingPickedThisTurn_ && Has(view, "btn_card1")) {
    readingPickedThisTurn_ = true;
    return TouchInTurn(view, "btn_card1", "play the first reading");
  }
  AutoPlayStep close = TouchInTurn(view, "Panel_Scard", "close the reading choice");
  // TouchInTurn may have returned a wait at the limit, which must stay a wait; only a real tap is
  // changed.
  if (close.kind == AutoPlayStep::Kind::Tap) close.kind = AutoPlayStep::Kind::TapBeside;
  return close;
}
