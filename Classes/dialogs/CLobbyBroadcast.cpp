/*
 * Moves one text at a time from the shared queue across the label. After attach, show() marks the
 * queue busy and starts the move, whose closing callback blanks the label and asks the queue for
 * its next message. The widgets are held weakly, so each step first checks that they still exist.
 */
#include "dialogs/CLobbyBroadcast.h"

#include "database/CSystemMsgManager.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/gfx/actions/Sequence.h"

void CLobbyBroadcast::attach(const std::shared_ptr<engine::ui::Widget>& panel,
                             const std::shared_ptr<engine::ui::Text>& label) {
  panel_ = panel;
  label_ = label;
  if (label) start_ = label->getPosition();
}

void CLobbyBroadcast::show() {
  auto panel = panel_.lock();
  auto label = label_.lock();
  CSystemMsgManager* queue = CSystemMsgManager::getInstance();
  if (!panel || !label) {
    engine::log("lobby: no broadcast line for \"%s\"", queue->m_strCurMsg.c_str());
    return;
  }
  queue->m_bBusy = true;
  showing_ = true;
  label->stopAllActions();
  label->setText(queue->m_strCurMsg);
  label->setPosition(start_);
  queue->m_strCurMsg.clear();

  const float panelWidth = panel->getContentSize().width;
  // Measured after setText, as the width depends on the text. A panel of 600 and a text of 300
  // give 900 / 600 * 6 = 9 seconds, so long and short texts move at one speed.
  const float distance = panelWidth + label->getContentSize().width;
  const float seconds =
      panelWidth > 0 ? distance / panelWidth * kSecondsPerPanel : kSecondsPerPanel;
  // The callback holds a bare this, so detach() must stop the action before this object goes away.
  label->runAction(
      engine::Sequence::create({engine::MoveBy::create(seconds, engine::Vec2(-distance, 0)),
                                engine::CallFunc::create([this] { finished(); })}));
}

void CLobbyBroadcast::finished() {
  showing_ = false;
  if (auto label = label_.lock()) label->setText("");
  CSystemMsgManager::getInstance()->PopMsg();
}

void CLobbyBroadcast::detach() {
  // The busy mark is cleared only if this line set it.
  if (showing_) CSystemMsgManager::getInstance()->m_bBusy = false;
  showing_ = false;
  if (auto label = label_.lock()) label->stopAllActions();
}
