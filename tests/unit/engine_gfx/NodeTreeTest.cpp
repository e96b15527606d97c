// The node tree: z-order and reordering, tags and names (direct and recursive lookups),
// adding and removing, reparenting a live node, the enter/exit life cycle, and colour and
// opacity cascading down the tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/Node.h"
#include "engine/gfx/SceneNode.h"
#include "tests/unit/engine_gfx/GfxTestFixture.h"

namespace engine {
namespace {

// Records its life-cycle calls into a shared journal.
class JournalNode : public Node {
 public:
  // The name set here starts each journal entry, so one journal shared by several nodes still
  // shows which node was called.
  JournalNode(std::string name, std::vector<std::string>* journal) : journal_(journal) {
    setName(std::move(name));
  }
  // All three overrides call the base class before writing. Node passes the call on to the
  // children from there, so a child's entry lands ahead of its parent's; writing first would turn
  // the order round.
  void onEnter() override {
    Node::onEnter();
    journal_->push_back(getName() + ".enter");
  }
  void onEnterTransitionDidFinish() override {
    Node::onEnterTransitionDidFinish();
    journal_->push_back(getName() + ".ready");
  }
  void onExit() override {
    Node::onExit();
    journal_->push_back(getName() + ".exit");
  }

 private:
  std::vector<std::string>* journal_;
};

// Returns the names in the order getChildren() holds the children, which the tests read as drawing
// order: the front of the list is drawn first, so it lies furthest back.
std::vector<std::string> namesOf(const Node& parent) {
  std::vector<std::string> names;
  for (const auto& child : parent.getChildren()) names.push_back(child->getName());
  return names;
}

// Without a tag argument the node keeps kInvalidTag, so a lookup by a real tag passes it by.
std::shared_ptr<Node> named(const std::string& name, int tag = Node::kInvalidTag) {
  auto node = Node::create();
  node->setName(name);
  node->setTag(tag);
  return node;
}

class NodeTreeTest : public GfxTest {
 protected:
  // A scene the director runs, so nodes below it are running.
  std::shared_ptr<SceneNode> runScene() {
    auto scene = SceneNode::create();
    Director::getInstance()->runWithScene(scene);
    // A step of zero time runs one frame without moving the clock on, so the scene is already live
    // when a test adds its first node.
    Director::getInstance()->step(0);
    return scene;
  }
};

TEST_F(NodeTreeTest, ChildrenDrawByZThenByOrderOfAddingAndReorder) {
  auto parent = Node::create();
  parent->addChild(named("a"), 1);
  parent->addChild(named("b"), -1);
  parent->addChild(named("c"), 1);
  parent->addChild(named("d"), 0);
  // The z values are b -1, d 0, a 1 and c 1. The tie between a and c is settled by the order of
  // adding.
  EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"b", "d", "a", "c"}));

  // The played-cards layout leftward: z becomes n - i, so later cards go behind.
  const int n = 4;
  const std::vector<std::string> order = {"a", "b", "c", "d"};
  // Gives a 4, b 3, c 2 and d 1. Children are fetched by name because each change of z can move
  // them within the list, so an index would soon point at another node.
  for (int i = 0; i < n; ++i) parent->getChildByName(order[i])->setLocalZOrder(n - i);
  EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"d", "c", "b", "a"}));

  // -5 lies below d's 1, the lowest z so far, so a moves from the last place to the first.
  parent->reorderChild(parent->getChildByName("a").get(), -5);
  EXPECT_EQ(namesOf(*parent).front(), "a");
  EXPECT_EQ(parent->getChildByName("a")->getLocalZOrder(), -5);
}

TEST_F(NodeTreeTest, LookupsByTagAndNameDirectRecursiveAndScoped) {
  // Names repeat inside one layout: "lab_chat" below each of two bubbles.
  auto root = named("root");
  auto bubble1 = named("img_tk1", 11);
  auto bubble2 = named("img_tk2", 12);
  // Both nodes share a name but not a tag, so the tag of a result tells which of the two a search
  // by name has found.
  bubble1->addChild(named("lab_chat", 100000001));
  bubble2->addChild(named("lab_chat", 100000002));
  auto deep = named("deep");
  deep->addChild(named("leaf", 7005));
  bubble2->addChild(deep);
  root->addChild(bubble1);
  root->addChild(bubble2);

  // The getChild lookups stop at the first level. The leaf sits three levels down, as root,
  // bubble2, deep, leaf, and only the findChild lookups below reach it.
  EXPECT_EQ(root->getChildByTag(12), bubble2);
  EXPECT_EQ(root->getChildByTag(7005), nullptr) << "direct children only";
  EXPECT_EQ(root->getChildByName("lab_chat"), nullptr);

  // A fatal check, because the next line calls a method on the result.
  ASSERT_NE(root->findChildByTag(7005), nullptr);
  EXPECT_EQ(root->findChildByTag(7005)->getName(), "leaf");
  EXPECT_EQ(root->findChildByName("lab_chat")->getTag(), 100000001) << "first in drawing order";
  EXPECT_EQ(bubble2->findChildByName("lab_chat")->getTag(), 100000002) << "scoped to a subtree";
  EXPECT_EQ(root->findChildByName("missing"), nullptr);
  EXPECT_EQ(root->findChildByTag(424242), nullptr);

  // Drawing order decides the first match: bring the second bubble in front.
  bubble2->setLocalZOrder(-1);
  // With z -1 against the 0 of bubble1, bubble2 becomes the first child. The search goes through
  // its subtree first, so the same name now gives the other node.
  EXPECT_EQ(root->findChildByName("lab_chat")->getTag(), 100000002);
}

TEST_F(NodeTreeTest, AddAndRemoveKeepTheTreeConsistent) {
  // Has to exist before the refused calls below, since their only trace besides the unchanged tree
  // is a log message.
  LogCapture logs;
  auto parent = Node::create();
  auto child = named("child", 5);
  // The third argument is a tag and replaces the 5 the node was made with.
  parent->addChild(child, 3, 9);
  EXPECT_EQ(child->getParent(), parent.get());
  EXPECT_EQ(child->getTag(), 9);
  EXPECT_EQ(child->getLocalZOrder(), 3);

  // A node has one parent; cycles are refused.
  auto other = Node::create();
  // Adding is not moving: a child that already has a parent stays where it is, and both lists
  // remain as they were. Moving takes a removal first, or reparent().
  other->addChild(child);
  EXPECT_EQ(child->getParent(), parent.get());
  EXPECT_EQ(other->getChildrenCount(), 0u);
  // The parent node has no parent of its own, so it is the check for cycles that has to stop this
  // one.
  child->addChild(parent);
  EXPECT_EQ(child->getChildrenCount(), 0u);
  parent->addChild(nullptr);
  EXPECT_TRUE(logs.contains("already has a parent"));
  EXPECT_TRUE(logs.contains("cycle"));

  parent->removeChildByTag(9);
  // Zero also shows that the null child added above left no entry in the list.
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  // The test's own pointer keeps the child alive after removal, so its cleared back pointer can be
  // looked at.
  EXPECT_EQ(child->getParent(), nullptr);
  parent->removeChildByTag(9);  // nothing left: harmless

  parent->addChild(named("x"));
  parent->addChild(named("y"));
  parent->removeChildByName("x");
  EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"y"}));
  parent->getChildByName("y")->removeFromParent();
  EXPECT_EQ(parent->getChildrenCount(), 0u);

  // Children outlive a destroyed parent without a dangling back pointer.
  auto orphan = Node::create();
  {
    // The block holds the only reference to this parent, so it is destroyed at the closing brace
    // while the orphan lives on.
    auto shortLived = Node::create();
    shortLived->addChild(orphan);
  }
  EXPECT_EQ(orphan->getParent(), nullptr);
}

TEST_F(NodeTreeTest, EnterAndExitReachTheSubtreeInOrder) {
  std::vector<std::string> journal;
  auto scene = runScene();
  auto dialog = std::make_shared<JournalNode>("dialog", &journal);
  auto button = std::make_shared<JournalNode>("button", &journal);
  dialog->addChild(button);
  EXPECT_TRUE(journal.empty()) << "not on a running scene yet";

  // Added to a running scene: enter and ready at once, parent's code after its children.
  scene->addChild(dialog);
  // The whole subtree enters before any node in it is told it is ready. Within each of the two
  // rounds the child comes first.
  EXPECT_EQ(journal, (std::vector<std::string>{"button.enter", "dialog.enter", "button.ready",
                                               "dialog.ready"}));
  EXPECT_TRUE(button->isRunning());

  journal.clear();
  dialog->removeFromParent(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"button.exit", "dialog.exit"}));
  EXPECT_FALSE(button->isRunning());

  // A node added while its parent enters is entered once.
  journal.clear();
  auto late = std::make_shared<JournalNode>("late", &journal);
  // Adds a child from inside its own onEnter, after the base call has marked it as running and
  // gone through its children. addChild therefore enters the new node itself; a second entry in
  // the journal would mean that the parent's round had reached it as well.
  class Adder : public Node {
   public:
    explicit Adder(std::shared_ptr<Node> late) : late_(std::move(late)) {}
    void onEnter() override {
      Node::onEnter();
      addChild(late_);
    }
    std::shared_ptr<Node> late_;
  };
  scene->addChild(std::make_shared<Adder>(late));
  EXPECT_EQ(journal, (std::vector<std::string>{"late.enter", "late.ready"}));
}

TEST_F(NodeTreeTest, ReparentingALiveNodeKeepsItRunningWithItsTimers) {
  std::vector<std::string> journal;
  auto scene = runScene();
  auto left = Node::create();
  auto right = Node::create();
  scene->addChild(left);
  scene->addChild(right);
  auto hand = std::make_shared<JournalNode>("hand", &journal);
  left->addChild(hand, 2);
  int ticks = 0;
  // An interval of 0 fires once in every frame, so the tick count equals the number of frames the
  // node was live.
  hand->schedule(
      "tick", [&](float) { ++ticks; }, 0);
  // Drops the entry made by the first adding, so anything found later comes from the move.
  journal.clear();

  // The weak pointer shows whether the node still exists without keeping it alive; the raw one is
  // there to call it. If the move let go of the old parent's reference before taking a new one,
  // the node would die in the middle of its own method.
  std::weak_ptr<Node> weak = hand;
  Node* raw = hand.get();
  hand.reset();  // only the tree holds it now
  raw->reparent(right.get(), 4);
  ASSERT_FALSE(weak.expired()) << "the node survives the move";
  EXPECT_EQ(raw->getParent(), right.get());
  EXPECT_EQ(raw->getLocalZOrder(), 4);
  EXPECT_EQ(left->getChildrenCount(), 0u);
  EXPECT_TRUE(journal.empty()) << "no exit and enter inside the running scene";
  Director::getInstance()->stepFrames(3);
  EXPECT_EQ(ticks, 3);

  // Moving it off the scene exits it and its timer stops; back on, it resumes.
  auto detached = Node::create();
  // The new parent belongs to no running scene, so this move has to call exit, unlike the one
  // between left and right.
  raw->reparent(detached.get(), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"hand.exit"}));
  Director::getInstance()->stepFrames(3);
  EXPECT_EQ(ticks, 3);
  raw->reparent(scene.get(), 0);
  Director::getInstance()->stepFrames(1);
  // One frame gives one tick: the three frames spent off the scene are not made up for.
  EXPECT_EQ(ticks, 4);

  // Under its own subtree: refused.
  LogCapture logs;
  auto inner = Node::create();
  raw->addChild(inner);
  // Going through with this would leave the node and its child holding each other, cut off from
  // the scene. The refusal keeps the old parent.
  raw->reparent(inner.get(), 0);
  EXPECT_EQ(raw->getParent(), scene.get());
  EXPECT_TRUE(logs.contains("own subtree"));
}

TEST_F(NodeTreeTest, ColourAndOpacityCascadeUnlessALayerFillsWithThem) {
  auto card = Node::create();
  auto face = Node::create();
  auto mark = Node::create();
  card->addChild(face);
  face->addChild(mark);
  card->setColor(Color3B{128, 128, 128});
  card->setOpacity(128);
  face->setOpacity(128);
  EXPECT_EQ(mark->getDisplayedColor(), (Color3B{128, 128, 128}));
  // Opacities multiply down the tree: 128 * 128 / 255 is about 64, and the mark's own 255 changes
  // nothing. The colour works the same way per channel, but only the card is tinted, so it stays
  // 128.
  EXPECT_EQ(mark->getDisplayedOpacity(), 64);
  EXPECT_EQ(mark->getColor(), Color3B::white()) << "own colour unchanged";

  // Switched off on the middle node, this cuts the mark off from the card's opacity as well as
  // from the face's.
  face->setCascadeOpacityEnabled(false);
  EXPECT_EQ(mark->getDisplayedOpacity(), 255);
  face->setCascadeOpacityEnabled(true);

  // A dialog's shade does not darken the dialog.
  auto shade = ColorLayer::create(Color4B{0, 0, 0, 165});
  auto text = Node::create();
  shade->addChild(text);
  EXPECT_EQ(text->getDisplayedColor(), Color3B::white());
  EXPECT_EQ(text->getDisplayedOpacity(), 255);
  EXPECT_EQ(shade->getFillColor(), (Color4B{0, 0, 0, 165}));
}

TEST_F(NodeTreeTest, VisibilityInTreeNeedsEveryAncestor) {
  auto a = Node::create();
  auto b = Node::create();
  auto c = Node::create();
  a->addChild(b);
  b->addChild(c);
  EXPECT_TRUE(c->isVisibleInTree());
  a->setVisible(false);
  // isVisible() reads the node's own flag, which hiding an ancestor leaves alone.
  EXPECT_TRUE(c->isVisible());
  EXPECT_FALSE(c->isVisibleInTree());
}

TEST_F(NodeTreeTest, LayerSwitchesReachTheInputHook) {
  std::vector<std::string> calls;
  // Each call becomes a short code with capitals for what is on: T touch, K keypad, R running. A
  // layer being destroyed is not asked whether it runs and is written as r.
  Layer::setInputHook([&](Layer& layer, bool destroyed) {
    calls.push_back(std::string(destroyed ? "gone" : "state") + ":" +
                    (layer.isTouchEnabled() ? "T" : "t") + (layer.isKeypadEnabled() ? "K" : "k") +
                    (!destroyed && layer.isRunning() ? "R" : "r"));
  });
  auto scene = runScene();
  {
    auto layer = Layer::create();
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    layer->removeFromParent();
  }
  // The four calls come from switching the keypad on, entering, exiting and being destroyed. The
  // last needs the inner block, which drops the remaining reference before this check.
  EXPECT_EQ(calls, (std::vector<std::string>{"state:tKr", "state:tKR", "state:tKr", "gone:tKr"}));
}

}  // namespace
}  // namespace engine
