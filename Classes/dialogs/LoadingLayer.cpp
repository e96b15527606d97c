/*
 * Covers the window with a shade and a busy animation, built once when the layer first enters. The
 * mode chosen between create() and that moment picks the animation files and whether the panel
 * layout is loaded. build() prefers an armature and falls back to a turning picture; placing and
 * adding then go through animation_ for both, while armature_ is set only when there is an
 * armature to play and stop.
 */
#include "dialogs/LoadingLayer.h"

#include <climits>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/gfx/actions/RepeatForever.h"
#include "engine/gfx/actions/RotateBy.h"
#include "engine/ui/LayoutLoader.h"
#include "dialogs/DialogTags.h"

namespace {

// Keeps the files and the armature name that belong together, so the mode selects them as one set.
struct AnimationFiles {
  const char* image;
  const char* plist;
  const char* exportJson;
  const char* name;
};

constexpr AnimationFiles kPanelAnimation{"common/loading0.png", "common/loading0.plist",
                                         "common/loading.ExportJson", "loading"};
constexpr AnimationFiles kSpinnerAnimation{"lobby/LoadingAnimation/LoadingAnimation0.png",
                                           "lobby/LoadingAnimation/LoadingAnimation0.plist",
                                           "lobby/LoadingAnimation/LoadingAnimation.ExportJson",
                                           "LoadingAnimation"};
// Shown turning when the animation files are not installed, so the overlay still says
// "busy".
constexpr const char* kPlaceholderPicture = "common/sloading.png";

}  // namespace

std::shared_ptr<LoadingLayer> LoadingLayer::create() { return std::make_shared<LoadingLayer>(); }

LoadingLayer::LoadingLayer() {
  setTouchPriority(dialog::kPriorityModal);
  setSwallowsTouches(true);
}

void LoadingLayer::onEnter() {
  TouchLayer::onEnter();
  setTouchEnabled(true);
  // Built now too, so that an overlay on a scene that is still fading in already shows.
  if (!built_) build();
}

// A second chance to build; it does nothing more when onEnter has already done so.
void LoadingLayer::onEnterTransitionDidFinish() {
  TouchLayer::onEnterTransitionDidFinish();
  if (!built_) build();
}

void LoadingLayer::build() {
  // Stays set for the layer's life, so entering again reuses the nodes and does not add a second
  // set.
  built_ = true;
  shade_ = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 125});
  // The lowest possible z keeps the shade behind the other children; alpha 125 of 255 darkens the
  // scene by about half.
  addChild(shade_, INT_MIN);
  group_ = engine::ui::TouchGroup::create();
  addChild(group_);
  if (mode_ == kModeFullPanel) {
    std::string error;
    if (auto root = engine::ui::LayoutLoader::loadFile("loading.json", &error)) {
      group_->addWidget(root);
    } else {
      // A missing panel is not fatal: the shade and the animation are still added below.
      engine::log("LoadingLayer: cannot load loading.json: %s", error.c_str());
    }
  }

  const AnimationFiles& files = mode_ == kModeFullPanel ? kPanelAnimation : kSpinnerAnimation;
  // The client ships the turning picture, not these animations; they are asked for only
  // when installed, so every overlay does not log their absence.
  std::shared_ptr<engine::Armature> armature;
  if (engine::FileUtils::getInstance()->isFileExist(files.exportJson)) {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(files.image, files.plist,
                                                                    files.exportJson);
    armature = engine::Armature::create(files.name);
  }
  // An armature without a name is treated like a missing one and gets the turning picture.
  if (armature && !armature->getArmatureName().empty()) {
    // A plain pointer is enough, as animation_ shares ownership of the same object.
    armature_ = armature.get();
    animation_ = armature;
  } else {
    auto spinner = engine::Sprite::createWithFile(kPlaceholderPicture);
    // One full turn per second; each round ends at the angle where it began, so the repeat shows
    // no jump.
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
    animation_ = spinner;
  }
  auto* director = engine::Director::getInstance();
  const engine::Size win = director->getWinSize();
  animation_->setPosition(win.width * 0.5f, win.height * 0.5f);
  addChild(animation_);
  if (armature_) armature_->getAnimation()->playWithIndex(0);
}

void LoadingLayer::onExit() {
  if (armature_) armature_->getAnimation()->stop();
  TouchLayer::onExit();
}

// Taking the touch is what blocks the screen below; a hidden overlay refuses it and so blocks
// nothing.
bool LoadingLayer::onTouchBegan(const engine::ui::Touch&) { return isVisibleInTree(); }
