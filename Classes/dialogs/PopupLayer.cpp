/*
 * Gathers the parts of a popup first and lays them out late: the setters store nodes, and
 * onEnter() positions them, attaches them and starts the scale-up. init() makes the empty menu, so
 * it has to run before addButton(). A content size of 0 x 0 selects the plain sprite, and another
 * size selects the nine-slice. A button press arrives in buttonCallback(), which runs the stored
 * callback and then removes the popup.
 */
#include "dialogs/PopupLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "dialogs/DialogTags.h"

namespace {
const char* const kSystemFont = "Arial";  // every font name maps to the one system font
constexpr float kButtonTitleSize = 22;
constexpr float kTitleSize = 28;
}  // namespace

std::shared_ptr<PopupLayer> PopupLayer::create() {
  auto popup = std::make_shared<PopupLayer>();
  popup->init();
  return popup;
}

std::shared_ptr<PopupLayer> PopupLayer::create(const std::string& backgroundImage) {
  auto popup = create();
  // Both kinds are prepared because the content size may still be set later; onEnter() attaches at
  // most one of them.
  popup->setSpriteBackGround(engine::Sprite::createWithFile(backgroundImage));
  popup->setSprite9BackGround(engine::NineSliceSprite::createWithFile(backgroundImage));
  return popup;
}

PopupLayer::~PopupLayer() = default;  // drops the five members

bool PopupLayer::init() {
  // Zero is the mark onEnter() reads as "no size given", so that the background texture decides
  // the size.
  setContentSize(engine::Size{0, 0});
  auto menu = Menu::create();
  menu->setPosition(0, 0);
  setMenuButton(std::move(menu));
  setTouchPriority(dialog::kPriorityModal);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void PopupLayer::setTitle(const std::string& text, float fontSize,
                          const engine::Color3B& color) {
  auto label = engine::Label::create(text, kSystemFont, fontSize);
  label->setColor(color);
  setLabelTitle(std::move(label));
}

void PopupLayer::setContentText(const std::string& text, float fontSize, int padding,
                                int paddingTop, const engine::Color3B& color) {
  auto label = engine::Label::create(text, kSystemFont, fontSize);
  label->setColor(color);
  setLabelContentText(std::move(label));
  // The paddings are only remembered here, since the size of the box is not known before
  // onEnter().
  contentPadding_ = padding;
  contentPaddingTop_ = paddingTop;
}

bool PopupLayer::addButton(const std::string& normalImage, const std::string& selectedImage,
                           const std::string& title, const engine::Color3B& color, int tag,
                           float xOffset, float yOffset) {
  // The menu is null before init(), or after setMenuButton() was given null.
  if (!menuButton_) return false;
  auto item = MenuItem::createWithImages(normalImage, selectedImage,
                                         [this](MenuItem* sender) { buttonCallback(sender); });
  item->setTag(tag);
  const engine::Size size = item->getContentSize();
  auto label = engine::Label::create(title, kSystemFont, kButtonTitleSize);
  label->setColor(color);
  label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  label->setPosition(size.width * 0.5f, size.height * 0.5f);
  item->addChild(label, 1);
  menuButton_->addItem(item, 0, tag);
  // The offset moves the whole menu, not this button alone, and adds up over calls: two buttons
  // added with xOffset 10 shift the row by 20.
  menuButton_->setPosition(menuButton_->getPosition() + engine::Vec2(xOffset, yOffset));
  return true;
}

void PopupLayer::buttonCallback(engine::Node* sender) {
  engine::log("touch tag: %d", sender ? sender->getTag() : kInvalidTag);
  auto self = shared_from_this();  // the callback or the removal may drop the last owner
  // The callback runs while the popup is still attached. It may remove the popup itself, hence the
  // parent test before the removal.
  if (callback_) callback_(sender);
  if (getParent()) removeFromParent(true);
}

void PopupLayer::adopt(const std::shared_ptr<engine::Node>& child, int z, int tag) {
  if (child && child->getParent() != this) addChild(child, z, tag);
}

void PopupLayer::onEnter() {
  TouchLayer::onEnter();
  // Hidden while the parts are placed, and shown again once the starting scale is set.
  setVisible(false);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Vec2 centre(win.width * 0.5f, win.height * 0.5f);

  engine::Size box{0, 0};
  const engine::Size own = getContentSize();
  if (own.width == 0 && own.height == 0) {
    if (spriteBackGround_) {
      spriteBackGround_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      spriteBackGround_->setPosition(centre);
      adopt(spriteBackGround_, 0, 0);
      // The box follows the texture, and the title, text and buttons are placed from it. Without a
      // texture it stays 0 x 0.
      if (auto* texture = spriteBackGround_->getTexture()) box = texture->getContentSize();
    }
  } else if (sprite9BackGround_) {
    sprite9BackGround_->setContentSize(own);
    sprite9BackGround_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite9BackGround_->setPosition(centre);
    adopt(sprite9BackGround_);
    box = own;
  } else {
    box = own;
  }

  if (menuButton_) {
    adopt(menuButton_);
    std::vector<engine::Node*> buttons;
    for (const auto& child : menuButton_->getChildren()) {
      // Only menu items count, so another kind of child neither takes a slot nor gets moved.
      if (dynamic_cast<MenuItem*>(child.get())) buttons.push_back(child.get());
    }
    // The row is 50 wider than the box and is cut into one more gap than there are buttons. With a
    // box of 400 x 300 and two buttons, row is 450 and step 150, so they stand 75 left and 75
    // right of the centre, and 300 / 3 + 12 = 112 below it.
    const float row = box.width + 50;
    const float step = row / static_cast<float>(buttons.size() + 1);
    for (size_t i = 0; i < buttons.size(); ++i) {
      buttons[i]->setPosition(win.width * 0.5f - row * 0.5f + step * static_cast<float>(i + 1),
                              win.height * 0.5f - box.height / 3 - 12);
    }
  }

  if (labelTitle_) {
    // The title sits 80 below the top edge of the box: with a height of 300 that is 70 above the
    // centre.
    labelTitle_->setPosition(centre + engine::Vec2(0, box.height * 0.5f - 80));
    labelTitle_->setFontSize(kTitleSize);
    adopt(labelTitle_);
  }
  if (labelContentText_) {
    labelContentText_->setPosition(centre);
    // The side padding is taken off twice, the top padding once. A 400 x 300 box with paddings 50
    // and 100 leaves a text area of 300 x 200, placed at the centre like the box.
    labelContentText_->setDimensions(
        engine::Size{box.width - 2.0f * static_cast<float>(contentPadding_),
                     box.height - static_cast<float>(contentPaddingTop_)});
    labelContentText_->setHorizontalAlignment(engine::TextHAlignment::Left);
    labelContentText_->setVerticalAlignment(engine::TextVAlignment::Center);
    adopt(labelContentText_);
  }

  // Scaled down before it becomes visible, so the popup never appears at full size ahead of the
  // animation.
  setScale(0.1f);
  setVisible(true);
  runAction(engine::ScaleTo::create(0.15f, 1.0f));
}

void PopupLayer::onExit() {
  engine::log("popup on exit.");
  TouchLayer::onExit();
}

bool PopupLayer::onTouchBegan(const engine::ui::Touch&) {
  engine::log("PopupLayer touch");
  // Accepts a touch wherever it lands, so one beside the picture does not reach the layers below
  // either.
  return true;
}
