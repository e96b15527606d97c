/*
 * Plays the table's animations, banners, shakes and sounds on two armatures: one for card types,
 * one for results. load must run first, since it creates both and hooks their completion to
 * onMovementEnd, which hides them again. The end scores normally wait for a result movement to
 * complete; showScoresWithoutAnimation shows them directly when no result animation can play. A
 * missing widget or atlas skips just its own part.
 */
#include "game/TableEffects.h"

#include "base/CGlobal.h"
#include "base/SoundSwitches.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/FadeOut.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/gfx/actions/Sequence.h"

using engine::ui::Widget;

TableEffects::TableEffects(engine::Layer& layer, Lookup widget)
    : layer_(layer), widget_(std::move(widget)) {}

bool TableEffects::load() {
  // The armature doubles as the loaded mark: a second call returns false and adds nothing.
  if (cardTypeAnim_) return false;
  auto* animations = engine::ArmatureDataManager::getInstance();
  for (int i = 0; i <= 6; ++i) {
    const std::string part = "game/game_ani/cardtype" + std::to_string(i);
    if (engine::FileUtils::getInstance()->fullPathForFilename(part + ".plist").empty()) continue;
    engine::SpriteFrameCache::getInstance()->loadAtlas(part + ".plist");
  }
  // Must come after the atlases and before Armature::create, which looks the armature up by name
  // in this data. A failure is only logged, and the armature is still created.
  if (!animations->addArmatureFileInfo("game/game_ani/cardtype.ExportJson")) {
    engine::log("GameScene: the card-type animation is missing; plays show no animation");
  }
  for (int i = 0; i <= 12; ++i) {
    const std::string part = "game/game_ani/game" + std::to_string(i);
    if (engine::FileUtils::getInstance()->fullPathForFilename(part + ".plist").empty()) continue;
    engine::SpriteFrameCache::getInstance()->loadAtlas(part + ".plist");
  }
  if (!animations->addArmatureFileInfo("game/game_ani/game.ExportJson")) {
    engine::log("GameScene: the result animation is missing; results show no animation");
  }
  // One callback serves both armatures, so onMovementEnd tells them apart by movement name alone.
  // It captures this, so the object must outlive any movement still playing.
  auto onEnd = [this](engine::Armature*, engine::MovementEventType type, const std::string& id) {
    if (type == engine::MovementEventType::Complete) onMovementEnd(id);
  };
  cardTypeAnim_ = engine::Armature::create("cardtype");
  cardTypeAnim_->setVisible(false);
  cardTypeAnim_->getAnimation()->setMovementEventCallFunc(onEnd);
  if (Widget* holder = widget_("panel_anicardtype")) holder->addChild(cardTypeAnim_);
  resultAnim_ = engine::Armature::create("game");
  resultAnim_->setVisible(false);
  resultAnim_->getAnimation()->setMovementEventCallFunc(onEnd);
  if (Widget* holder = widget_("panel_anispring")) holder->addChild(resultAnim_, 480);
  return true;
}

void TableEffects::playReaction(int seat, const TableRules::CardTypeReaction& r) {
  if (r.animation >= 0 && cardTypeAnim_) {
    cardTypeAnim_->setVisible(true);
    cardTypeAnim_->getAnimation()->playWithIndex(r.animation, -1, 0);
  }
  if (!r.sound.empty()) PlaySEffect(r.sound);
  // A delay of 0 shakes at once; a negative one means no shake.
  if (r.shakeDelay >= 0) shakeScreen(r.shakeDelay);
  if (r.banner >= 0 && seat >= 0 && seat <= 2) {
    Widget* holder = widget_("cardtypetips_" + std::to_string(seat));
    Widget* banner = widget_("tips" + std::to_string(seat) + "_" + std::to_string(r.banner));
    if (holder == nullptr || banner == nullptr) return;
    for (const auto& child : holder->getChildren()) child->setVisible(false);
    // A banner still fading would otherwise run its Hide on the new one. The opacity is reset
    // because the last fade left it at 0.
    holder->stopAllActions();
    holder->setOpacity(255);
    holder->setCascadeOpacityEnabled(true);
    holder->setVisible(true);
    banner->setVisible(true);
    holder->runAction(engine::Sequence::create({engine::FadeOut::create(1.2f), engine::Hide::create()}));
  }
}

void TableEffects::shakeScreen(float delay) {
  // The 15 relative steps add up to zero on both axes, so the layer ends where it began. Any
  // change to the list must keep that sum, or each shake shifts the table.
  auto move = [](float x, float y) { return engine::MoveBy::create(0.05f, {x, y}); };
  layer_.runAction(engine::Sequence::create(
      {engine::DelayTime::create(delay), move(-2, 0), move(4, 0), move(-2, -2), move(0, 4),
       move(0, -2), move(-2, 0), move(4, 0), move(-2, -2), move(0, 4), move(0, -2), move(-2, 0),
       move(4, 0), move(-2, -2), move(0, 4), move(0, -2)}));
  // 15 steps of 0.05 s last 0.75 s, so the slight enlargement ends together with the shake.
  layer_.runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::ScaleTo::create(0.0f, 1.01f),
                                      engine::DelayTime::create(0.75f), engine::ScaleTo::create(0.0f, 1.0f)}));
}

void TableEffects::playResult(bool won) {
  PlaySEffect(won ? "EFFECTFILE_WIN" : "EFFECTFILE_LOSE");
  if (Widget* panel = widget_("panel_anispring")) panel->setVisible(true);
  if (resultAnim_) {
    resultAnim_->setVisible(true);
    resultAnim_->getAnimation()->playWithIndex(won ? 3 : 4, -1, 0);
  }
}

void TableEffects::playSpring(bool spring) {
  // Switches the movement only: the armature and its panel must already be visible, as playResult
  // leaves them.
  if (resultAnim_) resultAnim_->getAnimation()->playWithIndex(spring ? 0 : 2, -1, 0);
}

void TableEffects::showScoresWithoutAnimation() {
  // Without an armature, or with one that has no name, no completion would arrive to bring up the
  // scores.
  if (!resultAnim_ || resultAnim_->getArmatureName().empty()) showEndScores();
}

void TableEffects::showEndScores() {
  for (int seat = 0; seat < 3; ++seat) {
    Widget* panel = widget_("panel_endscore" + std::to_string(seat));
    if (panel == nullptr) continue;
    // Stops an earlier run, whose Hide would cut this one short; each run lasts 2.25 s, from the
    // pop-up to the hide.
    panel->stopAllActions();
    panel->setScale(0.2f);
    panel->setVisible(true);
    panel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.5f), engine::ScaleTo::create(0.05f, 1.0f),
         engine::DelayTime::create(2.0f), engine::Hide::create()}));
  }
}

void TableEffects::onMovementEnd(const std::string& movement) {
  Widget* spring = widget_("panel_anispring");
  // These strings, "ani_fial" included, must match the movement names in the animation data; any
  // other name is ignored, leaving its armature visible.
  if (movement == "cardtype_missile" || movement == "cardtype_boom") {
    if (cardTypeAnim_) cardTypeAnim_->setVisible(false);
  } else if (movement == "cardtype_link" || movement == "cardtype_plane" ||
             movement == "ani_smoke") {
    if (cardTypeAnim_) cardTypeAnim_->setVisible(false);
    if (spring != nullptr) spring->setVisible(false);
  } else if (movement == "ani_win" || movement == "ani_fial" || movement == "ani_spring" ||
             movement == "ani_unspring") {
    showEndScores();
    if (resultAnim_) resultAnim_->setVisible(false);
    if (spring != nullptr) spring->setVisible(false);
  }
}
