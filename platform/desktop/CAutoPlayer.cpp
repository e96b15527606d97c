/*
 * Plays the local seat from two sides: hub notifications change counters and flags, and Update,
 * called once a frame, reads them together with a fresh probe of the running scene. Update first
 * settles the reasons to stop, then the pictures, and only then asks the decider for a step and
 * carries it out as a touch. Both sides share the clock now_, which advances only in Update, so a
 * time stamp set by a notification is the time of the latest frame. Once the state leaves Running,
 * Notify and Update return at once and only the queries remain useful.
 */
#include "CAutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "CScreenshotSaver.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/tagUserData.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTestDriver.h"
#include "game/GameScene.h"
#include "game/LazaLayer.h"
#include "game/LazaScene.h"
#include "game/UIPoker.h"
#include "lobby/CLobbyRoomList.h"
#include "protocol/LoginRecvMessages.h"

namespace {

// The constructor and the destructor both walk this list, so an id added here is registered and
// removed alike. An id without its own case in Notify counts as a move of the turn.
constexpr EN_NOTIFY_ID kListened[] = {
    EN_NOTIFY_SEND_CARD,    EN_NOTIFY_LAND_SCORE,   EN_NOTIFY_GRAB_LANDLORD,
    EN_NOTIFY_BRIGHT_START, EN_NOTIFY_GAME_START,   EN_NOTIFY_OUT_CARD,
    EN_NOTIFY_PASS_CARD,    EN_NOTIFY_GAME_END,     EN_NOTIFY_USER_RETURN,
    EN_NOTIFY_USER_TRUSTEE, EN_NOTIFY_LOGON_FAILED, EN_NOTIFY_LOGIN_ROOM_FAILED,
};

// The controls the decider may ask for.
const std::vector<std::string> kControls = {
    "btnstart",    "btn_upgradenext", "item1",      "item2",          "btn2",        "btnready",
    "btn_start_0", "btn_call_0",      "btn_call_1", "btn_grab_0",     "btn_grab_1",  "btn_play",
    "btn_pass",    "btn_help",        "btntrust",   "btncanceltrust", "Panel_Scard", "btn_card1",
};
// A touch beside the controls of a panel lands this far inside its lower left corner.
constexpr float kBesideInset = 8.0f;
// The names searched run from btn_room0 to btn_room3.
constexpr int kRoomButtonsPerPage = 4;
// The hand view must hold at least this many cards before the deal picture is taken; a larger hand
// passes too.
constexpr uint8_t kFullDeal = 17;

// Writes `chair` only on success. The result indexes per-seat arrays such as lGameScore and
// m_bHandCardData, so a missing user record or a chair outside 0 to 2 has to be turned away here.
bool OwnChair(uint16_t& chair) {
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  if (me == nullptr || me->wChairID >= 3) return false;
  chair = me->wChairID;
  return true;
}

// BuildView offers the tags of these buttons to the decider, and Execute searches the same list
// again for the chosen one, so both apply the same test of what a touch reaches.
std::vector<std::shared_ptr<engine::ui::Widget>> RoomButtons(const engine::Node* root) {
  std::vector<std::shared_ptr<engine::ui::Widget>> out;
  for (int i = 0; i < kRoomButtonsPerPage; ++i) {
    for (auto& button : CScreenProbe::FindAll(root, "btn_room" + std::to_string(i))) {
      if (CScreenProbe::Reachable(*button)) out.push_back(button);
    }
  }
  return out;
}

}  // namespace

// `progress` must hold a callable, since it is called without a test. Registration comes last,
// when the members a notification uses are all set.
CAutoPlayer::CAutoPlayer(int hands, AutoPlayMode mode, AutoPlayKind kind, CScreenshotSaver* shots,
                         LineSink progress)
    : hands_(hands),
      kind_(kind),
      decider_(mode, kind),
      shots_(shots),
      progress_(std::move(progress)) {
  CMessageCenter* hub = CMessageCenter::getInstance();
  for (EN_NOTIFY_ID id : kListened) hub->AddListenner(id, this);
}

// The hub was given a plain pointer to this object, so each registration has to be undone before
// the object goes away.
CAutoPlayer::~CAutoPlayer() {
  CMessageCenter* hub = CMessageCenter::getInstance();
  for (EN_NOTIFY_ID id : kListened) hub->RemoveListenner(id, this);
}

std::string CAutoPlayer::Describe() const {
  const std::string played =
      " (" + std::to_string(handsPlayed_) + " of " + std::to_string(hands_) + " hands played)";
  switch (screen_) {
    case AutoScreen::Start:
      return "on the start scene" + played;
    case AutoScreen::Lobby:
      return "in the lobby" + played;
    case AutoScreen::Table:
      // After the last hand has ended, handsPlayed_ + 1 would run past the total: with 3 of 3
      // played it gives 4, and the minimum keeps the text at "hand 3 of 3".
      return std::string("at the ") + AutoPlayKindName(kind_) + " table, hand " +
             std::to_string(std::min(handsPlayed_ + 1, hands_)) + " of " + std::to_string(hands_);
    case AutoScreen::PlaceholderStart:
    case AutoScreen::Unknown:
      break;
  }
  return "with no scene running" + played;
}

// The first stop wins; a later call changes neither state nor reason. It only records the outcome,
// so a caller that must not go on has to return by itself.
void CAutoPlayer::Stop(State state, const std::string& reason) {
  if (state_ != State::Running) return;
  state_ = state;
  stopReason_ = reason;
  engine::log("autoplay: %s", reason.c_str());
}

// ---- Notifications ------------------------------------------------------------------------

void CAutoPlayer::Notify(CNotification* n) {
  if (state_ != State::Running) return;
  switch (n->id) {
    case EN_NOTIFY_LOGON_FAILED: {
      const auto* error = static_cast<const net_recv::CGpLogonError*>(n->data);
      std::string text = error != nullptr ? error->szText : "";
      GBKToUTF8(text);
      const int code = error != nullptr ? error->head.lErrorCode : -1;
      engine::log("autoplay: the logon was refused (%d): %s", code, text.c_str());
      // The start scene answers some refusals with another logon; past that nothing a
      // player touches helps.
      if (++logonRefusals_ >= kMaxLogonRefusals) {
        // Refusals add up over the whole run, as nothing here sets the count back. With a limit of
        // 3, the first two are only logged and the third ends the run.
        Stop(State::Failed, "the logon was refused " + std::to_string(logonRefusals_) +
                                " times, last (" + std::to_string(code) + "): " + text);
      }
      return;
    }
    case EN_NOTIFY_LOGIN_ROOM_FAILED:
      // Only logged: the state stays Running, and the decider is asked again at a later look.
      engine::log("autoplay: the gateway refused the room");
      return;
    case EN_NOTIFY_USER_TRUSTEE: {
      const CGameTable& table = CLandlordGame::Game()->GetGameTable();
      uint16_t chair = 0;
      if (OwnChair(chair) && table.m_Trustee.wChairID == chair) {
        ownTrustee_ = table.m_Trustee.wTrustee != 0;
      }
      // Raised for a change at any seat, so the decider sees a new turn serial even when the own
      // trustee state stayed the same.
      ++turnSerial_;
      return;
    }
    case EN_NOTIFY_SEND_CARD:
      ownTrustee_ = false;
      // A deal beyond the wanted number of hands asks for no picture, as its file would carry a
      // hand number above hands_.
      if (handsPlayed_ < hands_) {
        dealPicturePending_ = true;
        dealSince_ = now_;
      }
      ++turnSerial_;
      return;
    case EN_NOTIFY_GAME_END:
      // The serial moves before OnHandEnd, which may return early without counting the hand; the
      // turn has moved on in either case.
      ++turnSerial_;
      OnHandEnd();
      return;
    case EN_NOTIFY_GAME_START:
      ++turnSerial_;
      // The wildcard table reveals its wildcard rank at the game start.
      if (kind_ == AutoPlayKind::Wildcard && handsPlayed_ < hands_) {
        revealPicturePending_ = true;
        revealSince_ = now_;
        revealReelSeen_ = false;
      }
      return;
    default:
      ++turnSerial_;  // the turn moved on (a bid, a play, a pass, a start, a return)
      return;
  }
}

// Counts the hand and prints its line, but does not end the run: Update reports Done only after
// the result picture has been dealt with.
void CAutoPlayer::OnHandEnd() {
  uint16_t chair = 0;
  if (!OwnChair(chair)) {
    engine::log("autoplay: a hand ended without an own seat; not counted");
    return;
  }
  // A further game end after the last wanted hand is ignored, so the count cannot pass hands_.
  if (handsPlayed_ >= hands_) return;
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  // Taken from the model, not from kind_, because the two tables keep their settlement in separate
  // records; the wrong one would yield a score that is not this hand's.
  const bool wildcard = game->m_wCurKindID == CLandlordGame::kKindWildcard;
  const CMD_S_GameEnd& end = wildcard ? table.m_LzGameEnd : table.m_GameEnd;
  const int32_t score = end.lGameScore[chair];
  ++handsPlayed_;
  // A score of 0 is no win, and the closing line derives the losses as hands minus wins: 3 hands
  // with 1 win are reported as 2 lost.
  if (score > 0) ++wins_;
  char line[160];
  std::snprintf(line, sizeof(line), "ddz: %s hand %d of %d: landlord chair %u, result %+d",
                AutoPlayKindName(kind_), handsPlayed_, hands_,
                static_cast<unsigned>(table.m_wBankerUser), static_cast<int>(score));
  progress_(line);
  // A deal or reveal picture still waiting is dropped. The count has already gone up, so taken now
  // it would be saved under the number of the next hand.
  dealPicturePending_ = false;
  revealPicturePending_ = false;
  resultPicturePending_ = true;
  resultSince_ = now_;
  // Negative means the result panel has not been seen yet for this hand.
  resultPanelSince_ = -1;
}

// ---- Frames -------------------------------------------------------------------------------

void CAutoPlayer::Update(float dt) {
  if (state_ != State::Running) return;
  // The clock moves first, so all comparisons in this frame use the same time.
  now_ += dt;
  const ScreenInfo info = CScreenProbe::Probe();
  // A change of screen restarts the time on screen, which the placeholder test below and the
  // decider's settling times are measured against.
  if (info.screen != screen_) {
    screen_ = info.screen;
    screenSince_ = now_;
    engine::log("autoplay: now %s", Describe().c_str());
  }
  if (info.screen == AutoScreen::PlaceholderStart) {
    Stop(State::Placeholder, "the start scene is not installed (the core's stand-in runs)");
    return;
  }
  // A layout may be missing for a moment while a scene comes up. Only a screen that has lasted 3
  // seconds counts: one that appeared at 10.0 stops the run from 13.0 on if it is still not built.
  if (info.screen != AutoScreen::Unknown && !info.built &&
      now_ - screenSince_ >= kPlaceholderSeconds) {
    Stop(State::Placeholder, "the " + CScreenProbe::ScreenName(info.screen) +
                                 " scene is not built yet (no \"" +
                                 CScreenProbe::RootName(info.screen) + "\")");
    return;
  }
  // A new player is taken to the novice guide first; the autoplay declines it the way a
  // player does, with the back key, and plays its hands in a room.
  if (info.screen == AutoScreen::Table && CGameConfigFlags::getInstance()->isGuideMode()) {
    // The back key shares nextLook_ with the touches, so it is repeated no sooner than 0.6 seconds
    // later. While the guide runs, the return below keeps both the pictures and the decider out.
    if (info.built && now_ >= nextLook_) {
      engine::log("autoplay: the novice guide is declined (back key)");
      engine::ui::UiTestDriver().pressBack();
      nextLook_ = now_ + kPauseAfterTouch;
    }
    return;
  }
  // Comes before the test for the end, because it may settle the last result picture in this very
  // frame.
  WatchPictures(info, dt);
  if (state_ != State::Running) return;
  // The last hand must be counted and its result picture settled; without the second condition the
  // run would end before the picture could be saved.
  if (!resultPicturePending_ && handsPlayed_ >= hands_) {
    progress_("ddz: autoplay done: " + std::to_string(handsPlayed_) + " " +
              AutoPlayKindName(kind_) + (handsPlayed_ == 1 ? " hand, " : " hands, ") + std::to_string(wins_) + " won, " +
              std::to_string(handsPlayed_ - wins_) + " lost, gold " +
              std::to_string(CGamePlayer::getInstance()->m_lGold));
    Stop(State::Done, "all hands played");
    return;
  }
  // A player looks at the dealt cards before the first decision of a hand.
  if (now_ < nextLook_ || !info.built || dealPicturePending_) return;
  // Set before the decision, so a Wait or a touch that found no target is looked at again after
  // 0.25 seconds. A touch that was carried out replaces this with the longer pause below.
  nextLook_ = now_ + kLookInterval;
  const AutoPlayStep step = decider_.Decide(BuildView(info), now_);
  if (step.kind == AutoPlayStep::Kind::GiveUp) {
    Stop(State::Failed, step.why + " " + Describe());
    return;
  }
  if (step.kind != AutoPlayStep::Kind::Wait && Execute(step, info)) {
    nextLook_ = now_ + kPauseAfterTouch;
  }
}

// Collects one snapshot for the decider without changing anything. The lobby and table parts are
// filled only on their own screens and otherwise keep their defaults.
AutoPlayView CAutoPlayer::BuildView(const ScreenInfo& info) const {
  AutoPlayView view;
  view.screen = info.screen;
  view.secondsOnScreen = now_ - screenSince_;
  // Only names listed in kControls are looked up, so a control missing from that list never
  // appears touchable to the decider.
  view.touchable = CScreenProbe::Touchable(info.root, kControls);
  view.turnSerial = turnSerial_;
  view.handsWanted = handsPlayed_ < hands_;
  CLandlordGame* game = CLandlordGame::Game();
  view.gold = CGamePlayer::getInstance()->m_lGold;
  if (info.screen == AutoScreen::Lobby) {
    for (const auto& button : RoomButtons(info.root)) {
      // The tag of a room button is the server id; Execute compares it with the id the decider
      // returns.
      view.roomButtons.push_back(static_cast<uint16_t>(button->getTag()));
    }
    for (const tagGameServer& room : game->m_vecGameServer) {
      view.rooms.push_back(AutoRoom{room.wServerID, room.wKindID, room.wSortID,
                                    CLobbyRoomList::MinGold(room), CLobbyRoomList::MaxGold(room)});
    }
  }
  if (info.screen == AutoScreen::Table) {
    const CGameTable& table = game->GetGameTable();
    view.gameStatus = game->m_bGameStatus;
    uint16_t chair = 0;
    // Without an own seat the hand stays empty and ownTurn false, so the decider is shown no turn
    // to act in.
    if (OwnChair(chair)) {
      // The count comes from the model and is capped, so the copy takes no more than kMaxHandCards
      // cards.
      const int count =
          std::min<int>(table.m_vwPlayingCardsCount[chair], CGameTable::kMaxHandCards);
      view.hand.assign(table.m_bHandCardData[chair], table.m_bHandCardData[chair] + count);
      view.ownTurn = table.m_wCurrentUser == chair;
    }
    view.ownTrustee = ownTrustee_;
    // With a table scene at hand, its own trustee state replaces the one tracked from
    // notifications. Without a hand view, selectedCards keeps its -1 for unknown.
    if (info.table != nullptr) {
      view.ownTrustee = info.table->isOwnTrustee();
      if (UIPoker* hand = info.table->handView()) view.selectedCards = hand->getSelectedCardCnt();
    }
  }
  return view;
}

// Returns true only when input was sent, which decides between the long pause and the short look
// interval in Update. Several widgets may share a name, so the first reachable one is used.
bool CAutoPlayer::Execute(const AutoPlayStep& step, const ScreenInfo& info) {
  engine::ui::UiTestDriver driver;
  switch (step.kind) {
    case AutoPlayStep::Kind::Tap:
      for (const auto& widget : CScreenProbe::FindAll(info.root, step.widget)) {
        if (!CScreenProbe::Reachable(*widget)) continue;
        engine::log("autoplay: %s (\"%s\")", step.why.c_str(), step.widget.c_str());
        driver.tap(*widget);
        return true;
      }
      engine::log("autoplay: \"%s\" is not reachable; not touched", step.widget.c_str());
      return false;
    case AutoPlayStep::Kind::TapBeside:
      for (const auto& widget : CScreenProbe::FindAll(info.root, step.widget)) {
        if (!CScreenProbe::Reachable(*widget)) continue;
        const engine::Rect box = widget->getWorldBoundingBox();
        engine::log("autoplay: %s (beside the controls of \"%s\")", step.why.c_str(),
                    step.widget.c_str());
        // A panel whose lower left corner lies at (100, 50) is touched at (108, 58).
        driver.tapAt(engine::Vec2(box.getMinX() + kBesideInset, box.getMinY() + kBesideInset));
        return true;
      }
      engine::log("autoplay: \"%s\" is not reachable; not touched", step.widget.c_str());
      return false;
    case AutoPlayStep::Kind::TapRoom:
      for (const auto& button : RoomButtons(info.root)) {
        if (button->getTag() != step.serverId) continue;
        engine::log("autoplay: %s (\"%s\")", step.why.c_str(), button->getName().c_str());
        driver.tap(*button);
        return true;
      }
      engine::log("autoplay: no button of room %u to touch", step.serverId);
      return false;
    case AutoPlayStep::Kind::PressBack:
      engine::log("autoplay: %s (back key)", step.why.c_str());
      driver.pressBack();
      return true;
    // Update handles both kinds before calling, so they send nothing here.
    case AutoPlayStep::Kind::Wait:
    case AutoPlayStep::Kind::GiveUp:
      break;
  }
  return false;
}

// The flag is cleared even when no picture is saved, because Update holds back decisions while it
// is set. The running hand is not counted yet, hence the + 1: the first deal is saved as
// hand1_deal.
void CAutoPlayer::TakeDealPicture() {
  dealPicturePending_ = false;
  if (shots_ != nullptr && shots_->Enabled()) {
    shots_->Save("hand" + std::to_string(handsPlayed_ + 1) + "_deal");
  }
}

// Judges the reveal by how far the reel has moved since it was first seen. If the reel distance
// were 1000, the picture would be due once the reel stood at least 990 above its starting height.
void CAutoPlayer::WatchReveal(const ScreenInfo& info) {
  // The cast gives null for no table as well as for another kind of table; the picture then comes
  // by the time limit alone.
  auto* laza = dynamic_cast<LazaScene*>(info.table);
  LazaLayer* reveal = laza != nullptr ? laza->revealLayer() : nullptr;
  bool shown = false;
  if (reveal != revealLayer_) {
    // Compared by identity only: the layer of an earlier hand is never read.
    revealLayer_ = reveal;
    revealReelSeen_ = false;
  }
  if (reveal != nullptr && reveal->root()) {
    const engine::Node* root = reveal->root().get();
    const auto reels = CScreenProbe::FindAll(root, "panel_none");
    const auto cards = CScreenProbe::FindAll(root, "lastCard");
    if (!reels.empty()) {
      const float y = reels.front()->getPositionY();
      if (!revealReelSeen_) {
        revealReelSeen_ = true;
        revealReelStartY_ = y;
      }
      shown = reels.front()->isShownInTree() &&
              y - revealReelStartY_ >= kRevealReelShare * LazaLayer::kReelDistance;
    }
    // A slow frame may pass the reel's last moments: the rank's card then shows.
    if (!cards.empty() && cards.front()->isShownInTree()) shown = true;
  }
  // Waits until the rank shows or 4 seconds have passed since the game start. Either way the flag
  // is cleared, so a hand gets at most one reveal picture.
  if (!shown && now_ - revealSince_ < kRevealPictureLatest) return;
  revealPicturePending_ = false;
  if (!shown) engine::log("autoplay: no wildcard reveal seen; its picture shows the table");
  if (shots_ != nullptr && shots_->Enabled()) {
    shots_->Save("hand" + std::to_string(handsPlayed_ + 1) + "_reveal");
  }
}

// The flags are worked off even without screenshots, since they also set the pace: the deal flag
// holds back the decisions and the result flag the end of the run.
void CAutoPlayer::WatchPictures(const ScreenInfo& info, float) {
  const bool pictures = shots_ != nullptr && shots_->Enabled();
  if (revealPicturePending_) WatchReveal(info);
  if (dealPicturePending_) {
    UIPoker* hand = info.table != nullptr ? info.table->handView() : nullptr;
    // The number of cards alone is not enough, as cards may still be moving to their places.
    const bool dealt =
        hand != nullptr && hand->getCardCount() >= kFullDeal && hand->pendingMoveCount() == 0;
    if (dealt || now_ - dealSince_ >= kDealPictureLatest) TakeDealPicture();
  }
  if (resultPicturePending_) {
    // Only the first sighting of the panel is timed; later frames must not push the picture back.
    if (resultPanelSince_ < 0 && info.root != nullptr) {
      for (const auto& panel : CScreenProbe::FindAll(info.root, "panel_endscore0")) {
        if (panel->isShownInTree()) resultPanelSince_ = now_;
      }
    }
    const bool panelShown =
        resultPanelSince_ >= 0 && now_ - resultPanelSince_ >= kResultPictureDelay;
    // A panel first seen at 20.0 gives a picture from 20.4 on. If no panel appears after a hand
    // that ended at 19.0, the picture is taken from 23.0 on.
    if (panelShown || now_ - resultSince_ >= kResultPictureLatest) {
      resultPicturePending_ = false;
      // OnHandEnd has already counted this hand, so the number is used without + 1 and matches
      // that of the hand's deal picture.
      if (pictures) shots_->Save("hand" + std::to_string(handsPlayed_) + "_result");
    }
  }
}
