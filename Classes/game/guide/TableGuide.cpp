/*
 * Leads a new player through a hand at the table. Scene events frame a target on a HelpLayer and
 * give it a notification id as the step; when the player answers, that id comes back through
 * Notify, which runs the matching action or shows the next step. The order is ready, call, start,
 * sweep, play, exit, with sweep and play repeated when the turn returns. The steps share current_,
 * so an overlay must exist before a target is added.
 */
#include "game/guide/TableGuide.h"

#include <algorithm>

#include "base/CMessageCenter.h"
#include "base/NotifyIds.h"
#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "engine/ui/Widget.h"
#include "game/TableStage.h"
#include "game/UIPoker.h"
#include "game/guide/HelpLayer.h"
#include "web/WebAction.h"
#include "web/data/CGameConfig.h"
#include "web/ui/UserWebAction.h"

namespace {

constexpr int kOverlayZ = 9999;
constexpr int kGuideFinishedState = 2;

// Notify handles the same six ids; a new step needs its id both here and there, or its answer goes
// unheard.
const EN_NOTIFY_ID kSteps[] = {EN_NOTIFY_GUIDE_4197, EN_NOTIFY_GUIDE_4198, EN_NOTIFY_GUIDE_4199,
                               EN_NOTIFY_GUIDE_4201, EN_NOTIFY_GUIDE_4202, EN_NOTIFY_GUIDE_4203};

// The guide deal is fixed, so the hand size says which play the player is taught:
// the cards to sweep over, the bubble's tip, and the play then selected (with 20 cards
// the straight also takes the 5, which the sweep leaves out).
struct CardLesson {
  int handSize;  // 0: any other size
  std::vector<uint8_t> swept;
  int tip;
  std::vector<uint8_t> play;
};

// The lessons follow one another: 20 cards less the nine played leave 11, less four leave 7, less
// five leave 2, a size no row names and the last row serves.
const CardLesson kLessons[] = {
    {20, {0x16, 0x17, 0x08, 0x29, 0x2A, 0x3B, 0x2C, 0x0D}, 1,
     {0x05, 0x16, 0x17, 0x08, 0x29, 0x2A, 0x3B, 0x2C, 0x0D}},
    {11, {0x03, 0x13, 0x23, 0x33}, 2, {0x03, 0x13, 0x23, 0x33}},
    {7, {0x1D, 0x2D, 0x02, 0x12, 0x22}, 3, {0x1D, 0x2D, 0x02, 0x12, 0x22}},
    {0, {0x4E, 0x4F}, 4, {0x4E, 0x4F}},
};

const CardLesson& LessonFor(size_t handSize) {
  for (const CardLesson& l : kLessons) {
    if (l.handSize == static_cast<int>(handSize)) return l;
  }
  // An unlisted size, such as 2, gets the row at index 3, so adding a row before it means moving
  // this index along.
  return kLessons[3];
}

}  // namespace

TableGuide::TableGuide(engine::Layer& scene, TableStage& stage, Actions actions)
    : scene_(scene), stage_(stage), actions_(std::move(actions)) {
  listen(true);
}

TableGuide::~TableGuide() { listen(false); }

void TableGuide::listen(bool on) {
  for (EN_NOTIFY_ID id : kSteps) {
    if (on) {
      CMessageCenter::getInstance()->AddListenner(id, this);
    } else {
      CMessageCenter::getInstance()->RemoveListenner(id, this);
    }
  }
}

bool TableGuide::IsRunning() { return CGameConfig::getInstance()->getGuideState() != 0; }

HelpLayer& TableGuide::newOverlay() {
  // HideHelp comes before current_ is replaced, since afterwards nothing here refers to the
  // earlier overlay.
  if (current_) current_->HideHelp();
  current_ = HelpLayer::create();
  scene_.addChild(current_, kOverlayZ);
  return *current_;
}

void TableGuide::highlightWidget(const char* name) {
  engine::ui::Widget* widget = stage_.widget(name);
  if (widget == nullptr) engine::log("guide: the table has no widget %s", name);
  // A missing widget is passed on as null, which AddNode ignores; with nothing framed, ShowHelp
  // then shows no step.
  current_->AddNode(widget);
}

// ---- The steps ------------------------------------------------------------------------------

void TableGuide::onSeated() {
  if (!IsRunning()) return;
  stage_.show("panel_comeintips", false);
  stage_.drawAvatars();
  stage_.show("btnready", true);
  newOverlay();
  highlightWidget("btnready");
  current_->ShowHelp(HelpLayer::kTap, EN_NOTIFY_GUIDE_4197, 0);
}

void TableGuide::onDealShown() {
  if (!IsRunning()) return;
  newOverlay();
  highlightWidget("btn_call_1");
  current_->ShowHelp(HelpLayer::kTap, EN_NOTIFY_GUIDE_4198, 0);
}

void TableGuide::onLandlordKnown() {
  if (!IsRunning()) return;
  newOverlay();
  // The do-not-call button is hidden now; the frame goes to its place, over "normal start".
  highlightWidget("btn_call_0");
  current_->ShowHelp(HelpLayer::kTap, EN_NOTIFY_GUIDE_4199, 0);
}

void TableGuide::onPlayBegun() {
  if (!awaitingPlay_) return;
  awaitingPlay_ = false;
  if (IsRunning()) showCardGuide();
}

void TableGuide::onTurnAfterPass() {
  if (!IsRunning()) return;
  showCardGuide();
}

void TableGuide::showCardGuide() {
  if (current_) current_->HideHelp();
  UIPoker* hand = stage_.handView();
  if (hand == nullptr || !current_) return;
  hand->unSelectAllCard();
  const CardLesson& lesson = LessonFor(hand->getCardCount());
  for (uint8_t card : lesson.swept) {
    const tagMyNode shown = hand->getCardByValue(card);
    // Lesson cards without a sprite in the hand are skipped, so the sweep asks just for cards on
    // show.
    if (shown.background) current_->AddNode(shown.background.get());
  }
  current_->ShowHelp(HelpLayer::kSweepHorizontal, EN_NOTIFY_GUIDE_4201, lesson.tip);
}

void TableGuide::showPlayStep() {
  current_->HideHelp();
  if (UIPoker* hand = stage_.handView()) {
    // The lesson is looked up again by hand size, so the hand must not change between the sweep
    // and this step. With 20 cards, eight were swept and nine are selected.
    const CardLesson& lesson = LessonFor(hand->getCardCount());
    hand->setSelectedCard(lesson.play.data(), static_cast<int>(lesson.play.size()));
  }
  highlightWidget("btn_play");
  current_->ShowHelp(HelpLayer::kTap, EN_NOTIFY_GUIDE_4202, 0);
}

void TableGuide::onHandEnded() {
  if (!IsRunning()) return;
  // Just the server is told here; the local state changes at the exit step.
  user_web::SendUserAction(web_action::kGuideFinished);
}

void TableGuide::onEndShown() {
  if (!IsRunning()) return;
  if (!current_) newOverlay();
  current_->ClearNode();
  highlightWidget("btnexit");
  current_->ShowHelp(HelpLayer::kTap, EN_NOTIFY_GUIDE_4203, 0);
}

// ---- Answers --------------------------------------------------------------------------------

void TableGuide::Notify(CNotification* n) {
  if (n == nullptr || !current_) return;
  switch (n->id) {
    case EN_NOTIFY_GUIDE_4197:
      // Hidden before the action, because the handler may already bring up the next step, which a
      // later HideHelp would hide instead.
      current_->HideHelp();
      actions_.ready();
      return;
    case EN_NOTIFY_GUIDE_4198:
      current_->HideHelp();
      actions_.call();
      return;
    case EN_NOTIFY_GUIDE_4199:
      current_->HideHelp();
      // Set before start(), so an onPlayBegun called from inside it already finds the flag.
      awaitingPlay_ = true;
      actions_.start();  // play begins through the scene, which then calls onPlayBegun
      return;
    case EN_NOTIFY_GUIDE_4201:
      showPlayStep();
      return;
    case EN_NOTIFY_GUIDE_4202:
      current_->HideHelp();
      actions_.play();
      return;
    case EN_NOTIFY_GUIDE_4203:
      current_->HideHelp();
      CGameConfig::getInstance()->setGuideState(kGuideFinishedState);
      actions_.exit();
      return;
    default:
      return;
  }
}
