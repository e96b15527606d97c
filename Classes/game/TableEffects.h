// TableEffects: the table's animations: the card-type animation and banners of a play, the
// screen shake of a bomb, the win, lose and spring animations and the score plates that
// follow them.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Layer.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/ui/Widget.h"
#include "table/TableRules.h"

class TableEffects {
 public:
  using Lookup = std::function<engine::ui::Widget*(const std::string&)>;

  TableEffects(engine::Layer& layer, Lookup widget);

  // Loads the animation files and puts the animations into their panels; false when done
  // already.
  bool load();
  bool loaded() const { return cardTypeAnim_ != nullptr; }

  // The reaction to a play, at the seat that acts next.
  void playReaction(int seat, const TableRules::CardTypeReaction& reaction);
  // The win or lose animation of the own result; the spring or the anti-spring.
  void playResult(bool won);
  void playSpring(bool spring);
  // Without the result animation the score plates show at once.
  void showScoresWithoutAnimation();

 private:
  void shakeScreen(float delay);
  void onMovementEnd(const std::string& movement);
  void showEndScores();

  engine::Layer& layer_;
  Lookup widget_;
  std::shared_ptr<engine::Armature> cardTypeAnim_;
  std::shared_ptr<engine::Armature> resultAnim_;
};
