/*
 * Takes the gold box from a status notification to the revealed prize. A status makes the hands
 * count known and draws the button, a press with no hands left opens the panel, and a picked chest
 * sends the request whose answer starts the timed reveal. statusKnown_, waitingForPrize_,
 * revealing_ and chosenBox_ decide which touches and answers count at each stage. The hands count,
 * the prize list and the won index are read from CGameConfig when needed and not kept here. wire()
 * creates the chests and the touch handlers; where it made no chest, the later steps do without
 * it.
 */
#include "game/extras/TableGoldBox.h"

#include <random>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/gfx/actions/Show.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"
#include "game/IHandTimers.h"
#include "game/TableStage.h"
#include "web/data/CGameConfig.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr int kChestZ = 480;
const char kReadyPicture[] = "game/bonusstatus0.png";
const char kWaitingPicture[] = "game/bonusstatus1.png";

// Builds the three file names from one base, so "xiaobaoxiang" loads
// "game/game_ani/xiaobaoxiang0.png", the matching "0.plist" and ".ExportJson". On false the caller
// creates no chest and the rest of the box still works.
bool LoadAnimation(const std::string& name) {
  const std::string base = "game/game_ani/" + name;
  if (engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
          base + "0.png", base + "0.plist", base + ".ExportJson")) {
    return true;
  }
  engine::log("TableGoldBox: the animation \"%s\" is missing; the chest shows none", name.c_str());
  return false;
}

std::string BoxName(int box) { return "btn_box" + std::to_string(box); }
std::string ItemName(int box) { return "item" + std::to_string(box); }

// "%s" of a text of the language table replaced by `value`; the text is never a format.
std::string WithText(const std::string& text, const std::string& value) {
  std::string out = text;
  // Only the first "%s" is replaced; a text without one comes back unchanged.
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

// Seeded once, on first use, and then shared by every TableGoldBox.
std::minstd_rand& Random() {
  static std::minstd_rand random(std::random_device{}());
  return random;
}

}  // namespace

TableGoldBox::TableGoldBox(TableStage& stage, IHandTimers& timers, bool absent, int kindId)
    : stage_(stage), timers_(timers), absent_(absent), kindId_(kindId) {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_GAME_BONUS_STATUS, this);
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_GAME_BONUS_CONFIG, this);
}

// The message center was given this object's address, so both registrations must end before the
// object does.
TableGoldBox::~TableGoldBox() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_GAME_BONUS_STATUS, this);
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_GAME_BONUS_CONFIG, this);
}

// Hides the button and the panel before any early return, so they stay hidden at a table without a
// box and until the first status arrives.
void TableGoldBox::wire() {
  stage_.show("btngoldbox", false);
  stage_.show("Panel_goldbox", false);
  Widget* button = stage_.widget("btngoldbox");
  Widget* panel = stage_.widget("Panel_goldbox");
  if (button == nullptr || panel == nullptr) {
    engine::log("TableGoldBox: the table has no \"btngoldbox\" or \"Panel_goldbox\"");
    return;
  }
  if (absent_) return;
  button->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) onButton();
  });
  // When the animation is missing readyChest_ stays null, and drawStatus() then draws only the
  // picture and the count.
  if (LoadAnimation("xiaobaoxiang")) {
    readyChest_ = engine::Armature::create("xiaobaoxiang");
    readyChest_->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    readyChest_->setVisible(false);
    button->addChild(readyChest_, kChestZ);
  }
  // A touch beside the board closes it, unless a box is being opened.
  panel->addTouchEventListener([this](Widget* touched, TouchEventType type) {
    // Closing between the pick and the answer would clear waitingForPrize_, and onPrizeAnswer()
    // would then drop the answer together with the new gold.
    if (type == TouchEventType::Ended && touched == stage_.widget("Panel_goldbox") &&
        !waitingForPrize_ && !revealing_) {
      closePanel();
    }
  });
  const bool animated = LoadAnimation("baoxiangdakai");
  for (int box = 0; box < kBoxes; ++box) {
    Widget* holder = stage_.widget(BoxName(box));
    if (holder == nullptr) {
      // A null entry keeps the index in boxChests_ equal to the box number, which boxChest() and
      // revealPrizes() rely on.
      boxChests_.push_back(nullptr);
      continue;
    }
    holder->addTouchEventListener([this, box](Widget*, TouchEventType type) {
      if (type == TouchEventType::Ended) onBoxChosen(box);
    });
    std::shared_ptr<engine::Armature> chest =
        animated ? engine::Armature::create("baoxiangdakai") : nullptr;
    if (chest) {
      chest->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      chest->getAnimation()->setMovementEventCallFunc(
          [this](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            // Each finished shake starts the next on a chest drawn anew, so the shaking keeps
            // itself going. The reveal ends the chain through revealing_, and the end of "success"
            // does not match the id.
            if (type == engine::MovementEventType::Complete && id == "wait" && !revealing_) {
              shakeOneBox();
            }
          });
      holder->addChild(chest, kChestZ);
    }
    boxChests_.push_back(chest);
  }
  if (Widget* ok = stage_.widget("btn_goldbox_ok")) {
    ok->addTouchEventListener([this](Widget*, TouchEventType type) {
      if (type == TouchEventType::Ended) closePanel();
    });
  }
}

// The pointer is borrowed from boxChests_. It is null for a box out of range, for a box without a
// chest and before wire().
engine::Armature* TableGoldBox::boxChest(int box) const {
  if (box < 0 || box >= static_cast<int>(boxChests_.size())) return nullptr;
  return boxChests_[static_cast<size_t>(box)].get();
}

bool TableGoldBox::isPanelOpen() const {
  Widget* panel = stage_.widget("Panel_goldbox");
  return panel != nullptr && panel->isVisible();
}

void TableGoldBox::Notify(CNotification* n) {
  if (n == nullptr || absent_) return;
  if (n->id == EN_NOTIFY_GAME_BONUS_STATUS) {
    // The notification serves only as a signal; drawStatus() fetches the count itself.
    statusKnown_ = true;
    drawStatus();
  } else if (n->id == EN_NOTIFY_GAME_BONUS_CONFIG) {
    // A size of 1 means the box was granted; any other value is handled as a refusal.
    onPrizeAnswer(n->size == 1);
  }
}

// Also serves to hide the button: callers clear statusKnown_ first and then call this.
void TableGoldBox::drawStatus() {
  const bool shown = statusKnown_ && CGameConfig::getInstance()->isShowScore();
  stage_.show("btngoldbox", shown);
  if (!shown) {
    if (readyChest_) readyChest_->setVisible(false);
    return;
  }
  const int handsToGo = CGameConfig::getInstance()->getGameBonusCount();
  // A count of 3 gives the waiting picture with "3"; a count of 0 or less hides "leftcount" and
  // starts the hopping chest.
  const bool ready = handsToGo < 1;
  if (auto status = std::dynamic_pointer_cast<engine::ui::ImageView>(
          engine::ui::findWidget(stage_.widget("btngoldbox"), "img_bonusstatus"))) {
    status->loadTexture(ready ? kReadyPicture : kWaitingPicture);
  }
  stage_.show("leftcount", !ready);
  if (!ready) stage_.setText("leftcount", std::to_string(handsToGo));
  if (!readyChest_) return;
  // The chest starts only when it was hidden, so a repeated status does not throw a running hop
  // back to its first frame.
  if (ready && !readyChest_->isVisible()) {
    readyChest_->setVisible(true);
    readyChest_->getAnimation()->play("idle", -1, 1);
  } else if (!ready) {
    readyChest_->getAnimation()->stop();
    readyChest_->setVisible(false);
  }
}

// The count chooses the action: 1 or more hands to go show the tip, otherwise the button opens or
// closes the panel. While a prize is awaited or revealed a press changes nothing.
void TableGoldBox::onButton() {
  if (absent_ || !statusKnown_) return;
  if (CGameConfig::getInstance()->getGameBonusCount() >= 1) {
    showTip();
    return;
  }
  if (isPanelOpen()) {
    if (!waitingForPrize_ && !revealing_) closePanel();
  } else {
    openPanel();
  }
}

void TableGoldBox::showTip() {
  Widget* button = stage_.widget("btngoldbox");
  Widget* tips = stage_.widget("imgTips");
  if (button == nullptr || tips == nullptr) return;
  tips->setPosition(button->getPositionX() - 50,
                    button->getPositionY() + button->getContentSize().height / 2);
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  const bool vip = me != nullptr && me->cbMemberOrder > 0;
  if (auto text = engine::ui::findWidgetAs<engine::ui::Text>(tips, "text")) {
    text->setText(CGlobal::getInstance()->GetText(vip ? "GAS_GoldBoxTipsV" : "GAS_GoldBoxTips"));
  }
  // Ends the sequence of an earlier press, whose Hide would cut the new tip short. Pressed at 0 s
  // and again at 1.5 s, the tip stays until 3.5 s instead of vanishing at 2 s.
  tips->stopAllActions();
  tips->runAction(engine::Sequence::create(
      {engine::Show::create(), engine::DelayTime::create(kTipSeconds), engine::Hide::create()}));
}

// Clears what the last round left behind: the pick, the flags, the prizes on show and the holders'
// touches, which onBoxChosen() switched off.
void TableGoldBox::openPanel() {
  chosenBox_ = -1;
  waitingForPrize_ = false;
  revealing_ = false;
  Widget* panel = stage_.widget("Panel_goldbox");
  if (panel == nullptr) return;
  panel->setVisible(true);
  panel->setTouchEnabled(true);
  stage_.show("operate", true);
  stage_.show("lab_choose", true);
  stage_.show("result", false);
  stage_.show("lab_restips", false);
  for (int box = 0; box < kBoxes; ++box) {
    Widget* holder = stage_.widget(BoxName(box));
    if (holder == nullptr) continue;
    holder->setTouchEnabled(true);
    if (auto item = engine::ui::findWidget(holder, ItemName(box))) item->setVisible(false);
  }
  shakeOneBox();
}

void TableGoldBox::closePanel() {
  // Pending reveal steps must not run on a closed panel, nor on one that was opened again in the
  // meantime.
  timers_.cancel("goldBoxWon");
  timers_.cancel("goldBoxOthers");
  timers_.cancel("goldBoxDone");
  stage_.show("Panel_goldbox", false);
  waitingForPrize_ = false;
  revealing_ = false;
  chosenBox_ = -1;
  // The box is spent: the button waits for the next status (none comes on a day whose
  // boxes are all open, and the button stays hidden).
  if (CGameConfig::getInstance()->getGameBonusCount() < 1 && statusKnown_) {
    // Cleared before drawStatus(), which hides the button because of it. The answer to the request
    // below brings the button back through Notify().
    statusKnown_ = false;
    drawStatus();
    CGameConfig::getInstance()->requestGameBonusStatus(kindId_);
  }
}

// Every chest back to the first frame of "wait"; one of them, at random, plays it.
void TableGoldBox::shakeOneBox() {
  // Besides saving work, this keeps the modulo below from dividing by zero.
  if (boxChests_.empty()) return;
  for (const auto& chest : boxChests_) {
    if (chest) chest->getAnimation()->gotoAndPause("wait", 0);
  }
  const size_t pick = static_cast<size_t>(Random()() % boxChests_.size());
  // The trailing 0 plays "wait" once, so its Complete event comes and picks the next chest. If the
  // drawn box has no chest, nothing shakes until the next call.
  if (boxChests_[pick]) boxChests_[pick]->getAnimation()->play("wait", -1, 0);
}

// The request carries only the game kind, not the box. The pick therefore decides where the prize
// is shown, not which prize it is.
void TableGoldBox::onBoxChosen(int box) {
  if (!isPanelOpen() || waitingForPrize_ || revealing_ || box < 0 || box >= kBoxes) return;
  chosenBox_ = box;
  // Set before the request goes out, because onPrizeAnswer() ignores an answer that finds the flag
  // clear.
  waitingForPrize_ = true;
  for (int b = 0; b < kBoxes; ++b) {
    if (Widget* holder = stage_.widget(BoxName(b))) holder->setTouchEnabled(false);
  }
  CGameConfig::getInstance()->requestGameBonus(kindId_);
}

void TableGoldBox::onPrizeAnswer(bool won) {
  if (!waitingForPrize_) return;  // not asked from this table
  waitingForPrize_ = false;
  // A refusal hides the panel and, with the status unknown again, the button too. The new status
  // decides whether the button returns.
  if (!won) {
    engine::log("TableGoldBox: the box was refused; the status is asked again");
    statusKnown_ = false;
    stage_.show("Panel_goldbox", false);
    drawStatus();
    CGameConfig::getInstance()->requestGameBonusStatus(kindId_);
    return;
  }
  // The answer carried the account after the prize.
  CGamePlayer* player = CGamePlayer::getInstance();
  if (tagUserData* me = CLandlordGame::Game()->MeGameInfo()) {
    // The seat's gold is updated before EN_NOTIFY_REFRESH_WEALTH goes out, so that listeners
    // reading the seat find the new amount.
    me->dwGold = player->m_lGold;
  }
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_REFRESH_WEALTH, nullptr, false, 0));
  revealPrizes();
}

void TableGoldBox::revealPrizes() {
  const std::vector<tagBonusItem>& items = CGameConfig::getInstance()->getGameBonusItems();
  const int won = CGameConfig::getInstance()->getGameBonusIndex();
  // Checked before any animation starts, since the timed steps below index the list with this
  // value.
  if (won < 0 || won >= static_cast<int>(items.size()) || chosenBox_ < 0) {
    engine::log("TableGoldBox: the prize %d is not in the list of %zu; nothing is revealed", won,
                items.size());
    closePanel();
    return;
  }
  // Stays set until closePanel(). From here on the panel and the button no longer close it;
  // "btn_goldbox_ok" does.
  revealing_ = true;
  stage_.show("lab_restips", false);
  stage_.show("result", false);
  stage_.show("lab_choose", false);  // the chests stay, so the picked one is seen opening
  if (engine::Armature* chest = boxChest(chosenBox_)) chest->getAnimation()->play("success", -1, 0);
  for (const auto& other : boxChests_) {
    if (other && other.get() != boxChest(chosenBox_)) other->getAnimation()->gotoAndPause("wait", 0);
  }
  // The timed steps get the pick and the won index by value, so they do not depend on chosenBox_
  // at the time they run.
  const int chosen = chosenBox_;
  timers_.after("goldBoxWon", kWonPrizeSeconds, [this, chosen, won] {
    showPrize(chosen, won, true);
    const std::string& title = CGameConfig::getInstance()->getGameBonusItems()[static_cast<size_t>(won)].name;
    stage_.setText("lab_restips", WithText(CGlobal::getInstance()->GetText("GAS_BonusResTips"), title));
    stage_.show("lab_restips", true);
  });
  timers_.after("goldBoxOthers", kOtherPrizesSeconds, [this, chosen, won] {
    // The other boxes show the rest of the list, in its order.
    const int count = static_cast<int>(CGameConfig::getInstance()->getGameBonusItems().size());
    // Hands out the list without the won item. With box 2 chosen, item 1 won and four items, box 0
    // shows item 0 and box 1 skips to item 2; item 3 is not shown. With only two items the loop
    // stops at box 1, which stays without a prize.
    int item = 0;
    for (int box = 0; box < kBoxes; ++box) {
      if (box == chosen) continue;
      if (item == won) ++item;
      if (item >= count) break;
      showPrize(box, item++, false);
    }
  });
  timers_.after("goldBoxDone", kCloseOfferSeconds, [this] { stage_.show("result", true); });
}

// Draws one prize on its box. The won one is larger and opaque (1.15, 255), the others smaller and
// faded (0.85, 170), and each icon rises from y 20 to 34 in 0.3 s. A missing widget or an item out
// of range draws nothing.
void TableGoldBox::showPrize(int box, int item, bool won) {
  const std::vector<tagBonusItem>& items = CGameConfig::getInstance()->getGameBonusItems();
  if (item < 0 || item >= static_cast<int>(items.size())) return;
  Widget* holder = stage_.widget(BoxName(box));
  if (holder == nullptr) return;
  auto panel = engine::ui::findWidget(holder, ItemName(box));
  if (!panel) return;
  const tagBonusItem& prize = items[static_cast<size_t>(item)];
  if (auto icon = engine::ui::findWidgetAs<engine::ui::ImageView>(panel.get(), "img_icon")) {
    if (!prize.image.empty()) icon->loadTexture(prize.image);
    icon->setPosition(0, 20);
    icon->setScale(won ? 1.15f : 0.85f);
    icon->setOpacity(won ? 255 : 170);
    icon->stopAllActions();
    icon->runAction(engine::MoveTo::create(0.3f, {0, 34}));
  }
  if (auto title = engine::ui::findWidgetAs<engine::ui::Text>(panel.get(), "lab_title")) {
    title->setText(prize.name);
    title->setTextColor(won ? engine::Color3B{255, 214, 60} : engine::Color3B{200, 190, 170});
  }
  panel->setVisible(true);
}
