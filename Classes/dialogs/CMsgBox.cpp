/*
 * Builds a modal box from a background, two labels and a menu, and carries a press through to a
 * result. ShowMsg finds the host layer, has Init build the contents and adds the box, which the
 * layer then owns. Touches come to the box first and are handed to the menu, whose items call
 * onMenu; that stores the result, runs the callback and removes the box.
 */
#include "dialogs/CMsgBox.h"

#include <climits>

#include "base/CGlobal.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"

std::shared_ptr<CMsgBox> CMsgBox::ShowMsg(const std::string& title, const std::string& text,
                                          EN_MSG_BOX_TYPE type, Callback callback) {
  auto scene = engine::SceneNode::getRunning();
  if (!scene || scene->getChildrenCount() == 0) {
    engine::log("%s can't find layer to add", "ShowMsg");
    return nullptr;
  }
  // Only the scene's first child is tried as host, so a scene whose first child is no Layer gets
  // no box, even if a later child is one.
  auto* layer = dynamic_cast<engine::Layer*>(scene->getChildren().front().get());
  if (!layer) {
    engine::log("%s not find layer!!", "ShowMsg");
    return nullptr;
  }
  if (std::dynamic_pointer_cast<CMsgBox>(layer->getChildByTag(dialog::kTagMsgBox))) {
    engine::log("%s, there is a msg box with tag:%d already", "ShowMsg", dialog::kTagMsgBox);
    return nullptr;
  }
  auto box = create();
  box->Init(title, text, layer, type, std::move(callback));
  const engine::Size design = engine::Director::getInstance()->getWinSize();
  box->setContentSize(design);
  box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  box->setPosition(0, 0);
  layer->addChild(box, dialog::kZMsgBox, dialog::kTagMsgBox);
  return box;
}

std::shared_ptr<CMsgBox> CMsgBox::create() { return std::make_shared<CMsgBox>(); }

CMsgBox::CMsgBox() {
  engine::SpriteFrameCache::getInstance()->loadAtlas("img.plist");
  shade_ = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 200});
  // The lowest possible z-order keeps the shade behind the background that Init adds later.
  addChild(shade_, INT_MIN);
  setTouchPriority(dialog::kPriorityMsgBox);
  setSwallowsTouches(true);
}

void CMsgBox::onEnter() {
  TouchLayer::onEnter();
  setTouchEnabled(true);
}

void CMsgBox::Init(const std::string& title, const std::string& text, engine::Node* parent,
                   EN_MSG_BOX_TYPE type, Callback callback) {
  parent_ = parent;
  callback_ = std::move(callback);
  const engine::Size design = engine::Director::getInstance()->getWinSize();

  background_ = engine::Sprite::createWithFrameName("window5.png");
  background_->setPosition(design.width * 0.5f, design.height * 2.0f / 3.0f);
  const engine::Size bg = background_->getContentSize();

  title_ = engine::Label::create(title, "Verdana-Bold", 40);
  const float titleHeight = title_->getContentSize().height;
  title_->setPosition(bg.width * 0.5f, bg.height - titleHeight * 4.0f / 3.0f);
  background_->addChild(title_, 1);

  // The text area is the background less 72 in width and three title heights: a 600 by 400
  // background with a title 45 high leaves 528 by 265.
  content_ = engine::Label::create(
      text, "Arial", 36, engine::Size{bg.width - 72, bg.height - titleHeight * 3},
      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
  content_->setPosition(bg.width * 0.5f, bg.height * 0.5f);
  background_->addChild(content_, 1);

  menu_ = Menu::create();
  auto onPress = [this](MenuItem* sender) { onMenu(sender); };
  CGlobal* global = CGlobal::getInstance();
  auto ok = CreateMenueItem(global->GetText("ok"), global->GetText("ok"), "", "", onPress);
  // The item carries the address of a member constant, which onMenu reads back as the result, so
  // the pointer is good only as long as the box lives.
  ok->setUserData(const_cast<int*>(&resultOk_));
  const engine::Size item = ok->getContentSize();
  if (type == EN_MSG_BOX_OK_CANCEL) {
    // The menu's origin is the middle of the background's width, so the two items mirror each
    // other around x = 0: items 200 wide go to -120 and 120.
    ok->setPosition(-item.width * 0.5f - 20, item.height * 0.5f);
    auto cancel = CreateMenueItem(global->GetText("cancel"), global->GetText("cancel"), "", "",
                                  onPress);
    cancel->setUserData(const_cast<int*>(&resultCancel_));
    cancel->setPosition(item.width * 0.5f + 20, item.height * 0.5f);
    menu_->addItem(ok);
    menu_->addItem(cancel);
  } else {
    ok->setPosition(0, item.height * 0.5f);
    menu_->addItem(ok);
  }
  menu_->setPosition(bg.width * 0.5f, item.height * 0.5f);
  background_->addChild(menu_);
  addChild(background_);
}

void CMsgBox::onMenu(MenuItem* sender) {
  if (sender && sender->getUserData()) result_ = *static_cast<const int*>(sender->getUserData());
  auto self = shared_from_this();  // the callback or the removal may drop the last owner
  // parent_ is only tested for null and not followed; a box set up without a parent closes without
  // running its callback.
  if (parent_ && callback_) callback_(*this);
  // The callback may already have removed the box, so the parent is checked again.
  if (getParent()) removeFromParent(true);
}

bool CMsgBox::onTouchBegan(const engine::ui::Touch& touch) {
  menuTookTouch_ = menu_ && menu_->onTouchBegan(touch);
  // The touch is claimed even when no button was hit, which keeps it from the layers beneath;
  // menuTookTouch_ tells the later events whether the menu has a part in it.
  return true;
}

void CMsgBox::onTouchMoved(const engine::ui::Touch& touch) {
  if (menuTookTouch_) menu_->onTouchMoved(touch);
}

void CMsgBox::onTouchEnded(const engine::ui::Touch& touch) {
  if (!menuTookTouch_) return;
  menuTookTouch_ = false;
  // The menu call can run onMenu and close the box, so the flag is reset beforehand and self keeps
  // the box and its menu alive until the call returns.
  auto self = shared_from_this();
  menu_->onTouchEnded(touch);
}

void CMsgBox::onTouchCancelled(const engine::ui::Touch& touch) {
  if (!menuTookTouch_) return;
  menuTookTouch_ = false;
  menu_->onTouchCancelled(touch);
}
