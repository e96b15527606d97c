/*
 * Builds the table screen from a layout and turns the game's requests into changes of widgets,
 * card views, sprites and sounds. build must run first, as it loads the layout; wireWidgets then
 * connects the buttons and creates the own hand, the played views and the card backs. Widgets are
 * reached by name through a cache, and most methods pass over a missing widget or view, so an
 * incomplete layout costs single elements and not the table. A deal runs from beginDeal over
 * showDealtCard for each card to endDealAnimation, after which beginPlay opens the play.
 */
#include "game/TableStage.h"

#include <algorithm>
#include <cstring>

#include "base/DeviceBridge.h"
#include "base/CGlobal.h"
#include "base/SoundSwitches.h"
#include "base/Utils.h"
#include "database/CLandlordGame.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/FadeOut.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/gfx/actions/Show.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/TurnTableAttach.h"
#include "game/HandController.h"
#include "game/TableSeats.h"

using engine::ui::Widget;

namespace {

// Size of the pool of flying card backs. showDealtCard picks one by index modulo this size, so
// index 17 would take back 0 again.
constexpr int kCardBacks = 17;
const engine::Vec2 kCardBackHome{300, 277};

// hideActionButtons walks this list, while showTurnButtons and hideButtons name the same widgets
// themselves; a new action button has to be added in all three places.
const char* const kActionButtons[] = {"btn_pass",    "btn_play",    "btn_help",
                                      "btn_call_0",  "btn_call_1",  "btn_grab_0",
                                      "btn_grab_1",  "btn_start_0", "btn_start_1"};

// The music the table asked for last; a second request for the same track is ignored.
std::string& currentMusic() {
  // A function static outlives the stage, so entering another table with the same track does not
  // start it over.
  static std::string key;
  return key;
}

const CGameTable& Table() { return CLandlordGame::Game()->GetGameTable(); }

}  // namespace

// The lookup given to the effects captures this and calls widget, so it is of use only after
// build, and the stage must stay at the same address for as long as the effects live.
TableStage::TableStage(engine::Layer& layer, bool guideMode)
    : layer_(layer),
      guideMode_(guideMode),
      effects_(layer, [this](const std::string& name) { return widget(name); }),
      heads_(*this, guideMode) {}

uint16_t TableStage::seatOf(uint16_t chair) const { return table_seats::SeatOf(chair, guideMode_); }

// ---- Building ---------------------------------------------------------------------------

std::shared_ptr<UIPoker> TableStage::newCardView(const std::string& config) const {
  // Returns null when the view cannot be built; the callers check before they attach it.
  auto view = UIPoker::create("game/card.plist", "game/card.png", config);
  if (!view) engine::log("GameScene: the card view of %s cannot be built", config.c_str());
  return view;
}

void TableStage::build() {
  group_ = engine::ui::TouchGroup::create();
  // Buttons first: a tap on a button is no tap beside the cards for the hand view (two of
  // those in a row would clear the selection).
  group_->setTouchPriority(-1);
  layer_.addChild(group_);
  std::string error;
  root_ = engine::ui::LayoutLoader::loadFile(layoutFile(), &error);
  if (!root_) {
    engine::log("GameScene: the layout %s cannot be loaded: %s", layoutFile().c_str(),
                error.c_str());
    // An empty root keeps the rest of the setup running; the later lookups then find nothing and
    // are logged.
    root_ = Widget::create();
  }
  // Centres the layout: in a 960 by 640 window an 800 by 480 layout is moved by 80 and 80. A
  // layout larger than the window gets a negative offset and is cut equally on opposite sides.
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Size size = root_->getContentSize();
  root_->setPosition((win.width - size.width) * 0.5f, (win.height - size.height) * 0.5f);
  group_->addWidget(root_);

  bottom_ = newCardView(bottomCardsConfig());
  if (Widget* tool = widget("panel_tool_0"); bottom_ && tool) {
    bottom_->setAnchorPoint({0, 0});
    bottom_->setPosition(65, -12);
    bottom_->setScale(0.35f);
    tool->addChild(bottom_, 480);
  }
  // Starts on the panel of seat 2; placeOpenHand moves it to the other panel when the landlord
  // sits elsewhere. A width of 20 keeps a landlord's full hand in one row.
  openHand_ = newCardView("game/card.xml");
  if (Widget* left = widget("imgcardbg2"); openHand_ && left) {
    openHand_->setAnchorPoint({0, 0});
    openHand_->setScale(0.35f);
    openHand_->setPosition(-80, -16);
    openHand_->setWidthNum(20);
    left->addChild(openHand_, 480);
  }
  // Index 0 is the left side, 1 the right. These views hang on the layer itself and not on the
  // centred root, so their positions do not move with the layout.
  const engine::Vec2 revealedAt[2] = {{10, 375}, {470, 375}};
  for (int i = 0; i < 2; ++i) {
    revealed_[i] = newCardView("game/card.xml");
    if (!revealed_[i]) continue;
    revealed_[i]->setScale(0.35f);
    revealed_[i]->setWidthNum(20);
    revealed_[i]->setPosition(revealedAt[i]);
    layer_.addChild(revealed_[i], 20);
  }
}

// Misses are cached as well, so each missing name is logged once. For the same reason no name may
// be asked for before build: the null would stay in the cache after the layout is loaded. The
// cache holds plain pointers, so a widget that has been looked up must not be destroyed while the
// stage still uses it.
Widget* TableStage::widget(const std::string& name) const {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  Widget* found = root_ ? engine::ui::findWidget(root_.get(), name).get() : nullptr;
  if (found == nullptr) engine::log("GameScene: the layout has no widget \"%s\"", name.c_str());
  cache_[name] = found;
  return found;
}

Widget* TableStage::seatWidget(const std::string& prefix, int seat) const {
  return widget(prefix + std::to_string(seat));
}

// Searched afresh inside the head on each call, because the parts have the same names in all three
// heads and the cache, keyed by name alone, would mix up the seats.
Widget* TableStage::headPart(int seat, const std::string& name) const {
  Widget* head = seatWidget("imgheadbg", seat);
  return head ? engine::ui::findWidget(head, name).get() : nullptr;
}

void TableStage::show(const std::string& name, bool visible) const {
  if (Widget* w = widget(name)) w->setVisible(visible);
}

// The cast gives null for a missing widget as well as for one of another type, and both are passed
// over.
void TableStage::setText(const std::string& name, const std::string& text) const {
  if (auto* label = dynamic_cast<engine::ui::Text*>(widget(name))) label->setText(text);
}

void TableStage::loadImage(Widget* w, const std::string& file) const {
  if (auto* image = dynamic_cast<engine::ui::ImageView*>(w)) image->loadTexture(file);
}

// A seat outside 0 to 2 gives null, the same answer as for a view that was not built, so callers
// need a single check.
UIPoker* TableStage::playedView(int seat) const {
  return seat >= 0 && seat < 3 ? played_[seat].get() : nullptr;
}

UIPoker* TableStage::revealedView(int side) const {
  return side >= 0 && side < 2 ? revealed_[side].get() : nullptr;
}

// Leaves the button hidden until a game step shows it. The action runs when the touch ends on the
// button, after the click sound. It must not be empty, since calling an empty std::function
// throws.
void TableStage::wireButton(const std::string& name, std::function<void()> action) {
  Widget* w = widget(name);
  if (w == nullptr) return;
  w->setVisible(false);
  w->addTouchEventListener([action](Widget*, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    PlaySEffect("EFFECTFILE_BTNCLICK");
    action();
  });
}

// The lucky wheel's button, built here: the table layouts have no place for it.
void TableStage::addWheelButton() {
  if (guideMode_ || !root_) return;
  auto wheel = engine::ui::Button::create();
  wheel->setName("btn_turntable");
  wheel->loadTextures("turntable/btn_wheel_n.png", "turntable/btn_wheel_p.png", "",
                      engine::ui::ImageSourceKind::File);
  wheel->setPressedActionEnabled(true);
  wheel->setPosition(kWheelButtonX, kWheelButtonY);
  wheel->setScale(kWheelButtonScale);
  wheel->addTouchEventListener([this](Widget*, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    PlaySEffect("EFFECTFILE_BTNCLICK");
    AppendTurnTableLayer(&layer_);
  });
  root_->addChild(wheel, 5);
}

// Runs once after build; a second run would add another wheel button and another set of card
// backs.
void TableStage::wireWidgets(const Actions& actions) {
  for (int seat = 0; seat < 3; ++seat) {
    for (const char* prefix : {"ready", "img_pass_", "imgcall", "cut", "panel_endscore",
                               "img_tk", "cardtypetips_", "imgheadbg"}) {
      if (Widget* w = seatWidget(prefix, seat)) w->setVisible(false);
    }
  }
  wireButton("btnready", actions.ready);
  wireButton("btn_pass", actions.pass);
  wireButton("btn_play", actions.play);
  wireButton("btn_help", actions.hint);
  // Each lambda copies just the action it needs, as the actions reference may be gone when a
  // button is tapped. The index separates the two buttons of a pair: btn_grab_1 calls grab(1).
  for (int i = 0; i < 2; ++i) {
    wireButton("btn_call_" + std::to_string(i), [call = actions.call, i] { call(i); });
    wireButton("btn_grab_" + std::to_string(i), [grab = actions.grab, i] { grab(i); });
    wireButton("btn_start_" + std::to_string(i), [start = actions.start, i] { start(i); });
  }
  wireButton("btntrust", [trustee = actions.trustee] { trustee(true); });
  wireButton("btncanceltrust", [trustee = actions.trustee] { trustee(false); });
  if (auto* cancel = dynamic_cast<engine::ui::Button*>(widget("btncanceltrust"))) {
    cancel->setPressedActionEnabled(false);
  }
  wireButton("btnexit", actions.exit);
  // wireButton has just hidden it, but leaving must be possible from the start.
  if (Widget* w = widget("btnexit")) w->setVisible(true);
  addWheelButton();

  hand_ = newCardView("game/card.xml");
  if (Widget* bottomBar = widget("bottom"); hand_ && bottomBar) {
    hand_->setAnchorPoint({0, 0});
    hand_->setPosition(0, 0);
    hand_->setAutoCenter(true);
    hand_->m_autoTouch = true;
    // Unlike the buttons, the hand does not look at the event type: each touch event it reports
    // runs the smart selection.
    hand_->addTouchEventListener(
        [select = actions.smartSelect](UIPoker*, engine::ui::TouchEventType) { select(); });
    bottomBar->addChild(hand_, 0);
  }
  for (int seat = 0; seat < 3; ++seat) {
    played_[seat] = newCardView("game/card.xml");
    Widget* holder = seatWidget("img_playedpokerbg", seat);
    if (!played_[seat] || holder == nullptr) continue;
    played_[seat]->setAnchorPoint({0, 0});
    played_[seat]->setScale(0.5f);
    holder->addChild(played_[seat], 480);
  }
  // The backs are made once, hidden, and reused for each deal. Without the container the pool
  // stays empty, which showDealtCard checks before it takes the modulo.
  if (Widget* container = widget("pokercontainer")) {
    for (int i = 0; i < kCardBacks; ++i) {
      auto back = engine::Sprite::createWithFile("game/cardback.png");
      back->setAnchorPoint({0, 0});
      back->setPosition(kCardBackHome);
      back->setVisible(false);
      container->addChild(back, 5);
      cardBacks_.push_back(back);
    }
  }
  setText("leftnum1", "0");
  setText("leftnum2", "0");
  show("imgtimer", false);
  show("imgtimer_0", false);
  // The layout position is saved before the clock is shifted by 100, because placeOwnClock works
  // out both of its places from it.
  if (Widget* timer = widget("imgtimer_0")) {
    timerLayoutPos_ = timer->getPosition();
    timer->setPosition(timerLayoutPos_ + engine::Vec2{100, 0});
  }
  for (int seat = 0; seat < 3; ++seat) {
    if (Widget* tk = seatWidget("img_tk", seat)) {
      if (auto bg = engine::ui::findWidget(tk, "img_chatbg")) bg->setVisible(false);
    }
  }
  show("selfbright", false);
  show("img_waitbrighttips", false);
  show("btncanceltrust", false);
  show("panel_hourse", false);
}

void TableStage::loadAnimations() {
  // Also keeps a repeated call from hiding the exit button for another five seconds.
  if (effects_.loaded()) return;
  if (Widget* exit = widget("btnexit")) {
    exit->stopAllActions();
    exit->runAction(engine::Sequence::create(
        {engine::Hide::create(), engine::DelayTime::create(5.0f), engine::Show::create()}));
  }
  effects_.load();
}

// ---- Seats, gold, multiple ---------------------------------------------------------------

void TableStage::playMusic(const std::string& key) {
  g_MusicState = MusicStateOfKey(key);  // switching music on in the settings starts it
  if (currentMusic() == key) return;
  // Stored before the music switch is asked, so a request made with music off still counts as the
  // current track.
  currentMusic() = key;
  if (g_EnableMusic) PlayMusic(key);
}

// The chips button follows the number: its x is the number's x plus its width plus 15, but at
// least chipsButtonMinX. With x 100 and width 80 that is 195, or 220 if the minimum is 220. The
// text has to be set first, as the width depends on it.
void TableStage::drawGold() {
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  const long long gold = me != nullptr ? me->dwGold : 0;
  setText("mymoney", std::to_string(gold));
  Widget* money = widget("mymoney");
  Widget* chips = widget("btn_getchips");
  if (money != nullptr && chips != nullptr) {
    const float x = std::max(chipsButtonMinX(), money->getPositionX() + money->getContentSize().width + 15);
    chips->setPosition(x, money->getPositionY());
  }
}

void TableStage::drawMultiple() {
  const unsigned multiple = Table().m_wMultiple;
  // A multiple of 0, as before one is set, is shown as 1.
  setText("imgnum_portion", std::to_string(multiple == 0 ? 1 : multiple));
}

// leftnum1 belongs to the next chair and leftnum2 to the previous one: own chair 2 reads chairs 0
// and 1. With an unknown own chair the old numbers stay.
void TableStage::drawCounters() {
  const CGameTable& table = Table();
  const uint16_t own = table_seats::OwnChair(guideMode_);
  if (own > 2) return;
  setText("leftnum1", std::to_string(table.m_vwPlayingCardsCount[(own + 1) % 3]));
  setText("leftnum2", std::to_string(table.m_vwPlayingCardsCount[(own + 2) % 3]));
}

void TableStage::drawAvatars() { heads_.drawAvatars(); }
void TableStage::drawBadges() { heads_.drawBadges(); }
void TableStage::drawTrusteeOf(int seat, bool on) { heads_.drawTrusteeOf(seat, on); }
void TableStage::clearSeatOfUser(uint32_t userId) { heads_.clearSeatOfUser(userId); }

void TableStage::clearPlayedViews() {
  for (auto& view : played_) {
    if (!view) continue;
    view->clear();
    view->setWidthNum(0);  // one row again after the revealed hands of a result
  }
}

// Empties one seat but keeps its row width, unlike clearPlayedViews.
void TableStage::clearPlayed(int seat) {
  if (UIPoker* view = playedView(seat)) view->clear();
}

void TableStage::hideActionButtons() {
  for (const char* name : kActionButtons) show(name, false);
}

void TableStage::showCardBacks(bool on) {
  show("cardbk1", on);
  show("cardbk2", on);
}

// Adds to what the view already holds, so the caller clears it first, as beginPlay does; otherwise
// the cards would appear twice. Zero bytes are empty places.
void TableStage::showBottomCards() {
  if (!bottom_) return;
  for (uint8_t card : Table().m_bBottomCards) {
    if (card != 0) bottom_->AddPoker(card, PK_FLAG_NORMAL);
  }
}

// ---- Buttons, tips, the clock -------------------------------------------------------------

void TableStage::drawCallTips(bool bidding) {
  const CGameTable& table = Table();
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const uint16_t seat = seatOf(chair);
    if (seat > 2) continue;
    Widget* tip = seatWidget("imgcall", seat);
    if (tip == nullptr) continue;
    if (!bidding) {
      tip->setVisible(false);
      continue;
    }
    // Indexed by the call state: 3 loads grab_1.png. State 0 means nothing to show, and the range
    // check below keeps other values out of the array.
    static const char* const kTips[] = {"", "game/tips/call_1.png", "game/tips/call_0.png",
                                        "game/tips/grab_1.png", "game/tips/grab_0.png"};
    const uint8_t code = table.m_bCallState[chair];
    // A tip already on screen keeps its picture; a call with bidding false hides the tips, so that
    // the next bidding starts clean.
    if (!tip->isVisible() && code >= 1 && code <= 4) {
      loadImage(tip, kTips[code]);
      tip->setVisible(true);
    }
  }
}

void TableStage::showTurnButtons(const TurnButtons& shown) {
  show("btn_call_0", shown.call);
  show("btn_call_1", shown.call);
  show("btn_grab_0", shown.grab);
  show("btn_grab_1", shown.grab);
  show("btn_start_0", shown.start);
  show("btn_start_1", shown.start);
  show("btn_pass", shown.play);
  show("btn_play", shown.play);
  show("btn_help", shown.play);
  // When passing is not allowed the button stays in its place but is dimmed and takes no touch.
  if (Widget* pass = widget("btn_pass")) {
    pass->setTouchEnabled(shown.canPass);
    pass->setBright(shown.canPass);
  }
}

// Hides the buttons of one step and leaves the others as they are, where hideActionButtons hides
// them all.
void TableStage::hideButtons(Buttons step) {
  switch (step) {
    case Buttons::Call:
      show("btn_call_0", false);
      show("btn_call_1", false);
      return;
    case Buttons::Grab:
      show("btn_grab_0", false);
      show("btn_grab_1", false);
      return;
    case Buttons::Start:
      show("btn_start_0", false);
      show("btn_start_1", false);
      return;
    case Buttons::Play:
      show("btn_pass", false);
      show("btn_play", false);
      show("btn_help", false);
      return;
  }
}

void TableStage::showImageTip(const std::string& name) {
  // The visible cancel button means that trustee is playing, and tips for the player's own choice
  // are then left out.
  if (Widget* cancel = widget("btncanceltrust"); cancel != nullptr && cancel->isVisible()) return;
  Widget* tip = widget(name);
  // Stopping the running actions matters as much as hiding: the sequence of an earlier tip would
  // otherwise fade and hide the new one too early.
  for (const char* other : {"imgnobig", "imgnoreasonable"}) {
    if (Widget* w = widget(other)) {
      w->stopAllActions();
      w->setVisible(false);
    }
  }
  if (tip == nullptr) return;
  // FadeOut leaves the opacity at 0, so without this a tip would be invisible the second time.
  tip->setOpacity(255);
  tip->setVisible(true);
  tip->runAction(engine::Sequence::create(
      {engine::DelayTime::create(2.0f), engine::FadeOut::create(0.5f), engine::Hide::create()}));
}

void TableStage::hideClocks() {
  show("imgtimer", false);
  show("imgtimer_0", false);
}

void TableStage::showOwnClock(int seconds, bool visible) {
  setText("timenum_0", std::to_string(seconds));
  show("imgtimer_0", visible);
}

// One clock serves both opponents and moves between them: seat 1 gets it at x 285, the other seats
// at -285. An invalid seat changes the number but neither moves nor shows the clock.
void TableStage::showSeatClock(int seat, int seconds) {
  setText("timenum0", std::to_string(seconds));
  if (Widget* timer = widget("imgtimer"); timer != nullptr && seat >= 0 && seat <= 2) {
    timer->setPosition(seat == 1 ? engine::Vec2{285, 102} : engine::Vec2{-285, 102});
    timer->setVisible(true);
  }
}

// Writes both clocks without changing which one is visible, so a tick need not know whose turn it
// is.
void TableStage::setClockText(int seconds) {
  const std::string text = std::to_string(seconds);
  setText("timenum_0", text);
  setText("timenum0", text);
}

// Reckoned from the saved layout position and not from the current one, so repeated calls do not
// push the clock further each time.
void TableStage::placeOwnClock(bool playing) {
  if (Widget* timer = widget("imgtimer_0")) {
    timer->setPosition(playing ? timerLayoutPos_ : timerLayoutPos_ + engine::Vec2{100, 0});
  }
}

// ---- The own hand -------------------------------------------------------------------------

LzCards TableStage::selectedCards() const {
  // Copies at most MAX_COUNT cards, the limit of the fixed array; further selected cards are
  // dropped. Without a hand view the result holds no picked cards.
  LzCards out;
  if (!hand_) return out;
  std::vector<tagPoker> picked;
  hand_->getSelectedCard(picked);
  for (const tagPoker& p : picked) {
    if (out.count < MAX_COUNT) out.cards[out.count++] = p.toByte();
  }
  return out;
}

void TableStage::unselectHand() {
  if (hand_) hand_->unSelectAllCard();
}
void TableStage::selectAllHand() {
  if (hand_) hand_->selectAllCard();
}
void TableStage::raiseCards(const uint8_t* cards, int count) {
  if (hand_) hand_->setSelectedCard(cards, count);
}
void TableStage::removeFromHand(const uint8_t* cards, int count) {
  if (hand_) hand_->deletePoker(cards, count);
}
void TableStage::enableHandTouch(bool on) {
  if (hand_) hand_->enableTouch(on);
}
void TableStage::setHandDark(bool dark) {
  if (hand_) hand_->setAllPokerDark(dark);
}
void TableStage::setHandMoves(bool on) {
  if (hand_) hand_->m_moveAnimation = on;
}

// For a whole new hand: centring is on while the cards are added and none is raised. relayHand is
// the variant that replaces a hand and can raise cards.
void TableStage::layDealtHand(const uint8_t* cards, int count) {
  if (!hand_) return;
  hand_->clear();
  hand_->setAutoCenter(true);
  for (int i = 0; i < count; ++i) hand_->AddPoker(cards[i], PK_FLAG_NORMAL);
}

// Centring stays off while the cards are swapped and comes back on at the end. The raised cards
// are set after all are added, since they are selected among the cards in the view; a null raise
// leaves the selection alone.
void TableStage::relayHand(const uint8_t* cards, int count, const uint8_t* raise, int raised) {
  if (!hand_) return;
  hand_->setAutoCenter(false);
  hand_->clear();
  for (int i = 0; i < count; ++i) hand_->AddPoker(cards[i], PK_FLAG_NORMAL);
  if (raise != nullptr) hand_->setSelectedCard(raise, raised);
  hand_->setAutoCenter(true);
}

// Touch is switched together with the look, so the player cannot select cards while trustee plays.
void TableStage::greyHand(bool grey) {
  if (!hand_) return;
  if (grey) {
    hand_->unSelectAllCard();  // trustee chooses its own cards: none stays raised
    hand_->setAllPokerColor({150, 150, 150});
    hand_->setAllPokerDark(true);
    hand_->enableTouch(false);
  } else {
    hand_->enableTouch(true);
    hand_->setAllPokerDark(false);
  }
}

void TableStage::offerReadings(const std::vector<LzCards>& readings, const LzCards& held) {
  // The chooser is optional; a table that has not set it logs the request and goes on.
  if (!reading_.open) {
    engine::log("GameScene: this table offers no choice of readings");
    return;
  }
  reading_.open(readings, held);
}

// Without a chooser the first test ends the expression, so the empty function is not called and
// the answer is false.
bool TableStage::isChoosingReading() const { return reading_.isOpen && reading_.isOpen(); }

// ---- Deal, play, the open hand ------------------------------------------------------------

void TableStage::beginDeal() {
  drawMultiple();
  drawCounters();
  drawAvatars();
  show("panel_comeintips", false);
  if (hand_) {
    hand_->clear();
    hand_->setAutoCenter(true);
    hand_->m_moveAnimation = false;
    hand_->enableTouch(true);
    hand_->setAllPokerDark(false);
  }
  showCardBacks(true);
  // Undoes what a result leaves behind: scale 0.35 becomes 0.5 again and the rows of the revealed
  // hands become one row.
  for (int seat = 0; seat < 3; ++seat) {
    if (played_[seat]) {
      played_[seat]->clear();
      played_[seat]->setScale(0.5f);
      played_[seat]->setWidthNum(0);
    }
    const std::string s = std::to_string(seat);
    show("img_pass_" + s, false);
    show("ready" + s, false);
    show("imgcall" + s, false);
  }
  if (bottom_) bottom_->clear();
  // Has to follow drawCounters above: the counters start at 0 here and showDealtCard counts them
  // up.
  setText("leftnum1", "0");
  setText("leftnum2", "0");
}

// The index counts from 0 and must not be negative. Both opponents are taken to receive a card in
// the same step, so index 0 sets both counters to 1.
void TableStage::showDealtCard(int index, uint8_t card) {
  PlaySEffect("EFFECTFILE_SENDCARD");
  if (hand_) hand_->AddPoker(card, PK_FLAG_NORMAL);
  if (!cardBacks_.empty()) {
    auto& back = cardBacks_[static_cast<size_t>(index) % cardBacks_.size()];
    // A back may still be flying from its last use; it is stopped and put back home before it sets
    // off again.
    back->stopAllActions();
    back->setPosition(kCardBackHome);
    back->setVisible(true);
    back->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.15f, {348, 40}), engine::Hide::create()}));
  }
  setText("leftnum1", std::to_string(index + 1));
  setText("leftnum2", std::to_string(index + 1));
}

// Also fits a deal that is cut short: backs in flight are stopped and hidden, and the counters
// change from the animated count to the numbers of the table model.
void TableStage::endDealAnimation() {
  for (auto& back : cardBacks_) {
    back->stopAllActions();
    back->setPosition(kCardBackHome);
    back->setVisible(false);
  }
  drawCounters();
}

// The bottom view is emptied before it is filled, so a second call does not double the cards.
void TableStage::beginPlay() {
  drawMultiple();
  for (int seat = 0; seat < 3; ++seat) {
    const std::string s = std::to_string(seat);
    show("ready" + s, false);
    show("img_pass_" + s, false);
    show("imgcall" + s, false);
  }
  show("img_waitbrighttips", false);
  drawGold();
  if (bottom_) {
    bottom_->clear();
    showBottomCards();
  }
}

void TableStage::clearTableForReturn() {
  clearPlayedViews();
  for (int seat = 0; seat < 3; ++seat) show("img_pass_" + std::to_string(seat), false);
  if (bottom_) bottom_->clear();
  show("img_waitbrighttips", false);
}

// Moves the single open-hand view to the panel of the given seat and hides both panels.
// showOpenHand only fills the view and shows a panel, so this call has to come before it with the
// same seat, or the visible panel would lack the cards.
void TableStage::placeOpenHand(int seat) {
  if (!openHand_) return;
  Widget* target = widget(seat == 2 ? "imgcardbg2" : "imgcardbg1");
  if (target != nullptr && openHand_->getParent() != target) openHand_->reparent(target, 480);
  show("imgcardbg1", false);
  show("imgcardbg2", false);
}

void TableStage::showOpenHand(int seat, const uint8_t* cards, int count) {
  if (!openHand_) return;
  refreshOpenHand(cards, count);
  show(seat == 2 ? "imgcardbg2" : "imgcardbg1", true);
}

// Replaces the cards without touching the panel's visibility, so it can run while the hand is
// hidden.
void TableStage::refreshOpenHand(const uint8_t* cards, int count) {
  if (!openHand_) return;
  openHand_->clear();
  for (int i = 0; i < count; ++i) openHand_->AddPoker(cards[i], PK_FLAG_NORMAL);
}

void TableStage::showPlayedCards(int seat, uint16_t chair, const uint8_t* cards, int count) {
  UIPoker* view = playedView(seat);
  if (view == nullptr) return;
  view->clear();
  const uint32_t layout = seat == 0 ? PK_FLAG_PLAY_CENTRED
                                    : (seat == 1 ? PK_FLAG_PLAY_LEFTWARD : PK_FLAG_PLAY_RIGHTWARD);
  // The landlord mark goes on one card, the one taken as the top: the first for seat 1, the last
  // for the others. Of five cards that is index 0 at seat 1 and index 4 at seats 0 and 2.
  const bool landlord = chair == Table().m_wBankerUser;
  for (int i = 0; i < count; ++i) {
    uint32_t flags = layout | PK_FLAG_NORMAL;
    const bool top = seat == 1 ? i == 0 : i == count - 1;
    if (landlord && top) flags |= PK_FLAG_LANDLORD;
    view->AddPoker(cards[i], flags);
  }
}

// ---- Effects ------------------------------------------------------------------------------

void TableStage::playEffect(const std::string& key) { PlaySEffect(key); }

void TableStage::playReaction(int seat, const TableRules::CardTypeReaction& reaction) {
  effects_.playReaction(seat, reaction);
}

void TableStage::playCardSound(const std::string& sound, bool male, uint8_t type, bool beat,
                               bool bomb) {
  std::string key = sound;
  // Plays other than singles and doubles that beat another play swap their own sound for a general
  // voice half of the time: rand() % 10 is above 4 for 5 to 9. The voices take turns, so after 2 a
  // male player gets EFFECTFILE_BIGGER_0_1.
  if (type != CT_Single && type != CT_Double && beat && std::rand() % 10 > 4) {
    beatVoice_ = (beatVoice_ + 1) % 3;
    key = "EFFECTFILE_BIGGER_" + std::to_string(beatVoice_) + "_" + std::to_string(male ? 1 : 0);
  }
  if (!key.empty()) PlaySEffect(key);
  // Independent of the sound above: a bomb vibrates and changes the music even when the key is
  // empty.
  if (bomb) {
    Vibrator(500);
    playMusic("MUSICFILE_BOMBEDBG");
  }
}

// Goes through three voices in turn instead of choosing at random, so two passes in a row do not
// sound the same.
void TableStage::playPassVoice(bool male) {
  passVoice_ = (passVoice_ + 1) % 3;
  PlaySEffect("EFFECTFILE_PASS_" + std::to_string(passVoice_) + "_" + std::to_string(male ? 1 : 0));
}
