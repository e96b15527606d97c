/*
 * Shows up to three readings of one selection as small hand views and hands the touched one to the
 * owner. Attach has to return true before Open is called, since Open uses the buttons and views it
 * filled in. Open draws all three buttons anew. A touch then leads by the button's tag to its
 * view, and the picked cards are read back from that view, so no list of readings is kept between
 * the two.
 */
#include "game/CLzReadingChoice.h"

#include <string>

#include "base/CGlobal.h"
#include "engine/core/Log.h"
#include "engine/ui/WidgetLookup.h"
#include "game/LzReadingFaces.h"
#include "table/LzTableRules.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {
// Gap between a button's top edge and its cards; the type name sits under the cards.
constexpr float kCardsTopGap = 10;

// Where a reading view goes in its button (the view is scaled, anchored at its origin):
// its cards centred across the button, just under the button's top edge.
engine::Vec2 CardsPlaceIn(const engine::Size& button, const engine::Rect& cards) {
  // The card area's middle is scaled before it is subtracted, because the view is placed by its
  // unscaled origin. With a button 200 wide and cards centred at x 150, x becomes 100 - 75 = 25,
  // and the cards' middle lands at 25 + 75 = 100.
  const float scale = CLzReadingChoice::kViewScale;
  const float centreY = button.height - kCardsTopGap - cards.size.height * scale * 0.5f;
  return {button.width * 0.5f - cards.getMidX() * scale, centreY - cards.getMidY() * scale};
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
    typeNames_[i] = engine::ui::findWidgetAs<engine::ui::Text>(
        buttons_[i].get(), "lab_cardtype" + std::to_string(i + 1));
    // A missing type name is only logged, and Open and TypeName test for it; a missing button or
    // view makes Attach fail.
    if (!typeNames_[i]) engine::log("CLzReadingChoice: \"%s\" has no type name", name.c_str());
    views_[i] = UIPoker::create("game/card.plist", "game/card.png", "game/card.xml");
    if (!buttons_[i] || !views_[i]) {
      engine::log("CLzReadingChoice: no \"%s\" or no reading view for it", name.c_str());
      return false;
    }
    // OnButton finds the view by this tag, so it has to equal the array index.
    buttons_[i]->setTag(i);
    views_[i]->m_autoTouch = false;
    views_[i]->m_moveAnimation = false;
    views_[i]->enableTouch(false);
    views_[i]->setAnchorPoint({0, 0});
    views_[i]->setScale(kViewScale);
    buttons_[i]->addChild(views_[i], kViewZ);
    // The listeners capture this object, so it must stay at its address while the widgets can
    // still be touched.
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
                            uint8_t wildcardByte, const CGameLogiclz& rules) {
  if (!panel_) return;
  const CLzPlayDecider decider(rules);
  for (int i = 0; i < kButtons; ++i) {
    const bool used = static_cast<size_t>(i) < readings.size();
    buttons_[i]->setVisible(used);
    // Hidden buttons are emptied too, so no cards of an earlier choice remain in them.
    views_[i]->clear();
    if (typeNames_[i]) typeNames_[i]->setText("");
    if (!used) continue;
    const LzCards reading = decider.InTypeOrder(readings[i]);
    ShowLzReading(*views_[i], held, reading, wildcardByte,
                  [](int, int) { return uint32_t{PK_FLAG_NORMAL}; });
    // Placed only after the cards are shown, because the place is worked out from the rectangle
    // they take up.
    views_[i]->setPosition(CardsPlaceIn(buttons_[i]->getContentSize(), views_[i]->rect()));
    if (typeNames_[i]) {
      const std::string key =
          LzTableRules::TypeNameKey(decider.SpecificType(reading, held), reading.count);
      typeNames_[i]->setText(key.empty() ? "" : CGlobal::getInstance()->GetText(key));
    }
  }
  panel_->setVisible(true);
}

void CLzReadingChoice::Close() {
  // A second call does nothing, so the close callback runs once per opening.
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

std::string CLzReadingChoice::TypeName(int index) const {
  if (index < 0 || index >= kButtons || !typeNames_[index]) return "";
  return typeNames_[index]->getText();
}

void CLzReadingChoice::OnButton(Widget* sender) {
  PlaySEffect("EFFECTFILE_BTNCLICK");
  const int index = sender->getTag();
  UIPoker* view = View(index);
  if (view == nullptr) return;
  // The panel stays open after a pick; hiding it is left to the callback, and Close would run the
  // close callback as well.
  if (picked_) picked_(CardsOfView(*view));
}
