/*
 * Darkens the screen except for a hole around chosen nodes and turns the player's tap or sweep
 * there into a notification whose id is the step number. Callers add the nodes first and then call
 * ShowHelp(), which measures them, places hole, frame and finger, and starts the animation. The
 * touch handlers judge the gesture and answer() reports it. nodes_ and swept_ run in parallel by
 * index and must change together; the nodes are held weakly, so one that disappears is skipped.
 */
#include "game/guide/HelpLayer.h"

#include <algorithm>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "engine/core/Director.h"
#include "engine/gfx/ClippingNode.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/gfx/actions/RepeatForever.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/gfx/actions/Show.h"

using engine::Rect;
using engine::Vec2;

namespace {

// The hole's picture is 128 points square; the frame keeps a 10-point rim of it.
constexpr float kClipSide = 128.0f;
// A node with this tag is framed 200 points further right than it sits.
constexpr int kShiftedTag = 7005;

struct StepBubble {
  int step;
  bool talk;  // the small talk bubble; otherwise the help bubble with the hostess
  Vec2 at;
};

// The step numbers double as notification ids in answer(). A step missing from this table shows no
// bubble but can still be answered.
const StepBubble kBubbles[] = {
    {4197, true, {390, 258}}, {4198, true, {520, 258}},  {4199, true, {285, 258}},
    {4201, true, {430, 180}}, {4203, false, {100, 100}}, {4204, false, {170, 160}},
};

// Only step 4201 looks at the tip, whose values 1 to 4 choose among four texts. Any other tip
// there, or an unknown step, gives an empty text.
std::string TextOfStep(int step, int tip) {
  const char* key = nullptr;
  switch (step) {
    case 4197: key = "HELP_MESSAGE2"; break;
    case 4198: key = "HELP_MESSAGE3"; break;
    case 4199: key = "HELP_MESSAGE4"; break;
    case 4203: key = "HELP_MESSAGE8"; break;
    case 4204: key = "HELP_MESSAGE10"; break;
    case 4201:
      switch (tip) {
        case 1: key = "HELP_MESSAGE5"; break;
        case 2: key = "HELP_MESSAGE6"; break;
        case 3: key = "HELP_MESSAGE7"; break;
        case 4: key = "HELP_MESSAGE11"; break;
        default: return std::string();
      }
      break;
    default: return std::string();
  }
  return CGlobal::getInstance()->GetText(key);
}

}  // namespace

std::shared_ptr<HelpLayer> HelpLayer::create() {
  auto layer = std::make_shared<HelpLayer>();
  if (!layer->build()) return nullptr;
  return layer;
}

bool HelpLayer::build() {
  init(engine::Color4B{0, 0, 0, 0});
  setTag(kTag);
  // Above the dialogs' modal priority is not wanted: the guide sits just above the
  // table's own widgets, so a message box opened over it still takes its touches.
  setEnteringTouch(-1, true);

  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // The hole is the stencil of the clipping node and not a child of the layer. Inverting the clip
  // draws the dark layer everywhere but inside it.
  hole_ = engine::Sprite::createWithFile("common/Clip.png");
  cover_ = engine::ClippingNode::create(hole_);
  cover_->setInverted(true);
  auto dark = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 100});
  dark->setContentSize(win);
  cover_->addChild(dark);
  addChild(cover_);

  // The inner 108 points stretch while the borders keep their size (10 + 108 + 10 = 128), so the
  // rim looks the same around a box of any larger size.
  frame_ = engine::NineSliceSprite::createWithFile("common/Clip.png", Rect(0, 0, 128, 128),
                                                   Rect(10, 10, 108, 108));
  frame_->setAnchorPoint(Vec2(0.5f, 0.5f));
  addChild(frame_);
  circle_ = engine::Sprite::createWithFile("common/circle.png");
  circle_->setVisible(false);
  addChild(circle_);
  finger_ = engine::Sprite::createWithFile("common/finger.png");
  // The anchor near the upper left corner puts that part of the picture on the target, and the
  // rest hangs below and to the right.
  finger_->setAnchorPoint(Vec2(0.1f, 0.9f));
  addChild(finger_);

  helpBubble_ = engine::Sprite::createWithFile("common/helptextbg.png");
  helpBubble_->setAnchorPoint(Vec2(0, 0));
  helpBubble_->setPosition(190, 200);
  auto girl = engine::Sprite::createWithFile("common/helpgirl.png");
  girl->setAnchorPoint(Vec2(0, 0));
  girl->setPosition(0, -10);
  helpBubble_->addChild(girl);
  helpText_ = engine::Label::create(CGlobal::getInstance()->GetText("HELP_MESSAGE1"), "Arial", 20,
                                    engine::Size{200, 100});
  helpText_->setColor(engine::Color3B{255, 230, 133});
  helpText_->setAnchorPoint(Vec2(0, 1));
  helpText_->setPosition(210, 110);
  helpBubble_->addChild(helpText_);
  addChild(helpBubble_);

  talkBubble_ = engine::Sprite::createWithFile("game/talkbg.png");
  talkBubble_->setAnchorPoint(Vec2(0.75f, 0));
  talkBubble_->setPosition(150, 100);
  talkBubble_->setVisible(false);
  talkText_ = engine::Label::create(CGlobal::getInstance()->GetText("HELP_MESSAGE2"), "Arial", 16,
                                    engine::Size{120, 84});
  talkText_->setColor(engine::Color3B{61, 19, 9});
  talkText_->setAnchorPoint(Vec2(0, 1));
  talkText_->setPosition(8, 82);
  talkBubble_->addChild(talkText_);
  addChild(talkBubble_);
  return true;
}

// A null node, or one beyond kMaxNodes, is dropped without notice. The node must be owned by a
// shared_ptr, otherwise its weak pointer is empty and it counts as gone. A node added twice weighs
// twice in the centre.
void HelpLayer::AddNode(engine::Node* node) {
  if (node == nullptr || nodes_.size() >= kMaxNodes) return;
  nodes_.push_back(node->weak_from_this());
  swept_.push_back(false);
}

// Removes the first match only and erases the same index from swept_, so that the marks stay with
// their nodes.
void HelpLayer::RemoveNode(engine::Node* node) {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].lock().get() != node) continue;
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
    swept_.erase(swept_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// The raw pointers do not keep the nodes alive; use them at once and do not store them.
std::vector<engine::Node*> HelpLayer::nodes() const {
  std::vector<engine::Node*> live;
  for (const auto& weak : nodes_) {
    if (auto node = weak.lock()) live.push_back(node.get());
  }
  return live;
}

void HelpLayer::ClearNode() {
  nodes_.clear();
  swept_.clear();
}

// The centre is the mean of the nodes' midpoints and the box is the union of their rectangles. Two
// nodes spanning x 0..100 and 100..200 give a centre of 100 and a box of 0..200.
void HelpLayer::measure(Vec2& centre, Rect& box) const {
  Vec2 sum;
  bool first = true;
  const std::vector<engine::Node*> live = nodes();
  for (engine::Node* node : live) {
    Rect own = node->getWorldBoundingBox();
    if (node->getTag() == kShiftedTag) own.origin.x += 200.0f;
    // Into the overlay's own space (the scene's, unless the overlay was moved).
    const Vec2 a = toNodeSpace(own.origin);
    const Vec2 b = toNodeSpace(Vec2(own.getMaxX(), own.getMaxY()));
    const Rect local = Rect::fromCorners(a, b);
    sum.x += local.getMidX();
    sum.y += local.getMidY();
    // The first rectangle replaces the box, as a union with its old content would stretch the
    // result.
    box = first ? local : box.unionWithRect(local);
    first = false;
  }
  // At least 1, so an empty list does not divide by zero.
  const float n = static_cast<float>(std::max<size_t>(live.size(), 1));
  centre = Vec2(sum.x / n, sum.y / n);
}

void HelpLayer::ShowHelp(int mode, int step, int tip) {
  // With no live node there is nothing to frame, and the layer stays exactly as it was.
  if (nodes().empty()) return;
  for (const auto& part : {std::static_pointer_cast<engine::Node>(cover_),
                           std::static_pointer_cast<engine::Node>(finger_),
                           std::static_pointer_cast<engine::Node>(frame_),
                           std::static_pointer_cast<engine::Node>(circle_)}) {
    // The finger must be shown again here: a sweep animation stopped during its way back leaves it
    // hidden.
    part->setVisible(true);
  }
  // Set before setTipText(), which finds the bubble by step_.
  step_ = step;
  setTipText(tip);
  mode_ = mode;
  std::fill(swept_.begin(), swept_.end(), false);

  Vec2 centre;
  measure(centre, box_);
  // Scales the 128-point picture to the box: 256 by 64 points give factors of 2 and 0.5.
  hole_->setScale(box_.size.width / kClipSide, box_.size.height / kClipSide);
  frame_->setContentSize(box_.size);
  for (engine::Node* part : {static_cast<engine::Node*>(finger_.get()),
                             static_cast<engine::Node*>(hole_.get()),
                             static_cast<engine::Node*>(frame_.get()),
                             static_cast<engine::Node*>(circle_.get())}) {
    part->setPosition(centre);
  }
  // The animations repeat forever, so those of the last step must end before new ones start.
  finger_->stopAllActions();
  circle_->stopAllActions();
  circle_->setVisible(mode == kTap);
  animate(centre);
  setTouchEnabled(true);
  setVisible(true);
}

void HelpLayer::animate(const Vec2& centre) {
  using engine::Sequence;
  // A tap makes the finger pulse between 0.9 and 1.1, while the circle jumps back to 0.1 and grows
  // to 3 within a second.
  if (mode_ == kTap) {
    finger_->runAction(engine::RepeatForever::create(Sequence::create(
        {engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 0.9f)})));
    circle_->runAction(engine::RepeatForever::create(Sequence::create(
        {engine::ScaleTo::create(0.0f, 0.1f), engine::ScaleTo::create(1.0f, 3.0f)})));
    return;
  }
  // Any mode other than kTap and kSweepVertical sweeps from left to right; the vertical one runs
  // from the top down.
  const bool vertical = mode_ == kSweepVertical;
  const Vec2 end = vertical ? Vec2(centre.x, box_.getMinY()) : Vec2(box_.getMaxX(), centre.y);
  const Vec2 start = vertical ? Vec2(centre.x, box_.getMaxY()) : Vec2(box_.getMinX(), centre.y);
  // 0.005 s for each point keeps the speed equal for every box: 200 points take 1 s.
  const float travel = (vertical ? box_.size.height : box_.size.width) * 0.005f;
  finger_->setPosition(start);
  // After a pause of half a second the finger returns to the start unseen, so only the wanted
  // direction is shown.
  finger_->runAction(engine::RepeatForever::create(Sequence::create(
      {engine::MoveTo::create(travel, end), engine::DelayTime::create(0.5f),
       engine::Hide::create(), engine::MoveTo::create(0.5f, start), engine::Show::create()})));
}

void HelpLayer::HideHelp() {
  for (engine::Node* part :
       {static_cast<engine::Node*>(cover_.get()), static_cast<engine::Node*>(finger_.get()),
        static_cast<engine::Node*>(frame_.get()), static_cast<engine::Node*>(circle_.get()),
        static_cast<engine::Node*>(helpBubble_.get()), static_cast<engine::Node*>(talkBubble_.get())}) {
    part->setVisible(false);
  }
  finger_->stopAllActions();
  circle_->stopAllActions();
  // The nodes are forgotten with the step, so the next one must add its own before ShowHelp().
  ClearNode();
  setVisible(false);
}

// Shows at most one of the two bubbles; a step without an entry hides both.
void HelpLayer::setTipText(int tip) {
  const StepBubble* bubble = nullptr;
  for (const StepBubble& b : kBubbles) {
    if (b.step == step_) bubble = &b;
  }
  helpBubble_->setVisible(bubble != nullptr && !bubble->talk);
  talkBubble_->setVisible(bubble != nullptr && bubble->talk);
  if (bubble == nullptr) return;
  const std::string text = TextOfStep(step_, tip);
  if (bubble->talk) {
    talkBubble_->setPosition(bubble->at);
    talkText_->setString(text);
  } else {
    helpBubble_->setPosition(bubble->at);
    helpText_->setString(text);
  }
}

// ---- Answering a step -----------------------------------------------------------------------

bool HelpLayer::onTouchBegan(const engine::ui::Touch&) { return isVisibleInTree(); }

void HelpLayer::onTouchMoved(const engine::ui::Touch& touch) {
  if (step_ == kNoStep || mode_ == kTap) return;
  const Vec2 at = toNodeSpace(touch.location);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const auto node = nodes_[i].lock();
    if (!node) continue;
    const Rect own = node->getWorldBoundingBox();
    const Rect local = Rect::fromCorners(toNodeSpace(own.origin),
                                         toNodeSpace(Vec2(own.getMaxX(), own.getMaxY())));
    // A mark stays until the touch ends, so the nodes may be crossed in any order.
    if (local.containsPoint(at)) swept_[i] = true;
  }
}

void HelpLayer::onTouchEnded(const engine::ui::Touch& touch) {
  if (step_ == kNoStep) return;
  if (mode_ == kTap) {
    // A tap counts by where the finger is lifted, not where it came down. Both values are in world
    // space and need no conversion.
    if (frame_->getWorldBoundingBox().containsPoint(touch.location)) answer();
    return;
  }
  bool all = true;  // over the nodes that still exist
  for (size_t i = 0; i < nodes_.size(); ++i) {
    // A live node that was not crossed fails the sweep, while a vanished one is left out. If every
    // node has vanished, lifting the finger answers the step.
    if (!swept_[i] && !nodes_[i].expired()) all = false;
  }
  // Every sweep starts from nothing: two nodes crossed in one touch and the third in the next do
  // not add up.
  std::fill(swept_.begin(), swept_.end(), false);
  if (all) answer();
}

void HelpLayer::answer() {
  const int step = step_;
  // Cleared before the send; a listener that calls ShowHelp() during it would otherwise have its
  // new step wiped. The layer does not hide itself, and until the next ShowHelp() its touches do
  // nothing.
  step_ = kNoStep;  // answered at most once, even if the listener shows it again
  CMessageCenter::SendNotify(
      CNotification::Create(static_cast<EN_NOTIFY_ID>(step), nullptr, true, 0));
}
