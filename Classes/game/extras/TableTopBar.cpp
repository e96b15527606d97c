/*
 * Fills the clock and credit labels and shows a short tip when "btnScore" is pressed. attach()
 * draws everything once and needs the stage's widgets to exist. Nothing here repeats by itself, so
 * the owner calls refreshClock() at intervals and drawCredit() after the credit changes.
 */
#include "game/extras/TableTopBar.h"

#include <cstdio>

#include "base/CGlobal.h"
#include "database/CGamePlayer.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/gfx/actions/Show.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"
#include "game/TableStage.h"
#include "web/data/CGameConfig.h"

using engine::ui::Widget;

void TableTopBar::attach() {
  stage_.show("lab_time", true);
  refreshClock();
  stage_.show("img_scorebg", CGameConfig::getInstance()->isShowScore());
  drawCredit();
  if (Widget* button = stage_.widget("btnScore")) {
    button->setVisible(true);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](Widget*, engine::ui::TouchEventType type) {
      if (type == engine::ui::TouchEventType::Ended) showScoreTips();
    });
  }
}

std::string TableTopBar::ClockText(const std::tm& local) {
  char text[8];
  // The remainders keep each part to two digits, so 9:05 becomes "09:05" and the five characters
  // with their end mark fit the buffer.
  std::snprintf(text, sizeof(text), "%02d:%02d", local.tm_hour % 24, local.tm_min % 60);
  return text;
}

void TableTopBar::refreshClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the conversion fails, the label keeps its last time.
  if (localtime_r(&now, &local) == nullptr) return;
  stage_.setText("lab_time", ClockText(local));
}

void TableTopBar::drawCredit() {
  stage_.setText("lab_score", std::to_string(CGamePlayer::getInstance()->m_lCredit));
}

void TableTopBar::showScoreTips() {
  Widget* plate = stage_.widget("img_scorebg");
  Widget* tips = stage_.widget("imgTips");
  if (plate == nullptr || tips == nullptr) return;
  tips->setPosition(plate->getPositionX() + 60,
                    plate->getPositionY() + plate->getContentSize().height / 2 + 10);
  if (auto text = engine::ui::findWidgetAs<engine::ui::Text>(tips, "text")) {
    text->setText(CGlobal::getInstance()->GetText("GAS_ScoreTips"));
  }
  // Without this, the Hide of an earlier press, or of another tip shown on "imgTips", would end
  // the new tip early.
  tips->stopAllActions();
  tips->runAction(engine::Sequence::create(
      {engine::Show::create(), engine::DelayTime::create(kTipSeconds), engine::Hide::create()}));
}
