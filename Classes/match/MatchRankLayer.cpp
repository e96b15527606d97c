/*
 * Draws the state of a match over the game table: sign-up, countdown, stage progress, ranking and
 * result. The figures live in MatchData and CLandlordGame; Notify turns each notice into a redraw
 * of the part concerned, and the buttons send requests through match_send. Delayed panels go
 * through showLater and are withdrawn with stopAndHide or setMatchLevel(0). A visible result holds
 * back the waiting panels and the sign-up panel until menuTryAgain clears it. A match must be
 * selected by setMatchBaseInfo before currentMatch can find its record.
 */
#include "match/MatchRankLayer.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/MatchData.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/gfx/actions/RepeatForever.h"
#include "engine/gfx/actions/RotateBy.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "match/MatchSend.h"
#include "match/MatchTexts.h"
#include "web/ui/CDownloadImage.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// The constructor and destructor both walk this list, so an id added here is registered and
// removed alike. It also needs a case in Notify, which ignores ids it does not know.
const EN_NOTIFY_ID kListened[] = {
    EN_NOTIFY_MATCH_103,    EN_NOTIFY_MATCH_108,  EN_NOTIFY_MATCH_110,           EN_NOTIFY_MATCH_113,
    EN_NOTIFY_MATCH_STATUS, EN_NOTIFY_MATCH_PROCESS, EN_NOTIFY_MATCH_PRIZE,     EN_NOTIFY_MATCH_USER,
    EN_NOTIFY_MATCH_SIGNUP_RESULT, EN_NOTIFY_MATCH_WAIT, EN_NOTIFY_MATCH_118, EN_NOTIFY_MATCH_MENU,
    EN_NOTIFY_MATCH_120};
constexpr int kTypeScheduled = 3;
// Each result panel has its prize widgets named from PrizeItem0; this is how many of them are
// hidden before a result is filled in.
constexpr int kPrizeItemsShown = 2;
const engine::Color3B kPassedStageColour{165, 28, 28};
const engine::Color3B kStageColour{255, 185, 47};

// Takes both plain labels and digit labels. A null scope, a missing widget or another widget class
// is passed over in silence, so callers need not check.
void SetText(const Widget* scope, const char* name, const std::string& text) {
  auto w = scope ? engine::ui::findWidget(scope, name) : nullptr;
  if (auto* label = dynamic_cast<engine::ui::Text*>(w.get())) {
    label->setText(text);
  } else if (auto* digits = dynamic_cast<engine::ui::DigitText*>(w.get())) {
    digits->setString(text);
  }
}

void Show(const Widget* scope, const char* name, bool on) {
  if (auto w = scope ? engine::ui::findWidget(scope, name) : nullptr) w->setVisible(on);
}

// A missing widget counts as hidden.
bool Shown(const Widget* scope, const char* name) {
  auto w = scope ? engine::ui::findWidget(scope, name) : nullptr;
  return w && w->isVisible();
}

// Fraction(3, 48) gives "3/48".
std::string Fraction(long long a, long long b) { return std::to_string(a) + "/" + std::to_string(b); }

std::string Toast(const char* key) { return CGlobal::getInstance()->GetText(key); }

}  // namespace

// The destructor unregisters the listeners of a layer whose layout failed, as the shared pointer
// drops it here.
std::shared_ptr<MatchRankLayer> MatchRankLayer::create() {
  auto layer = std::make_shared<MatchRankLayer>();
  if (!layer->init()) return nullptr;
  return layer;
}

std::shared_ptr<engine::Node> MatchRankLayer::scene() {
  auto scene = engine::SceneNode::create();
  if (auto layer = create()) scene->addChild(layer);
  return scene;
}

// Keeps one layer per table: an existing one is returned as it is, and the onStay given with that
// call is not used. Returns null without a table or when the layout cannot be built.
std::shared_ptr<MatchRankLayer> MatchRankLayer::attachTo(engine::Node* table, std::function<void()> onStay) {
  if (table == nullptr) return nullptr;
  for (const auto& child : table->getChildren()) {
    if (auto existing = std::dynamic_pointer_cast<MatchRankLayer>(child)) return existing;
  }
  auto layer = create();
  if (!layer) return nullptr;
  layer->setOnStay(std::move(onStay));
  table->addChild(layer, kZOrder);
  return layer;
}

// Registration comes before init has set root_, which is why Notify checks root_ before it draws.
MatchRankLayer::MatchRankLayer() {
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->AddListenner(id, this);
}

MatchRankLayer::~MatchRankLayer() {
  for (EN_NOTIFY_ID id : kListened) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

std::shared_ptr<Widget> MatchRankLayer::widget(const char* name) const {
  return root_ ? engine::ui::findWidget(root_.get(), name) : nullptr;
}

// The layout is attached first because all later steps look widgets up under root_. The listeners
// are already in place by then.
bool MatchRankLayer::init() {
  setTouchEnabled(false);
  setKeypadEnabled(false);
  if (!AttachCenteredLayout(this, kLayoutFile, "MatchRankLayer", group_, root_)) return false;
  group_->setTouchPriority(-2);  // above the table's own buttons
  // These panels start hidden and are brought up later by the base information, a notice or a
  // button.
  for (const char* name : {"rankBtn", "matchRankLayout", "singUpPanel", "LevelUpPanel", "panel_startMatch",
                           "waitAllotPanel", "ProgressBarbg", "ResultPanelWin", "ResultPanelLose"}) {
    Show(root_.get(), name, false);
  }
  // Both result panels use the same item names, so each search is limited to its own panel.
  for (const char* panel : {"ResultPanelWin", "ResultPanelLose"}) {
    auto p = widget(panel);
    for (int i = 0; i < kPrizeItemsShown; ++i) {
      const std::string item = "PrizeItem" + std::to_string(i);
      Show(p.get(), item.c_str(), false);
    }
  }
  // The hidden "subrank" row is the pattern that showRanking clones. rankModel_ keeps it alive
  // when the list is emptied.
  if (auto list = engine::ui::findWidgetAs<engine::ui::ListView>(root_.get(), "matchranklist")) {
    rankModel_ = engine::ui::findWidget(root_.get(), "subrank");
    if (rankModel_) {
      rankModel_->setVisible(false);
      list->setItemModel(rankModel_);
    }
    list->removeAllItems();
  }
  // Without a current room the base score reads 0.
  const tagGameServer* room = CLandlordGame::Game()->CurRoom();
  SetText(root_.get(), "Label_Basescroe", std::to_string(room ? room->dwCellScore : 0));
  bindButtons();
  SetText(root_.get(), "leftTables", "0");
  // Cleared before InitMatchProgressUI, which builds the marks while this is false. If the stage
  // count is not known yet, EN_NOTIFY_MATCH_118 tries again.
  progressBuilt_ = false;
  setMatchBaseInfo();
  setMatchBaseInfo();
  InitMatchProgressUI();
  return true;
}

// Several buttons share a handler: btnReTray and btnCoutinue both start another try, and the
// ranking closes by a tap on itself as well as on rankBtn. A missing widget is logged and the rest
// are still bound.
void MatchRankLayer::bindButtons() {
  using Handler = void (MatchRankLayer::*)(Widget*, TouchEventType);
  const std::pair<const char*, Handler> buttons[] = {
      {"btnexitMatch", &MatchRankLayer::menuExitRoom},   {"btnSingIn", &MatchRankLayer::menuSignInMatch},
      {"btnSingOut", &MatchRankLayer::menuExitMatch},    {"btnReTray", &MatchRankLayer::menuTryAgain},
      {"btnCoutinue", &MatchRankLayer::menuTryAgain},    {"btnShare", &MatchRankLayer::menuShere},
      {"matchRankLayout", &MatchRankLayer::menuShowRank}, {"rankBtn", &MatchRankLayer::menuShowRank}};
  for (const auto& [name, handler] : buttons) {
    auto w = widget(name);
    if (!w) {
      engine::log("MatchRankLayer: %s has no \"%s\"", kLayoutFile, name);
      continue;
    }
    // The handler is copied with an initialiser because a structured binding cannot be captured by
    // plain name before C++20.
    w->addTouchEventListener([this, handler = handler](Widget* sender, TouchEventType type) {
      (this->*handler)(sender, type);
    });
  }
}

// Looks the record up anew at each call. When the selected match is unknown the result is an empty
// record, so matchType() gives 0 and the match is treated as not scheduled.
CMD_GP_MatchRoomInfo MatchRankLayer::currentMatch() const {
  const auto& matches = CLandlordGame::Game()->m_mapMatchRoom;
  auto it = matches.find(MatchData::Instance()->CurrentMatchId());
  return it == matches.end() ? CMD_GP_MatchRoomInfo{} : it->second;
}

int MatchRankLayer::matchType() const { return currentMatch().wMatchType; }

// Reads the panels' own visibility, so it turns true once the delay of showLater has passed, not
// when showPrize is called.
bool MatchRankLayer::resultShown() const {
  return Shown(root_.get(), "ResultPanelWin") || Shown(root_.get(), "ResultPanelLose");
}

// The rank stands in two places, beside the ranking and in the progress bar; setting both here
// keeps them equal.
void MatchRankLayer::setRankTexts() {
  const MatchData* data = MatchData::Instance();
  const std::string rank = Fraction(data->GetMyRank(), data->GetNowMatchUserCount());
  SetText(root_.get(), "myrank", rank);
  SetText(root_.get(), "MyMatchRank", rank);
}

// SelectMatchOfRoom must run first, because currentMatch() and CurrentMatchId() depend on the
// match it selects. Runs at start and again on each EN_NOTIFY_MATCH_103, so its steps have to bear
// repeating.
void MatchRankLayer::setMatchBaseInfo() {
  MatchData* data = MatchData::Instance();
  const tagGameServer* room = CLandlordGame::Game()->CurRoom();
  data->SelectMatchOfRoom(room ? room->wServerID : 0);
  const CMD_GP_MatchRoomInfo match = currentMatch();
  const std::string name = match_text::FieldText(match.szMatchName);
  SetText(root_.get(), "matchNameTitle", name);
  std::string prize = Toast("Match_MatchPrize");
  // The rank is compared as text: a reward for exactly "1" is added to the line, one for "1-3" is
  // not.
  for (const match_text::Reward& reward : match_text::Rewards(match)) {
    if (reward.rank == "1") prize += match_text::RankPrizeText(reward);
  }
  SetText(root_.get(), "singUpLable1", prize);
  // Each count has a second source. With no time entry the signed-up number comes from MatchData,
  // and with NeededPlayers() at 0 the needed number comes from the match record: 12 signed up and
  // wNeedPlayers 48 show as 12 and 48.
  const auto& times = CLandlordGame::Game()->m_mapMatchTime;
  auto time = times.find(data->CurrentMatchId());
  const long long signedUp = time == times.end() ? data->SignedUpPlayers() : time->second.wSignUpCount;
  const long long needed = data->NeededPlayers() != 0 ? data->NeededPlayers() : match.wNeedPlayers;
  SetText(root_.get(), "singUpLable2", match_text::Text("Match_RefSignUpCount", {signedUp, needed}));
  setRankTexts();
  SetText(root_.get(), "label_matchtips", name);
  SetWidgetVisibleStatus(widget("label_matchtips").get(), true, true);
  // For a scheduled match menuTryAgain leaves the room instead of signing up again, so both
  // buttons get the OK picture.
  if (match.wMatchType == kTypeScheduled) {
    for (const char* name : {"btnReTray", "btnCoutinue"}) {
      auto button = widget(name);
      if (!button) continue;
      if (auto text = engine::ui::findWidgetAs<engine::ui::ImageView>(button.get(), "ImageText")) {
        text->loadTexture("match/btnOK.png");
      }
      button->setVisible(false);
    }
  }
  // Covers a player who is already waiting when the base information arrives: the level-up panel
  // is shown without a notice, unless a result is on screen.
  if (data->OwnUserStatus() == MatchData::kUserMatchWait && !resultShown()) setMatchLevel(1);
  // Relies on the order of the status values: those above kStatusSignedUp mean that the match has
  // gone past sign-up. Then the ranking can be asked for; before that a scheduled match shows its
  // countdown.
  if (data->MatchStatus() > MatchData::kStatusSignedUp) {
    Show(root_.get(), "rankBtn", true);
  } else if (match.wMatchType == kTypeScheduled) {
    ShowBeginClock(true);
  }
}

// Sets the sign-up panel by the status. Scheduled matches skip that part, as their sign-up is not
// made at the table, and go straight to hiding the panel.
void MatchRankLayer::updataMatchStatus() {
  MatchData* data = MatchData::Instance();
  const uint8_t status = data->MatchStatus();
  if (matchType() != kTypeScheduled) {
    // With a result on screen this branch is skipped, so the sign-up panel stays away until
    // menuTryAgain has hidden the result.
    if (status == MatchData::kStatusNotSignedUp && !resultShown()) {
      Show(root_.get(), "singUpPanel", true);
      Show(root_.get(), "btnSingOut", false);
      Show(root_.get(), "btnSingIn", true);
      // The sign-up mark in CLandlordGame must go too, because menuExitRoom refuses to leave while
      // it is set.
      CLandlordGame::Game()->SetMatchSignUp(data->CurrentMatchId(), false);
      Show(root_.get(), "rankBtn", false);
      CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_MATCH_STATUS_UPDATE, nullptr, false, 0));
      return;
    }
    if (status == MatchData::kStatusSignedUp) {
      Show(root_.get(), "singUpPanel", true);
      Show(root_.get(), "btnSingOut", true);
      Show(root_.get(), "btnSingIn", false);
      return;
    }
  }
  // Reached when the match is scheduled, has gone past sign-up, or is over with its result still
  // shown.
  Show(root_.get(), "singUpPanel", false);
  if (status == MatchData::kStatusBegins) {
    Show(root_.get(), "panel_startMatch", true);
    SetWidgetVisibleStatus(widget("imgMatchBegin").get(), true, true);
    // The start banner takes itself away after 1.5 s.
    scheduleOnce("startBanner", [this](float) { Show(root_.get(), "panel_startMatch", false); }, 1.5f);
  }
}

// The clock's visibility doubles as its running flag: a second call with true returns early, so
// repeated base information does not restart the countdown. Switching off also removes the timer.
void MatchRankLayer::ShowBeginClock(bool on) {
  auto clock = widget("MatchClockbg");
  if (!clock) return;
  if (!on) {
    clock->setVisible(false);
    unschedule("beginClock");
    return;
  }
  if (clock->isVisible()) return;
  SetWidgetVisibleStatus(clock.get(), true, true);
  clock_ = kClockStart;
  SetText(root_.get(), "LeftTime", std::to_string(clock_));
  schedule("beginClock", [this](float elapsed) { OnClock(elapsed); }, 1.0f);
}

// The 0 stays visible for one tick: from 1 the clock goes to 0 and shows it, and the next tick
// hides the clock and stops the timer.
void MatchRankLayer::OnClock(float) {
  if (clock_ > 0) {
    --clock_;
    SetText(root_.get(), "LeftTime", std::to_string(clock_));
    return;
  }
  ShowBeginClock(false);
}

// Builds the stage marks once. An early return leaves progressBuilt_ false, so a later
// EN_NOTIFY_MATCH_118 can still build them when the stage count is known.
void MatchRankLayer::InitMatchProgressUI() {
  const MatchData* data = MatchData::Instance();
  const uint32_t n = data->StageCount();
  if (n == 0 || progressBuilt_) return;
  auto begin = widget("ProgressItembegin");
  auto end = widget("ProgressItemend");
  auto bar = widget("ProgressBarbg");
  if (!begin || !end || !bar) return;
  if (auto text = widget("ProgressTextBg")) {
    // The two moves cancel out, so the text bobs by 20 units and is back in its place every 2 s.
    text->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(1.0f, engine::Vec2(0, -20)), engine::MoveBy::create(1.0f, engine::Vec2(0, 20))})));
  }
  // Divides the bar into n equal stages and puts a mark at each inner border, n - 1 in all. With
  // begin at 0, end at 300 and three stages the step is 100 and the marks stand at 100 and 200.
  const float step = (end->getPositionX() - begin->getPositionX()) / static_cast<float>(n);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    auto mark = begin->clone();
    mark->setPosition(begin->getPositionX() + static_cast<float>(i + 1) * step, begin->getPositionY());
    // The tag is how updateMatchProgressData finds the mark again, so both must count from
    // kFirstStageMarkTag.
    mark->setTag(kFirstStageMarkTag + static_cast<int>(i));
    mark->setVisible(true);
    bar->addChild(mark);
  }
  progressBuilt_ = true;
}

// Returning on a stage count of 0 also protects the division by n and the access to stages[0]
// below.
void MatchRankLayer::updateMatchProgressData() {
  const MatchData* data = MatchData::Instance();
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  const uint32_t n = data->StageCount();
  if (me == nullptr || n == 0) return;
  const int found = data->CurrentStageIndex();
  // A negative index means that no stage is current; the bar then stands at its beginning.
  const uint32_t k = found < 0 ? 0 : static_cast<uint32_t>(found);
  if (auto bar = engine::ui::findWidgetAs<engine::ui::LoadingBar>(root_.get(), "ProgressBar")) {
    // Whole-number division: stage index 1 of 3 gives 33 percent and index 2 gives 66.
    bar->setPercent(static_cast<float>(k * 100 / n));
  }
  SetText(root_.get(), "MyMatchScore", std::to_string(me->llScore));
  setRankTexts();
  const auto& stages = data->StageTable().stages;
  auto begin = widget("ProgressItembegin");
  // The clones carry a "UserCounts" label as well, so the search starts at the begin mark. It
  // shows the players who started the first stage, while the later marks show how many each stage
  // promotes.
  SetText(begin.get(), "UserCounts", match_text::Text("Match_LevelUpCount", {static_cast<long long>(stages[0].wStartPlayers)}));
  auto bar = widget("ProgressBarbg");
  if (!bar) return;
  for (uint32_t j = 0; j + 1 < n; ++j) {
    auto* mark = dynamic_cast<Widget*>(bar->getChildByTag(kFirstStageMarkTag + static_cast<int>(j)).get());
    if (mark == nullptr) continue;
    // Mark j ends stage j, so it counts as passed when j is below the current index: at index 1
    // mark 0 is lit and mark 1 is not.
    Show(mark, "iconyellow", j < k);
    auto count = engine::ui::findWidgetAs<engine::ui::Text>(mark, "UserCounts");
    if (!count) continue;
    count->setText(match_text::Text("Match_LevelUpCount", {static_cast<long long>(stages[j].wPromoted)}));
    count->setTextColor(j < k ? kPassedStageColour : kStageColour);
  }
}

// Chooses the tip line for the current stage. Without a current stage the old line stays, but the
// progress bar is still refreshed.
void MatchRankLayer::showTips() {
  const MatchData* data = MatchData::Instance();
  const int i = data->CurrentStageIndex();
  if (i >= 0) {
    const tagMatchProcess& stage = data->StageTable().stages[i];
    const tagCurProcess& cur = data->CurrentStage();
    const std::string name = match_text::FieldText(stage.szStageName);
    // wStage counts from 0 while the player reads from 1, so 0 is shown as 1.
    const long long s = cur.wStage + 1;
    const long long count = cur.wTipsCount;
    const long long promoted = stage.wPromoted;
    std::string tips;
    // The last stage promotes nobody further, so its texts leave that number out; with three
    // stages this is index 2. The other stages differ by whether a score line is set, where -1
    // means none. A count of 0 picks the wording without it.
    if (static_cast<uint32_t>(i) + 1 == data->StageCount()) {
      tips = count != 0 ? match_text::Text("Match_TipsLast", {name, s, count})
                        : match_text::Text("Match_TipsLast0", {name, s});
    } else if (cur.lScoreLine == -1) {
      tips = count != 0 ? match_text::Text("Match_Tips", {name, s, count, promoted})
                        : match_text::Text("Match_Tips0", {name, s, promoted});
    } else {
      tips = match_text::Text("Match_TipsScore", {static_cast<long long>(cur.lScoreLine), promoted});
    }
    SetText(root_.get(), "label_matchtips", tips);
    Show(root_.get(), "label_matchtips", true);
  }
  updateMatchProgressData();
}

// Any level other than 0 shows the level-up panel after the delay, together with the progress bar.
// A level of 0 also stops a showing still pending, which would otherwise bring the panel up after
// it was hidden.
void MatchRankLayer::setMatchLevel(unsigned level) {
  auto panel = widget("LevelUpPanel");
  if (!panel) return;
  if (level != 0) {
    showLater("LevelUpPanel", [this] { Show(root_.get(), "ProgressBarbg", true); });
    return;
  }
  panel->stopAllActions();
  panel->setVisible(false);
  Show(root_.get(), "ProgressBarbg", false);
}

// Stopping the panel's actions first replaces a pending showing instead of adding a second one.
// The action runs on the panel itself, so the plain pointer is enough; an owning one would make
// the panel hold itself through its action. The follow-up runs after the panel is visible.
void MatchRankLayer::showLater(const char* name, std::function<void()> then) {
  auto panel = widget(name);
  if (!panel) return;
  panel->stopAllActions();
  Widget* target = panel.get();
  panel->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kPanelDelay), engine::CallFunc::create([target, then] {
         target->setVisible(true);
         if (then) then();
       })}));
}

// Hiding alone would not do: a showLater still waiting would make the panel visible again.
void MatchRankLayer::stopAndHide(const char* name) {
  if (auto panel = widget(name)) {
    panel->stopAllActions();
    panel->setVisible(false);
  }
}

// The notice's size serves as a switch: 1 shows the waiting panel after the delay, any other value
// withdraws it.
void MatchRankLayer::onWaitingForTable(unsigned size) {
  if (resultShown()) return;
  if (size == 1) {
    showLater("waitAllotPanel");
  } else {
    stopAndHide("waitAllotPanel");
  }
}

// A second tap closes the ranking. Opening just empties the list and asks the server; the layout
// appears in showRanking when EN_NOTIFY_MATCH_110 comes, so old rows are not seen meanwhile.
void MatchRankLayer::menuShowRank(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  auto layout = widget("matchRankLayout");
  if (layout && layout->isVisible()) {
    layout->setVisible(false);
    return;
  }
  if (auto list = engine::ui::findWidgetAs<engine::ui::ListView>(root_.get(), "matchranklist")) list->removeAllItems();
  match_send::AskRanking();
}

// Rebuilds the list from MatchData and then opens the layout. The player's own row goes to the top
// whatever its rank; the others keep the order they came in.
void MatchRankLayer::showRanking() {
  auto list = engine::ui::findWidgetAs<engine::ui::ListView>(root_.get(), "matchranklist");
  if (!list || !rankModel_) return;
  list->removeAllItems();
  const char* own = CGamePlayer::getInstance()->m_szNickName;
  for (const tagMatchRankEntry& entry : MatchData::Instance()->Ranking()) {
    auto row = rankModel_->clone();
    row->setVisible(true);
    // The player is recognised by nickname. The comparison ends at the field's size, so it does
    // not run past a name that fills the field without a terminator.
    const bool mine = std::strncmp(entry.szNickName, own, sizeof(entry.szNickName)) == 0;
    if (mine) {
      list->insertCustomItem(row, 0);
    } else {
      list->pushBackCustomItem(row);
    }
    Show(row.get(), "itemmask", mine);
    SetText(row.get(), "userNick", match_text::FieldText(entry.szNickName));
    SetText(row.get(), "userscore", std::to_string(entry.lScore));
    SetText(row.get(), "rankNum", std::to_string(entry.wRank));
    // The first three ranks show a picture, such as match/matchrank2.png for rank 2; from rank 4
    // on the number is shown.
    Show(row.get(), "rankNum", entry.wRank > 3);
    if (auto icon = engine::ui::findWidgetAs<engine::ui::ImageView>(row.get(), "rankicon")) {
      if (entry.wRank <= 3) icon->loadTexture("match/matchrank" + std::to_string(entry.wRank) + ".png");
      icon->setVisible(entry.wRank <= 3);
    }
  }
  Show(root_.get(), "matchRankLayout", true);
}

// Rank 1 gets the win panel and every other rank the lose panel. The texts and prizes are filled
// in before showLater brings the panel up, and the match is closed at the end.
void MatchRankLayer::showPrize() {
  MatchData* data = MatchData::Instance();
  const CMD_GR_MatchSendPrize& prize = data->Prize();
  auto win = widget("ResultPanelWin");
  auto lose = widget("ResultPanelLose");
  if (prize.wRank != 1 && lose) {
    SetText(lose.get(), "lab_nickName", match_text::FieldText(CGamePlayer::getInstance()->m_szNickName));
    const std::string name = match_text::FieldText(currentMatch().szMatchName);
    if (!name.empty()) SetText(lose.get(), "currentmatchtitle", match_text::Text("Match_CurrentMatchTitle", {name}));
    SetText(lose.get(), "currentmatchrank", std::to_string(prize.wRank));
    // The lose panel also serves players below first place who still won something: cbWin of 1
    // swaps its text for the winning one.
    Show(lose.get(), "LoseText", prize.cbWin != 1);
    Show(lose.get(), "WinText", prize.cbWin == 1);
    SetText(lose.get(), "lab_date", TIMETOSTRING(static_cast<long long>(std::time(nullptr))));
  }
  const uint16_t count = data->PrizeItemCount();
  for (uint16_t i = 0; i < count; ++i) {
    const tagMatchPrizeItem& item = prize.items[i];
    // An empty entry is skipped but keeps its place, so the next item still goes to the widget of
    // its own index.
    if (item.lKind == 0) continue;
    const std::string name = "PrizeItem" + std::to_string(i);
    auto loseItem = lose ? engine::ui::findWidget(lose.get(), name) : nullptr;
    // The widgets on the lose panel set the limit for both panels; the first index without one
    // ends the loop.
    if (!loseItem) break;
    auto winItem = win ? engine::ui::findWidget(win.get(), name) : nullptr;
    loseItem->setPositionX(count <= 1 ? 151.0f : 48.0f);
    for (const auto& picture : {winItem, loseItem}) {
      if (!picture) continue;
      picture->setVisible(true);
      SetText(picture.get(), "prizeCount", std::to_string(item.lValue));
      auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(picture);
      // For kinds 4 and 5 lValue is a prop id and not an amount, so the count label written just
      // above is hidden and the prop's picture is downloaded, provided the prop is known. Other
      // kinds use a picture by number: kind 2 loads match/icon2.png.
      if (item.lKind == 4 || item.lKind == 5) {
        Show(picture.get(), "prizeCount", false);
        if (image && CPropsData::getInstance()->getPropDescription(item.lValue).nPropID != 0) {
          std::string url;
          url = match_text::Text("NL_TurnTable_ImageURL", {static_cast<long long>(item.lValue)});
          CDownloadImage::getInstance()->downloadImage(url, image);
        }
      } else if (image) {
        image->loadTexture("match/icon" + std::to_string(item.lKind) + ".png");
      }
    }
  }
  if (prize.wRank == 1) {
    // The light begins to turn when the panel appears, one full turn in 2 s.
    showLater("ResultPanelWin", [this] {
      if (auto light = widget("winLight")) {
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f)));
      }
      SetWidgetVisibleStatus(widget("winTitle").get(), true, true);
    });
    if (lose) lose->setVisible(false);
  } else {
    showLater("ResultPanelLose");
    if (win) win->setVisible(false);
  }
  // Withdraws the waiting panels, including any still pending, so that they do not come up over
  // the result.
  stopAndHide("LevelUpPanel");
  stopAndHide("waitAllotPanel");
  Show(root_.get(), "ProgressBarbg", false);
  // The match is over for this player. Both marks are cleared because menuExitRoom checks the
  // status and the sign-up separately before it lets the player go.
  data->SetMatchStatus(MatchData::kStatusNotSignedUp);
  CLandlordGame::Game()->SetMatchSignUp(data->CurrentMatchId(), false);
}

// Clears the finished match and signs up for the same one again. The panels must be hidden before
// updataMatchStatus, which does not bring up the sign-up panel while a result is visible.
void MatchRankLayer::menuTryAgain(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  if (matchType() == kTypeScheduled) {
    leaveRoom(sender);
    return;
  }
  for (const char* name : {"ResultPanelWin", "ResultPanelLose", "LevelUpPanel", "matchRankLayout", "ProgressBarbg",
                           "waitAllotPanel"}) {
    stopAndHide(name);
  }
  SetText(root_.get(), "myrank", "0/0");
  const MatchData* data = MatchData::Instance();
  const long long needed = data->NeededPlayers() != 0 ? data->NeededPlayers() : currentMatch().wNeedPlayers;
  // The count starts from 0 until EN_NOTIFY_MATCH_113 brings the real number.
  SetText(root_.get(), "singUpLable2", match_text::Text("Match_RefSignUpCount", {0LL, needed}));
  Show(root_.get(), "rankBtn", false);
  updataMatchStatus();
  // Uses the fee option MatchData still holds, so the player is not asked again.
  match_send::SignUp(data->FeeOption(), data->CurrentMatchId());
  SetText(root_.get(), "label_matchtips", match_text::FieldText(currentMatch().szMatchName));
  // Takes away the prizes of the last result; otherwise a next result with fewer prizes would show
  // them too.
  for (const char* panel : {"ResultPanelWin", "ResultPanelLose"}) {
    auto p = widget(panel);
    for (int i = 0; i < kPrizeItemsShown; ++i) {
      const std::string item = "PrizeItem" + std::to_string(i);
      Show(p.get(), item.c_str(), false);
    }
  }
}

// The buttons do not change here; they follow the status notice or the sign-up result.
void MatchRankLayer::menuSignInMatch(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  const MatchData* data = MatchData::Instance();
  match_send::SignUp(data->FeeOption(), data->CurrentMatchId());
}

// In a scheduled match this leaves the room and keeps the sign-up; in other types it signs out and
// stays at the table.
void MatchRankLayer::menuExitMatch(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  if (matchType() == kTypeScheduled) {
    leaveRoom(sender);
    return;
  }
  match_send::SignOut(MatchData::Instance()->CurrentMatchId());
}

// Also called with a null sender for EN_NOTIFY_MATCH_MENU. Leaving is refused while either the
// status or the sign-up mark says the player is in a match, and onStay_ then tells the table that
// the player remains.
void MatchRankLayer::menuExitRoom(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  const MatchData* data = MatchData::Instance();
  if (data->MatchStatus() != MatchData::kStatusNotSignedUp) {
    MessageBox(Toast("Match_CanNotExit"));
    if (onStay_) onStay_();
    return;
  }
  if (CLandlordGame::Game()->IsMatchSignedUp(data->CurrentMatchId())) {
    MessageBox(Toast("Match_YouAreSignIn"));
    if (onStay_) onStay_();
    return;
  }
  leaveRoom(sender);
}

// The pressed button is switched off so that a second tap does not send the request again.
void MatchRankLayer::leaveRoom(Widget* pressed) {
  // The table's exit asks without a button of this layer.
  if (pressed != nullptr) pressed->setTouchEnabled(false);
  setKeypadEnabled(false);
  match_send::LeaveRoom();
}

void MatchRankLayer::menuShere(Widget*, TouchEventType type) {
  if (type == TouchEventType::Ended) PlaySEffect("EFFECTFILE_BTNCLICK");
}

// Once the match has gone past sign-up the countdown has no more use and the ranking button takes
// over. The panels are then set by the same status.
void MatchRankLayer::onStatusNotice() {
  if (MatchData::Instance()->MatchStatus() > MatchData::kStatusSignedUp) {
    Show(root_.get(), "rankBtn", true);
    ShowBeginClock(false);
  }
  updataMatchStatus();
}

// MatchData is shared and outlives this layer, so InitMatchDate is called as the layer leaves the
// scene, before the base class does its own part.
void MatchRankLayer::onExit() {
  MatchData::Instance()->InitMatchDate();
  engine::Layer::onExit();
}

// The notices serve mainly as signals: the handlers read the figures from MatchData, and just the
// waiting notices use the size they carry.
void MatchRankLayer::Notify(CNotification* n) {
  if (n == nullptr || !root_) return;
  const MatchData* data = MatchData::Instance();
  switch (n->id) {
    case EN_NOTIFY_MATCH_103:
      setMatchBaseInfo();
      return;
    case EN_NOTIFY_MATCH_108:
      setRankTexts();
      return;
    case EN_NOTIFY_MATCH_110:
      showRanking();
      return;
    case EN_NOTIFY_MATCH_113:
      SetText(root_.get(), "singUpLable2",
              match_text::Text("Match_RefSignUpCount", {static_cast<long long>(data->SignedUpPlayers()),
                                                        static_cast<long long>(data->NeededPlayers())}));
      return;
    case EN_NOTIFY_MATCH_120:
      SetText(root_.get(), "leftTables", std::to_string(data->TablesPlaying()));
      return;
    case EN_NOTIFY_MATCH_STATUS:
      onStatusNotice();
      return;
    case EN_NOTIFY_MATCH_PROCESS:
      showTips();
      return;
    case EN_NOTIFY_MATCH_118:
      InitMatchProgressUI();
      return;
    case EN_NOTIFY_MATCH_PRIZE:
      showPrize();
      return;
    case EN_NOTIFY_MATCH_USER:
      onWaitingForTable(n->size);
      return;
    case EN_NOTIFY_MATCH_WAIT:
      // The size is passed on as the level, so 0 hides the level-up panel and any other value
      // shows it.
      if (!resultShown()) setMatchLevel(n->size);
      return;
    // A scheduled match has no sign-up panel at the table. For the others the mark in
    // CLandlordGame decides which of the two buttons is offered.
    case EN_NOTIFY_MATCH_SIGNUP_RESULT:
      if (matchType() == kTypeScheduled) return;
      Show(root_.get(), "singUpPanel", true);
      {
        const bool signedUp = CLandlordGame::Game()->IsMatchSignedUp(data->CurrentMatchId());
        Show(root_.get(), "btnSingOut", signedUp);
        Show(root_.get(), "btnSingIn", !signedUp);
      }
      return;
    case EN_NOTIFY_MATCH_MENU:
      // There is no pressed button here, so null is passed and leaveRoom has none to switch off.
      menuExitRoom(nullptr, TouchEventType::Ended);
      return;
    default:
      return;
  }
}
