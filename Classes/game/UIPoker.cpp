/*
 * Shows a set of cards as sprites and lets the player select them by tap or sweep. The card list
 * holds flags beside sprites: most changes edit the flags and then lay the row out again, so
 * position and tint follow from the flags. A touch passes through began, moved and ended, which
 * stretch an invisible box over the cards, grey what it covers and finally toggle the selection.
 * Toggled cards jump, move together or move one after another through a queue, as the
 * configuration file says. Wildcard ranks, substitutes and naturals are consulted while a card is
 * built, so they must be set before the card is added.
 */
#include "game/UIPoker.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/Utils.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/actions/EaseAction.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/gfx/actions/MoveTo.h"

using engine::Color3B;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr int kSweepBoxZ = 50;
constexpr float kRelayMoveSeconds = 0.2f;
constexpr Color3B kGrey{128, 128, 128};
const char* const kSequenceTimer = "poker_seq";

std::shared_ptr<Sprite> frameSprite(const std::string& name) {
  return Sprite::createWithFrameName(name);
}

std::string numbered(const char* pattern, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

std::shared_ptr<Sprite> child(const std::shared_ptr<Sprite>& parent,
                              std::shared_ptr<Sprite> sprite, Vec2 anchor, Vec2 pos, int z) {
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(pos);
  parent->addChild(sprite, z);
  return sprite;
}

std::shared_ptr<engine::ActionInterval> slideTo(const Vec2& target) {
  return engine::EaseAction::create(engine::Easing::SineOut,
                                    engine::MoveTo::create(kRelayMoveSeconds, target));
}

}  // namespace

// The time function is stored, not called, here; onTouchBegan reads it to time two taps beside the
// cards.
UIPoker::UIPoker() : clock_(millisecondNow) {}

UIPoker::~UIPoker() = default;

// Returns null when the texture or configuration name is empty or the configuration cannot be
// read. An empty atlas name is not refused here.
std::shared_ptr<UIPoker> UIPoker::create(const std::string& atlasFile,
                                         const std::string& textureFile,
                                         const std::string& configFile) {
  if (textureFile.empty() || configFile.empty()) {
    engine::log("UIPoker: a texture and a card view configuration are needed");
    return nullptr;
  }
  auto view = std::make_shared<UIPoker>();
  if (!view->init(atlasFile, textureFile, configFile)) return nullptr;
  return view;
}

// A failed atlas load is only logged, while a failed configuration ends the set-up, because the
// layout and the raise take their numbers from it.
bool UIPoker::init(const std::string& atlasFile, const std::string& textureFile,
                   const std::string& configFile) {
  atlasFile_ = atlasFile;
  textureFile_ = textureFile;
  configFile_ = configFile;
  if (!engine::SpriteFrameCache::getInstance()->loadAtlas(atlasFile, textureFile))
    engine::log("UIPoker: card atlas \"%s\" not loaded; cards will be blank", atlasFile.c_str());
  if (!readConfig(configFile)) return false;
  m_moveAnimation = false;
  // Alpha 0 keeps the box unseen: it serves only for its bounding box, which markSwept and
  // applySweep compare with the cards.
  sweepRect_ = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, 0, 0);
  addChild(sweepRect_, kSweepBoxZ);
  setLocalZOrder(0);
  return true;
}

// Reads a property list whose root holds a "dict" of alternating keys and values. All six settings
// are looked up before the first field is assigned, so a file that lacks one leaves the fields as
// they were.
bool UIPoker::readConfig(const std::string& configFile) {
  std::string xml;
  if (!engine::FileUtils::getInstance()->getContents(configFile, xml)) return false;
  // The parser steps over a whole UTF-8 sequence at once, so a sequence cut by the end of
  // the file would take it past the terminating zero: zeros for the longest one follow.
  xml.append(4, '\0');
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  const TiXmlElement* plist = doc.Error() ? nullptr : doc.RootElement();
  const TiXmlElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
  if (!dict) {
    engine::log("UIPoker: \"%s\" is not a property list dictionary", configFile.c_str());
    return false;
  }
  // The value is the element right after the matching key: <key>speed</key><string>0.1</string>
  // yields "0.1". An empty value element yields "", which atoi and atof turn into 0; null means
  // that the key or its value element is absent.
  auto text = [&](const char* key) -> const char* {
    for (const TiXmlElement* k = dict->FirstChildElement("key"); k;
         k = k->NextSiblingElement("key")) {
      if (!k->GetText() || std::string(k->GetText()) != key) continue;
      const TiXmlElement* v = k->NextSiblingElement();
      if (v && v->GetText()) return v->GetText();
      if (v) return "";
    }
    return nullptr;
  };
  const char* keys[] = {"interval", "autotouch", "uppoint", "actiontype", "speed", "seqspeed"};
  for (const char* key : keys) {
    if (!text(key)) {
      engine::log("UIPoker: \"%s\" lacks the setting \"%s\"", configFile.c_str(), key);
      return false;
    }
  }
  // Two copies are kept because layStandard overwrites interval_ with the spacing it works out,
  // and needs the configured number again for the next layout.
  configuredInterval_ = interval_ = std::atoi(text("interval"));
  // onEnter looks at this flag, so it has to be known before the view enters the stage.
  m_autoTouch = std::atoi(text("autotouch")) != 0;
  raise_ = std::atoi(text("uppoint"));
  actionType_ = std::atoi(text("actiontype"));
  speed_ = static_cast<float>(std::atof(text("speed")));
  seqDelay_ = static_cast<float>(std::atof(text("seqspeed")));
  return true;
}

void UIPoker::setAutoCenter(bool on) {
  centred_ = on;
  layStandard();
}

// ---- Cards --------------------------------------------------------------------------------

tagMyNode UIPoker::buildCard(const tagUIPoker& card) {
  tagMyNode node;
  node.color = card.color;
  node.value = card.value;
  node.flags = card.flags;
  auto bg = frameSprite("bg.png");
  // Without cascading, a tint on the background does not spread to the rank and suit sprites; they
  // have to be coloured on their own.
  bg->setCascadeColorEnabled(false);
  node.background = bg;

  node.laiziMark = child(bg, Sprite::createWithFile("game/card/laizi.png"), {1, 0}, {92, 10}, 1);
  auto smallMark = child(bg, Sprite::createWithFile("game/card/lz_small.png"), {0.5f, 0.5f},
                         {20, 74}, 1);
  auto landlord = child(bg, Sprite::createWithFile("game/landlordflag.png"), {1, 0}, {102, 2}, 2);

  const tagPoker poker = node.poker();
  bool wildFace = IsLaiZi(poker);
  // A rank listed in laiZi_ makes the card a wildcard at once and leaves the substitutes and
  // naturals untouched for other cards.
  if (wildFace) {
    node.flags |= PK_FLAG_LAIZI;
  } else {
    // A played card of a substitute's rank is the wildcard unless a natural card of its
    // rank and colour accounts for it (the colour alone would let a natural six account
    // for a seven that a wildcard stands for).
    for (auto it = substitutes_.begin(); it != substitutes_.end();) {
      // Card values count from 0 and the low four bits of a substitute from 1: value 6 matches the
      // byte 0x07. The colour bits of the substitute are ignored.
      if ((*it & 0x0F) != poker.value + 1) {
        ++it;
        continue;
      }
      auto natural = std::find_if(naturals_.begin(), naturals_.end(), [&](const tagPoker& p) {
        return p.color == poker.color && p.value == poker.value;
      });
      if (natural != naturals_.end()) {
        // The natural card is used up by this match, while the substitute stays listed for a later
        // card.
        naturals_.erase(natural);
        ++it;
        continue;
      }
      node.flags |= PK_FLAG_LAIZI;
      // The substitute is spent on this card. The erase invalidates the iterator, so the loop must
      // be left right after it.
      substitutes_.erase(it);
      wildFace = true;
      break;
    }
  }
  node.laiziMark->setVisible(node.has(PK_FLAG_LAIZI));
  smallMark->setVisible(node.has(PK_FLAG_LAIZI));
  landlord->setVisible(node.has(PK_FLAG_LANDLORD));

  const Vec2 centre{0.5f, 0.5f};
  // Colour 4 holds the jokers: value 13 is the small one and another value the big one. This test
  // comes before the wildcard face, so a joker keeps its own picture, and it gets no big suit.
  if (poker.color == 4) {
    const bool small = poker.value == 13;
    node.rank = child(bg, frameSprite(small ? "b14.png" : "r14.png"), centre, {14, 73}, 0);
    node.smallSuit = child(bg, frameSprite(small ? "sj.png" : "bj.png"), centre, {65, 56}, 0);
  } else if (wildFace) {
    // The wildcard face has a rank and no suit sprites, so smallSuit and bigSuit stay unset. Value
    // 6 loads "game/card/h7.png".
    node.rank = child(bg, Sprite::createWithFile(numbered("game/card/h%d.png", poker.value + 1)),
                      centre, {20, 113}, 0);
  } else {
    // Colours 0 and 2 take the "r" ranks, the others the "b" ranks. Colour 2 with value 9 gives
    // r10.png, t2.png and c2.png.
    const char* rankPattern = (poker.color == 0 || poker.color == 2) ? "r%d.png" : "b%d.png";
    node.rank = child(bg, frameSprite(numbered(rankPattern, poker.value + 1)), centre, {20, 113}, 0);
    node.smallSuit = child(bg, frameSprite(numbered("t%d.png", poker.color)), centre, {20, 74}, 0);
    node.bigSuit = child(bg, frameSprite(numbered("c%d.png", poker.color)), centre, {68, 38}, 0);
  }
  return node;
}

// An invalid card is dropped silently. A valid one makes the whole row be laid out again, since
// the places depend on the number of cards; the flags of the new card choose between the played
// and the standard layout.
void UIPoker::AddPoker(const tagUIPoker& card) {
  if (!tagPoker{card.color, card.value}.isValid()) return;
  tagMyNode node = buildCard(card);
  addChild(node.background);
  // This is where the slide begins when layStandard animates; layPlayed sets its own starting
  // place instead.
  node.background->setPosition(0, 100);
  cards_.push_back(node);
  if (node.flags & PK_FLAG_PLAY_ANY)
    layPlayed();
  else
    layStandard();
}

void UIPoker::AddPoker(uint8_t cardByte, uint32_t flags) {
  const tagPoker p = tagPoker::fromByte(cardByte);
  AddPoker(tagUIPoker{p.color, p.value, flags});
}

void UIPoker::AddPoker(uint8_t color, uint8_t value, uint32_t flags) {
  AddPoker(tagUIPoker{color, value, flags});
}

// Does not close the gap, so that callers can remove several cards and lay the row out once. The
// index must be in range. Queued moves of the card are blanked, not erased, which keeps
// nextPending_ pointing at the right entry.
void UIPoker::removeCardAt(size_t index) {
  Sprite* bg = cards_[index].background.get();
  // A queued raise or lower of this card must not outlive it.
  for (size_t i = nextPending_; i < pending_.size(); ++i)
    if (pending_[i].card.get() == bg) pending_[i].card.reset();
  removeChild(bg, true);
  cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Removes the first match only, so two equal cards need two calls. The flags are ignored, and a
// card that is not there changes nothing.
void UIPoker::deletePoker(uint8_t color, uint8_t value, uint32_t /*flags*/) {
  const tagPoker wanted{color, value};
  for (size_t i = 0; i < cards_.size(); ++i) {
    if (cards_[i].poker().sameCard(wanted)) {
      removeCardAt(i);
      layStandard();
      return;
    }
  }
}

void UIPoker::deletePoker(const tagUIPoker& card) { deletePoker(card.color, card.value, card.flags); }

void UIPoker::deletePoker(const uint8_t* cardBytes, int count) {
  for (int i = 0; cardBytes && i < count; ++i) {
    const tagPoker p = tagPoker::fromByte(cardBytes[i]);
    deletePoker(p.color, p.value, 0);
  }
}

void UIPoker::deleteSelectedPoker() {
  // Runs from the back because each removal shifts the cards behind it; going forwards would skip
  // the neighbour of a removed card.
  for (size_t i = cards_.size(); i-- > 0;)
    if (cards_[i].has(PK_FLAG_SELECTED)) removeCardAt(i);
  layStandard();
}

void UIPoker::clear() {
  while (!cards_.empty()) removeCardAt(cards_.size() - 1);
  // layStandard returns early on an empty row, before it would drop the queue, so the queue is
  // emptied here.
  dropPendingMoves();
  layStandard();
}

// Appends to the list without clearing it, as getSelectedCard does too; a caller that reuses a
// list must empty it first.
void UIPoker::getAllCard(std::vector<tagPoker>& out) const {
  for (const auto& c : cards_) out.push_back(c.poker());
}

void UIPoker::getSelectedCard(std::vector<tagPoker>& out) const {
  for (const auto& c : cards_)
    if (c.has(PK_FLAG_SELECTED)) out.push_back(c.poker());
}

int UIPoker::getSelectedCardCnt() const {
  return static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [](const tagMyNode& c) {
    return c.has(PK_FLAG_SELECTED);
  }));
}

// Returns a copy: its background is the sprite on screen, but flags changed in the copy do not
// reach the row. Without a match the result is a default node.
tagMyNode UIPoker::getCardByValue(uint8_t cardByte) const {
  for (const auto& c : cards_)
    if (c.poker().toByte() == cardByte) return c;
  return tagMyNode{};
}

// Replaces the selection: cards not wanted are lowered, and an empty list unselects all. One
// wanted entry selects every card equal to it.
void UIPoker::setSelectedCard(const std::vector<tagPoker>& wanted) {
  for (auto& c : cards_) {
    const bool hit = std::any_of(wanted.begin(), wanted.end(),
                                 [&](const tagPoker& p) { return p.sameCard(c.poker()); });
    c.flags = hit ? (c.flags | PK_FLAG_SELECTED) : (c.flags & ~PK_FLAG_SELECTED);
  }
  layStandard();
}

// A null array counts as an empty list and so clears the selection.
void UIPoker::setSelectedCard(const uint8_t* cardBytes, int count) {
  std::vector<tagPoker> wanted;
  for (int i = 0; cardBytes && i < count; ++i) wanted.push_back(tagPoker::fromByte(cardBytes[i]));
  setSelectedCard(wanted);
}

void UIPoker::selectAllCard() {
  for (auto& c : cards_) c.flags |= PK_FLAG_SELECTED;
  layStandard();
}

void UIPoker::unSelectAllCard() {
  for (auto& c : cards_) c.flags &= ~PK_FLAG_SELECTED;
  layStandard();
}

void UIPoker::setAllPokerDark(bool on) {
  // The darkness is kept as a flag because layStandard colours the cards afresh each time; a plain
  // tint would be lost at the next layout.
  for (auto& c : cards_) c.flags = on ? (c.flags | PK_FLAG_DARK) : (c.flags & ~PK_FLAG_DARK);
  layStandard();
}

// Leaves the flags alone, so this colour lasts only until the next layStandard.
void UIPoker::setAllPokerColor(const Color3B& color) {
  for (const auto& c : cards_) c.setColor(color);
}

Rect UIPoker::rect() const {
  if (cards_.empty()) return Rect();
  Rect box = cards_.front().background->getBoundingBox();
  // Each card after the first adds one interval: five cards at an interval of 40 give the width of
  // the first card plus 160.
  box.size.width += static_cast<float>(interval_) * static_cast<float>(cards_.size() - 1);
  return box;
}

Rect UIPoker::rect(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= cards_.size()) return Rect();
  return cards_[static_cast<size_t>(index)].background->getBoundingBox();
}

// ---- Layouts ------------------------------------------------------------------------------

void UIPoker::layStandard() {
  if (cards_.empty()) return;
  // Every card is put where its flags say; a raise still queued or running would move it
  // off that place afterwards.
  dropPendingMoves();
  // Starts from the configured interval, not the current one, so the spacing worked out for one
  // number of cards does not carry over to the next.
  const PokerLayout::Row row = PokerLayout::standardRow(cards_.size(), centred_, configuredInterval_);
  interval_ = row.interval;
  for (size_t i = 0; i < cards_.size(); ++i) {
    tagMyNode& c = cards_[i];
    const Vec2 place =
        PokerLayout::standardPosition(row, i, c.has(PK_FLAG_SELECTED), raise_, perRow_);
    // A move still running would go on writing the position and override the place set below.
    c.background->stopAllActions();
    if (m_moveAnimation)
      c.background->runAction(slideTo(place));
    else
      c.background->setPosition(place);
    // White is set as well as grey, so a card whose swept or dark flag has gone loses its tint
    // here.
    c.setColor(c.has(PK_FLAG_SWEPT) || c.has(PK_FLAG_DARK) ? kGrey : Color3B::white());
    c.laiziMark->setVisible(c.has(PK_FLAG_LAIZI));
  }
}

void UIPoker::layPlayed() {
  dropPendingMoves();
  for (size_t i = 0; i < cards_.size(); ++i) {
    tagMyNode& c = cards_[i];
    // Uses interval_ as it stands: the configured value, or the one the last layStandard left.
    const PokerLayout::Played p =
        PokerLayout::playedPosition(c.flags, i, cards_.size(), interval_, perRow_);
    if (p.reorder) reorderChild(c.background.get(), p.z);
    c.background->stopAllActions();
    c.background->setPosition(p.start);
    c.background->runAction(slideTo(p.target));
  }
}

// ---- Wildcards ----------------------------------------------------------------------------

void UIPoker::AddLaiZi(const tagPoker& rank) {
  if (laiZi_.empty()) {
    laiZi_.push_back(rank);
    return;
  }
  if (std::none_of(laiZi_.begin(), laiZi_.end(), [&](const tagPoker& p) { return p.sameCard(rank); }))
    laiZi_.push_back(rank);
  refreshLaiZi();
}

void UIPoker::DelLaiZi(const tagPoker& rank) {
  auto it = std::find_if(laiZi_.begin(), laiZi_.end(),
                         [&](const tagPoker& p) { return p.sameCard(rank); });
  if (it != laiZi_.end()) laiZi_.erase(it);
  refreshLaiZi();
}

void UIPoker::ClearLaiZi() {
  if (laiZi_.empty()) return;
  laiZi_.clear();
  refreshLaiZi();
}

// Only the rank counts, so one entry makes the cards of that rank wildcards in all colours.
bool UIPoker::IsLaiZi(const tagPoker& card) const {
  return std::any_of(laiZi_.begin(), laiZi_.end(),
                     [&](const tagPoker& p) { return p.value == card.value; });
}

// Decides the flag from laiZi_ alone, without consulting substitutes_.
void UIPoker::refreshLaiZi() {
  for (auto& c : cards_)
    c.flags = IsLaiZi(c.poker()) ? (c.flags | PK_FLAG_LAIZI) : (c.flags & ~PK_FLAG_LAIZI);
  layStandard();
}

void UIPoker::DelTmplzCard(uint8_t cardByte) {
  // Compares the whole byte, colour included, unlike buildCard, which looks at the rank only. One
  // entry goes per call, so equal substitutes are taken off one at a time.
  auto it = std::find(substitutes_.begin(), substitutes_.end(), cardByte);
  if (it != substitutes_.end()) substitutes_.erase(it);
}

void UIPoker::DelTmpEquelCard(const tagPoker& card) {
  auto it = std::find_if(naturals_.begin(), naturals_.end(),
                         [&](const tagPoker& p) { return p.sameCard(card); });
  if (it != naturals_.end()) naturals_.erase(it);
}

// ---- Stage and touches --------------------------------------------------------------------

void UIPoker::onEnter() {
  Node::onEnter();
  if (m_autoTouch) engine::ui::TouchDispatcher::instance().addTargetedHandler(this, 0, true, this);
}

void UIPoker::onExit() {
  // The dispatcher was given a plain pointer to this view, so it must be taken off before the view
  // can go away.
  engine::ui::TouchDispatcher::instance().removeHandler(this);
  Node::onExit();
}

// A finger that leaves the row still sweeps up to the edge of the outermost card.
Vec2 UIPoker::clampToHand(Vec2 p) const {
  const Rect box = rect();
  p.x = std::clamp(p.x, box.getMinX(), box.getMaxX());
  p.y = std::clamp(p.y, box.getMinY(), box.getMaxY());
  return p;
}

// Returning true claims the touch for a sweep. The loop only finds out that some card was hit;
// which cards toggle is settled in applySweep, where a plain tap is a sweep of size zero.
bool UIPoker::onTouchBegan(const engine::ui::Touch& touch) {
  if (!touchEnabled_) return false;
  const Vec2 p = toNodeSpace(touch.location);
  for (const auto& c : cards_) {
    if (!c.background->getBoundingBox().containsPoint(p)) continue;
    dragging_ = true;
    sweepStart_ = p;
    sweepRect_->setPosition(p);
    sweepRect_->setContentSize(engine::Size{0, 0});
    // Remembered so that onTouchEnded can tell whether the gesture added to the selection.
    selectedBeforeTouch_ = getSelectedCardCnt();
    return true;
  }
  const uint32_t now = clock_();
  if (lastMissedTap_) {
    const uint32_t since = now - *lastMissedTap_;  // wraps safely
    // Two misses 51 to 299 ms apart unselect all cards: taps at 1000 and 1200 do, taps at 1000 and
    // 1030 do not. Each miss becomes the start of the next pair.
    if (since >= 51 && since <= 299) unSelectAllCard();
  }
  lastMissedTap_ = now;
  return false;
}

void UIPoker::onTouchMoved(const engine::ui::Touch& touch) {
  if (!dragging_) return;
  const Vec2 p = clampToHand(toNodeSpace(touch.location));
  // The size is signed: a drag from x 200 to x 120 gives a width of -80.
  sweepRect_->setContentSize(engine::Size{p.x - sweepStart_.x, p.y - sweepStart_.y});
  markSwept();
  // Draws the new grey, and also ends raises still running or queued from an earlier gesture.
  layStandard();
}

// Cards overlap, so the corner of the sweep can lie in several boxes; the last of them is the one
// seen there, and those before it are unmarked. With boxes 0-100, 40-140 and 80-180, a sweep from
// 90 to 130 touches all three, but only the third stays marked.
void UIPoker::markSwept() {
  const Rect sweep = sweepRect_->getBoundingBox();
  const Vec2 corner{sweep.getMinX(), sweep.getMinY()};
  size_t first = 0;
  for (size_t i = 0; i < cards_.size(); ++i) {
    tagMyNode& c = cards_[i];
    const Rect box = c.background->getBoundingBox();
    c.flags &= ~PK_FLAG_SWEPT;
    if (box.intersectsRect(sweep)) {
      c.flags |= PK_FLAG_SWEPT;
      if (box.containsPoint(corner)) first = i;
    }
  }
  for (size_t i = 0; i < first; ++i) cards_[i].flags &= ~PK_FLAG_SWEPT;
}

void UIPoker::onTouchEnded(const engine::ui::Touch& touch) {
  if (!dragging_) return;
  sweepRight_ = toNodeSpace(touch.location).x >= sweepStart_.x;
  for (auto& c : cards_) c.flags &= ~PK_FLAG_SWEPT;
  // Must run before the box is reset to zero, because it reads the swept area from it.
  applySweep();
  sweepRect_->setContentSize(engine::Size{0, 0});
  dragging_ = false;
  // The listener hears only of a net gain: selecting two cards and unselecting one counts, one of
  // each does not. It is called last, when the drag is already closed.
  if (getSelectedCardCnt() > selectedBeforeTouch_ && listener_)
    listener_(this, engine::ui::TouchEventType::Ended);
}

void UIPoker::applySweep() {
  // The sweep's grey goes; the whole card, not only its background, is drawn white again.
  for (const auto& c : cards_) c.setColor(Color3B::white());
  const Rect sweep = sweepRect_->getBoundingBox();
  const Vec2 corner{sweep.getMinX(), sweep.getMinY()};
  std::vector<size_t> hit;
  size_t from = 0;
  for (size_t i = 0; i < cards_.size(); ++i) {
    const Rect box = cards_[i].background->getBoundingBox();
    if (!box.intersectsRect(sweep)) continue;
    // Here "from" is a position in the hit list, not a card index. With hits 2, 3 and 4 and the
    // corner in both 2 and 3, it becomes 1, and cards 3 and 4 toggle.
    if (box.containsPoint(corner)) from = hit.size();
    hit.push_back(i);
  }
  if (hit.empty()) return;
  std::vector<std::pair<size_t, bool>> toggled;  // card index, now selected
  for (size_t k = from; k < hit.size(); ++k) {
    tagMyNode& c = cards_[hit[k]];
    c.flags ^= PK_FLAG_SELECTED;
    toggled.emplace_back(hit[k], c.has(PK_FLAG_SELECTED));
  }
  // Type 1 moves the toggled cards together, type 2 one after another; with another value the row
  // is simply laid out again.
  if (actionType_ != 1 && actionType_ != 2) {
    layStandard();
    return;
  }
  // The move is relative, so it ends at the right height only if the card stands at its old place
  // when the move starts.
  auto move = [&](bool up) {
    return engine::MoveBy::create(speed_, Vec2(0, static_cast<float>(up ? raise_ : -raise_)));
  };
  if (actionType_ == 1) {
    for (const auto& [index, up] : toggled) cards_[index].background->runAction(move(up));
    return;
  }
  dropPendingMoves();
  // The hits were gathered by rising index; after a sweep to the left they are reversed so that
  // the raises follow the finger.
  if (!sweepRight_) std::reverse(toggled.begin(), toggled.end());
  for (const auto& [index, up] : toggled) pending_.push_back({cards_[index].background, move(up)});
  scheduleOnce(kSequenceTimer, [this](float) { startNextPendingMove(); }, 0.0f);
}

// Starts one move and schedules itself for the next: three cards with a delay of 0.05 start at 0,
// 0.05 and 0.1 seconds. A blanked entry moves nothing but still takes its turn.
void UIPoker::startNextPendingMove() {
  if (nextPending_ >= pending_.size()) return;
  PendingMove& next = pending_[nextPending_++];
  // "next" refers into pending_, so it must be used before the list is cleared below.
  if (next.card) next.card->runAction(next.move);
  if (nextPending_ >= pending_.size()) {
    pending_.clear();
    nextPending_ = 0;
    return;
  }
  scheduleOnce(kSequenceTimer, [this](float) { startNextPendingMove(); }, seqDelay_);
}

// Stops only moves that have not started; one already running on a card goes on until
// stopAllActions, which the layouts call.
void UIPoker::dropPendingMoves() {
  unschedule(kSequenceTimer);
  pending_.clear();
  nextPending_ = 0;
}
