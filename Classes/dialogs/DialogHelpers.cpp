/*
 * Opens and closes the toast and the loading overlay by tag, and supplies the pop-in effect and
 * text buttons that screens share. Nothing is remembered between calls: each one asks the node
 * tree whether a dialog is up. The layers are set up completely before they are added, because
 * entering the scene is when they start to work.
 */
#include "dialogs/DialogHelpers.h"

#include "base/Utils.h"
#include "engine/core/Log.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/ui/Widget.h"
#include "dialogs/DialogTags.h"
#include "dialogs/LoadingLayer.h"
#include "dialogs/MessageLayer.h"

void MessageBox(const std::string& text, const std::shared_ptr<engine::Node>& companion,
                bool tapToClose) {
  auto scene = engine::SceneNode::getRunning();
  if (!scene) {
    engine::log("MessageBox: no running scene for \"%s\"", text.c_str());
    return;
  }
  if (scene->getChildByTag(dialog::kTagMessageLayer)) return;  // one toast at a time
  auto layer = MessageLayer::create();
  if (!layer) return;
  layer->setTag(dialog::kTagMessageLayer);
  layer->setMessageUTF8(text);
  layer->setCompanion(companion);
  layer->setTapToClose(tapToClose);
  scene->addChild(layer, dialog::kZDialog, dialog::kTagMessageLayer);
}

void MessageBoxGBK(const std::string& text, const std::shared_ptr<engine::Node>& companion,
                   bool tapToClose) {
  std::string utf8 = text;
  // The conversion works in place, hence the copy of the constant argument.
  GBKToUTF8(utf8);
  MessageBox(utf8, companion, tapToClose);
}

std::shared_ptr<LoadingLayer> AppendLoadingLayer(engine::Node* parent, int mode) {
  if (!parent) parent = engine::SceneNode::getRunning().get();
  if (!parent) {
    engine::log("AppendLoadingLayer: no parent and no running scene");
    return nullptr;
  }
  if (auto existing =
          std::dynamic_pointer_cast<LoadingLayer>(parent->getChildByTag(dialog::kTagLoadingLayer))) {
    // The overlay already up keeps its own mode; `mode` is ignored in this case.
    return existing;
  }
  auto layer = LoadingLayer::create();
  // Must come before the layer enters, as LoadingLayer reads the mode once, when it builds its
  // content; set later, mode 1 would still show the spinner.
  layer->setModel(mode);
  parent->addChild(layer, dialog::kZDialog, dialog::kTagLoadingLayer);
  return layer;
}

void RemoveLoadingLayer(engine::Node* parent) {
  if (!parent) parent = engine::SceneNode::getRunning().get();
  if (parent && parent->getChildByTag(dialog::kTagLoadingLayer)) {
    parent->removeChildByTag(dialog::kTagLoadingLayer, true);
  }
}

// The result tells whether the child was there before the call, so with `remove` false this is a
// pure query.
bool RemoveChildNodeByTag(engine::Node* node, int tag, bool remove) {
  if (!node || !node->getChildByTag(tag)) return false;
  if (remove) node->removeChildByTag(tag, true);
  return true;
}

void WidgetAction_ScaleTo(engine::Node* node) {
  if (!node) return;
  // The end scale is fixed, so a node that rested at 1.5 is left at 1.0.
  node->setScale(0.8f);
  node->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

void SetWidgetVisibleStatus(engine::Node* node, bool visible, bool animate) {
  if (!node) return;
  // The scale is reduced before the node becomes visible, so it does not first appear at full
  // size. Hiding ignores `animate`.
  if (visible && animate) WidgetAction_ScaleTo(node);
  node->setVisible(visible);
  if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) widget->setEnabled(visible);
}

namespace {

std::shared_ptr<engine::Node> buttonFace(const std::string& frame, const std::string& text) {
  auto sprite = engine::Sprite::createWithFrameName(frame);
  auto label = engine::Label::create(text, "Arial", 50);
  const engine::Size size = sprite->getContentSize();
  // The label is a child of the sprite, so its position is in the sprite's own space: a 200 by 80
  // frame puts it at (100, 40).
  label->setPosition(size.width * 0.5f, size.height * 0.5f);
  sprite->addChild(label);
  return sprite;
}

}  // namespace

std::shared_ptr<MenuItem> CreateMenueItem(const std::string& normalText,
                                          const std::string& selectedText,
                                          const std::string& /*normalImage*/,
                                          const std::string& /*selectedImage*/,
                                          MenuItem::Callback callback) {
  // Loaded first because buttonFace looks the frames up by name.
  engine::SpriteFrameCache::getInstance()->loadAtlas("buttons.plist");
  // Three separate faces are built because MenuItem adds each picture as a child of its own; the
  // disabled one pairs the selected frame with the normal text.
  return MenuItem::create(buttonFace("button_blue.png", normalText),
                          buttonFace("button_blue_s.png", selectedText),
                          buttonFace("button_blue_s.png", normalText), std::move(callback));
}
