/*
 * Runs the panel on which an ambiguous selection is settled. Attach must succeed first, since it
 * fills the button and view arrays that Open uses without testing them. Open then draws one
 * reading per button, and a touch reads the cards back from the button's view and passes them to
 * the picked callback. Close hides the panel and tells the owner.
 */
#include "game/CLzReadingChoice.h"

#include <string>

#include "base/CGlobal.h"
#include "engine/core/Log.h"
#include "engine/ui/WidgetLookup.h"
#include "game/LzReadingFaces.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {
// A hand view that is not centred lays its cards from x 50 (the first card's centre) at
// y 110, one interval apart; the reading is centred in its button.
constexpr float kFirstCardX = 50, kCardY = 110;

engine::Vec2 CentredIn(const engine::Size& button, int cards, int interval) {
  const float middle = kFirstCardX + static_cast<float>(interval * (cards - 1)) * 0.5f;
  return {button.width * 0.5f - middle * CLzReadingChoice::kViewScale,
          button.height * 0.5f - kCardY * CLzReadingChoice::kViewScale};
}
}  // namespace

bool CLzReadingChoice::Attach(const engine::Node* root) {
  panel_ = engine::ui::findWidget(root, "Panel_Scard");
  auto holder = panel_ ? engine::ui::findWidget(panel_.get(), "k_sCardBg") : nullptr;
  if (!panel_ || !holder) {
    engine::log("CLzReadingChoice: the layout lacks \"Panel_Scard\" or \"k_sCardBg\"");
    return false;
  }
  for (int i = 0; i < kButtons; ++i) {
    const std::string name = "btn_card" + std::to_string(i + 1);
    buttons_[i] = engine::ui::findWidget(holder.get(), name);
    views_[i] = UIPoker::create("game/card.plist", "game/card.png", "game/card.xml");
    if (!buttons_[i] || !views_[i]) {
      engine::log("CLzReadingChoice: no \"%s\" or no reading view for it", name.c_str());
      return false;
    }
    // OnButton uses the tag as the index into views_, so it must equal the array position.
    buttons_[i]->setTag(i);
    views_[i]->m_autoTouch = false;
    views_[i]->m_moveAnimation = false;
    views_[i]->enableTouch(false);
    views_[i]->setAnchorPoint({0, 0});
    views_[i]->setScale(kViewScale);
    buttons_[i]->addChild(views_[i], kViewZ);
    buttons_[i]->addTouchEventListener([this](Widget* sender, TouchEventType type) {
      if (type == TouchEventType::Ended) OnButton(sender);
    });
  }
  panel_->setTouchEnabled(true);
  panel_->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    PlaySEffect("EFFECTFILE_BTNCLICK");
    Close();
  });
  panel_->setVisible(false);
  return true;
}

void CLzReadingChoice::Open(const std::vector<LzCards>& readings, const LzCards& held,
                            uint8_t wildcardByte) {
  if (!panel_) return;
  for (int i = 0; i < kButtons; ++i) {
    const bool used = static_cast<size_t>(i) < readings.size();
    buttons_[i]->setVisible(used);
    // Cleared for unused buttons too, so that View never returns cards left from an earlier
    // choice.
    views_[i]->clear();
    if (used) {
      // Placed anew on each Open because the row's width depends on the number of cards.
      views_[i]->setPosition(
          CentredIn(buttons_[i]->getContentSize(), readings[i].count, views_[i]->interval()));
      ShowLzReading(*views_[i], held, readings[i], wildcardByte,
                    [](int, int) { return uint32_t{PK_FLAG_NORMAL}; });
    }
  }
  panel_->setVisible(true);
}

void CLzReadingChoice::Close() {
  // A second Close finds the panel hidden and returns, so the closed callback runs once per
  // opening.
  if (!IsOpen()) return;
  panel_->setVisible(false);
  if (closed_) closed_();
}

bool CLzReadingChoice::IsOpen() const { return panel_ && panel_->isVisible(); }

UIPoker* CLzReadingChoice::View(int index) const {
  return index >= 0 && index < kButtons ? views_[index].get() : nullptr;
}

Widget* CLzReadingChoice::Button(int index) const {
  return index >= 0 && index < kButtons ? buttons_[index].get() : nullptr;
}

void CLzReadingChoice::OnButton(Widget* sender) {
  PlaySEffect("EFFECTFILE_BTNCLICK");
  const int index = sender->getTag();
  UIPoker* view = View(index);
  if (view == nullptr) return;
  // The panel is not hidden here after a pick; that is left to the owner's callback.
  if (picked_) picked_(CardsOfView(*view));
}
