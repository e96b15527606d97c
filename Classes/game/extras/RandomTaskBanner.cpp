/*
 * Announces the hand's random task and, when it is fulfilled, its reward. showTask builds the text
 * from the table's task record, calls reset() to bring the banner back to its starting place, then
 * plays it towards the top of the window while the small box stays on show. showFinished books the
 * reward into the player's credit before it plays the reward banner. Both displays depend on the
 * score setting; the booking does not.
 */
#include "game/extras/RandomTaskBanner.h"

#include <map>

#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/FadeOut.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/gfx/actions/RepeatForever.h"
#include "engine/gfx/actions/RotateBy.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/gfx/actions/Show.h"
#include "engine/gfx/actions/Spawn.h"
#include "engine/ui/Widget.h"
#include "game/TableStage.h"
#include "logic/CGameLogic.h"
#include "logic/ILanguageTexts.h"

using engine::ui::Widget;

namespace {

// The language table for the card rules' task texts; keeps each text it hands out.
class LanguageTexts : public ILanguageTexts {
 public:
  // The returned pointer points into a string held by the map. Adding further entries does not
  // move existing ones, so the pointer stays valid as long as this object lives; the map is
  // mutable because the lookup is const but stores new texts.
  const char* GetText(const char* key) const override {
    auto found = texts_.find(key);
    if (found == texts_.end()) {
      found = texts_.emplace(key, CGlobal::getInstance()->GetText(key)).first;
    }
    return found->second.c_str();
  }

 private:
  mutable std::map<std::string, std::string> texts_;
};

// Fills the "%s" of a language text in order; a text with another count of them is
// shown as it is, never handed to printf.
std::string FillTexts(const std::string& format, std::initializer_list<std::string> values) {
  // Values are copied without being scanned again, so a "%s" inside a value stays as text. With
  // {"A", "B"}, "%s-%s" gives "A-B", "%s" alone gives "A" and drops the second value, and
  // "%s-%s-%s" gives "A-B-%s".
  std::string out;
  auto value = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' &&
        value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string RewardText(int32_t reward) {
  std::string text;
  // A language text that cannot take the one number gives way to the bare number, so the reward is
  // still shown.
  if (!FormatIntegers(CGlobal::getInstance()->GetText("GAS_AwardNums"), {reward}, text)) {
    text = std::to_string(reward);
  }
  return text;
}

bool ScoresShown() { return CGameConfigFlags::getInstance()->isShowScore(); }

}  // namespace

std::string RandomTaskBanner::TaskText(const CMD_S_RandomTask& task, bool guideMode) {
  CGlobal* global = CGlobal::getInstance();
  // Guide mode returns before the task is looked at, so its text does not depend on the task kind.
  if (guideMode) return global->GetText("GAS_HelpsRandomTask");
  const LanguageTexts texts;
  const CGameLogic& logic = CLandlordGame::Game()->GetGameLogic();
  // Both names are copied into strings here, so they do not depend on `texts` afterwards.
  const std::string value = logic.GetCardValueCHSString(task.bKeyCard, false, texts);
  const std::string type = logic.GetCardTypeCHSString(task.bCardType, texts);
  switch (task.bTaskType) {
    case 1:
      // With card type 1 the text takes the card value alone; other types need the value and the
      // type name, in that order.
      if (task.bCardType == 1) return FillTexts(global->GetText("GAS_RandomTask0"), {value});
      return FillTexts(global->GetText("GAS_RandomTask1"), {value, type});
    case 2:
      return FillTexts(global->GetText("GAS_RandomTask2"), {type});
    case 3:
      return global->GetText("GAS_RandomTask3");
    default:
      // An empty text tells showTask that there is nothing to announce.
      return "";
  }
}

void RandomTaskBanner::showTask() {
  if (!ScoresShown()) return;
  const CMD_S_RandomTask& task = CLandlordGame::Game()->GetGameTable().m_RandomTask;
  const std::string text = TaskText(task, guideMode_);
  if (text.empty()) {
    // Kind 0 ends quietly, while another kind without a text is logged. Either way the return
    // comes before reset(), so whatever is on show stays untouched.
    if (task.bTaskType != 0) engine::log("RandomTaskBanner: task kind %u unknown", task.bTaskType);
    return;
  }
  const int32_t reward = guideMode_ ? kGuideReward : task.lCredit;
  Widget* box = stage_.widget("img_randomtaskbg");
  Widget* banner = stage_.widget("img_rtaactionbg");
  if (box == nullptr || banner == nullptr) return;
  // Must come before the new run: it stops the old actions and undoes the move, shrinking and
  // fading they left behind. It also hides the box, which is why the box is made visible only
  // afterwards.
  reset();
  stage_.setText("tips", text);
  stage_.setText("tips1", RewardText(reward));
  box->setVisible(true);
  stage_.setText("txt_content", text + " " + RewardText(reward));
  // The target is the window's, turned into the banner's parent's coordinates.
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  const engine::Vec2 target =
      box->toNodeSpace(engine::Vec2(window.width / 3, window.height - 30));
  // Lets the fade at the end take the banner's children, such as its text, along with it.
  banner->setCascadeOpacityEnabled(true);
  banner->setOpacity(255);
  banner->setScale(1.0f);
  banner->setVisible(true);
  // The three scalings take 0.3 s and the pause 2 s, so the flight starts at 2.3 s. Moving,
  // halving the size and fading run together for 0.5 s, and the banner is hidden at 2.8 s.
  banner->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 0.8f),
       engine::ScaleTo::create(0.1f, 1.0f), engine::DelayTime::create(2.0f),
       engine::Spawn::create({engine::MoveTo::create(0.5f, target),
                              engine::ScaleTo::create(0.5f, 0.5f), engine::FadeOut::create(0.5f)}),
       engine::Hide::create()}));
}

void RandomTaskBanner::showFinished(int32_t reward) {
  CGamePlayer* player = CGamePlayer::getInstance();
  // The credit changes before the callback runs, so a listener that reads m_lCredit sees the new
  // sum. Both happen even when scores are not shown, since that check sits in showBanner.
  player->m_lCredit += reward;
  if (creditChanged_) creditChanged_();
  showBanner(reward);
}

void RandomTaskBanner::showBanner(int32_t reward) {
  if (!ScoresShown()) return;
  Widget* holder = stage_.widget("panel_randomtask");
  Widget* panel = stage_.widget("scoreActionPanel");
  Widget* title = stage_.widget("title");
  Widget* icon = stage_.widget("icon");
  Widget* light = stage_.widget("light");
  if (holder == nullptr || panel == nullptr || title == nullptr || icon == nullptr) return;
  stage_.setText("num", "+" + std::to_string(reward));
  // Old timers are stopped first; otherwise a hide left from an earlier reward could cut this one
  // short.
  holder->stopAllActions();
  holder->setVisible(true);
  panel->stopAllActions();
  panel->setVisible(false);
  // Shown after 2 s for 3 s; the reward banner's holder goes with it.
  panel->runAction(engine::Sequence::create(
      {engine::DelayTime::create(2.0f), engine::Show::create(), engine::DelayTime::create(3.0f),
       engine::Hide::create()}));
  // The 5 s match the panel's 2 s wait plus its 3 s on show, so a change to one sequence needs the
  // same change in the other.
  holder->runAction(engine::Sequence::create(
      {engine::DelayTime::create(5.0f), engine::Hide::create()}));
  // The widget waits at a fifth of its size, grows slightly past full size and settles. The delays
  // count from this call: the title starts at 2.0 s, as the panel appears, and is done at 2.3 s;
  // the icon follows from 2.2 s to 2.5 s.
  const auto pop = [](Widget* w, float delay) {
    w->stopAllActions();
    w->setScale(0.2f);
    w->runAction(engine::Sequence::create({engine::DelayTime::create(delay),
                                           engine::ScaleTo::create(0.2f, 1.1f),
                                           engine::ScaleTo::create(0.1f, 1.0f)}));
  };
  pop(title, 2.0f);
  pop(icon, 2.2f);
  // The light is optional, unlike the widgets checked above. Its rotation has no end of its own,
  // so the previous one is stopped before another starts; two at once would add up and turn it
  // faster.
  if (light != nullptr) {
    light->stopAllActions();
    light->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, -360.0f)));
  }
}

void RandomTaskBanner::reset() {
  stage_.show("img_randomtaskbg", false);
  Widget* banner = stage_.widget("img_rtaactionbg");
  if (banner == nullptr) return;
  // The layout position is recorded once, on the first call that finds the banner. showTask calls
  // reset() before it starts the flight, so the recorded place is the one from before that move;
  // recording it on later calls would take the end of a flight for the start.
  if (!announcementPlaced_) {
    announcementPlaced_ = true;
    announcementX_ = banner->getPositionX();
    announcementY_ = banner->getPositionY();
  }
  banner->stopAllActions();
  banner->setPosition(announcementX_, announcementY_);
  banner->setScale(1.0f);
  banner->setOpacity(255);
  banner->setVisible(false);
}
