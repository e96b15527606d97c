// CLzReadingChoice: the panel of the wildcard table on which the player picks how the
// wildcards of an ambiguous selection are read. "Panel_Scard" covers the table and holds
// "k_sCardBg" with the buttons "btn_card1".."btn_card3" (tags 0..2); each button shows one
// reading in a small hand view, laid out as its type reads (a plane's triples, then its
// wings) with the wildcard face on exactly the cards the wildcards stand for, and the name
// of its card type ("lab_cardtype1".."lab_cardtype3") under it. Touching a button hands its
// reading to the owner; touching the panel beside the buttons closes the choice.
//
// Threads: main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "table/CLzPlayDecider.h"
#include "game/UIPoker.h"

class CLzReadingChoice {
 public:
  static constexpr int kButtons = 3;
  static constexpr float kViewScale = 0.5f;
  static constexpr int kViewZ = 480;

  using Picked = std::function<void(const LzCards& reading)>;
  using Closed = std::function<void()>;

  // Finds the widgets below `root`, puts a reading view into each button and wires the
  // touches; the panel starts hidden. False (logged) when a widget or the view is missing.
  bool Attach(const engine::Node* root);
  void SetPicked(Picked picked) { picked_ = std::move(picked); }
  void SetClosed(Closed closed) { closed_ = std::move(closed); }

  // Shows one button per reading (at most three; the others hidden). `rules` (holding the
  // wildcard) names each reading's type.
  void Open(const std::vector<LzCards>& readings, const LzCards& held, uint8_t wildcardByte,
            const CGameLogiclz& rules);
  // Hides the panel; the owner's close callback runs when it was open.
  void Close();
  bool IsOpen() const;

  UIPoker* View(int index) const;
  engine::ui::Widget* Button(int index) const;
  // The type name under button `index`, "" when there is none.
  std::string TypeName(int index) const;
  engine::ui::Widget* Panel() const { return panel_.get(); }

 private:
  void OnButton(engine::ui::Widget* sender);

  std::shared_ptr<engine::ui::Widget> panel_;
  std::array<std::shared_ptr<engine::ui::Widget>, kButtons> buttons_{};
  std::array<std::shared_ptr<UIPoker>, kButtons> views_{};
  std::array<std::shared_ptr<engine::ui::Text>, kButtons> typeNames_{};
  Picked picked_;
  Closed closed_;
};
