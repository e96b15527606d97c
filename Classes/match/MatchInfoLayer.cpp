/*
 * Shows one match over the lobby and lets the player pick a fee and sign up or out. A caller
 * creates the layer, hands over the way into a room and then calls fieldMatchData, which keeps the
 * match id; later handlers look the record up again by that id. The chosen fee goes through
 * setChosenOption into MatchData, where menuSignUp reads it back. Sign-up and sign-out change
 * nothing on screen themselves: the buttons follow in upDataMatchInfo, when EN_NOTIFY_MATCH_INFO
 * arrives.
 */
#include "match/MatchInfoLayer.h"

#include <cstdlib>
#include <vector>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/MatchData.h"
#include "dialogs/CenteredLayout.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "match/MatchSend.h"
#include "match/MatchTexts.h"

using engine::ui::Button;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// These values are the tags of the fee entries and also what MatchData keeps as the fee option. A
// tag of 0 stands for a match without a fee.
constexpr int kOptionChips = 1;
constexpr int kOptionScore = 2;
constexpr int kOptionProp = 3;
constexpr int kTypeNormal = 1;
constexpr int kTypeScheduled = 3;
// The entries are filled by position, not by kind of fee: a match that costs score alone shows it
// in comb1 with tag 2.
const char* const kOptionNames[] = {"comb1", "comb2", "comb3"};

// Returns a copy. An unknown id gives an empty record, which callers recognise by dwMatchID being
// 0.
CMD_GP_MatchRoomInfo MatchRecord(uint32_t id) {
  const auto& matches = CLandlordGame::Game()->m_mapMatchRoom;
  auto it = matches.find(id);
  return it == matches.end() ? CMD_GP_MatchRoomInfo{} : it->second;
}

uint16_t SignedUpPlayers(uint32_t id) {
  const auto& times = CLandlordGame::Game()->m_mapMatchTime;
  auto it = times.find(id);
  return it == times.end() ? 0 : it->second.wSignUpCount;
}

// A null widget or one that is no Button gives an empty title, since the cast then yields null.
std::string Title(const Widget* w) {
  auto* b = dynamic_cast<const Button*>(w);
  return b ? b->getTitleText() : "";
}

void SetTitle(Widget* w, const std::string& text) {
  if (auto* b = dynamic_cast<Button*>(w)) b->setTitleText(text);
}

}  // namespace

// Building is apart from the constructor because the layout may fail to load. A failed layer is
// dropped here, and its destructor takes the listener out again.
std::shared_ptr<MatchInfoLayer> MatchInfoLayer::create() {
  auto layer = std::make_shared<MatchInfoLayer>();
  if (!layer->init()) return nullptr;
  return layer;
}

std::shared_ptr<engine::Node> MatchInfoLayer::scene() {
  auto scene = engine::SceneNode::create();
  if (auto layer = create()) scene->addChild(layer);
  return scene;
}

// Listening starts before any match is set; until fieldMatchData has run, matchId_ is 0 and
// upDataMatchInfo returns at once.
MatchInfoLayer::MatchInfoLayer() {
  setEnteringTouch(dialog::kPriorityPassThrough, false);
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_MATCH_INFO, this);
}

MatchInfoLayer::~MatchInfoLayer() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_MATCH_INFO, this);
}

std::shared_ptr<Widget> MatchInfoLayer::widget(const char* name) const {
  return root_ ? engine::ui::findWidget(root_.get(), name) : nullptr;
}

// AttachCenteredLayout has to come first, as it sets root_ and widget() finds nothing without it.
bool MatchInfoLayer::init() {
  ModalLayer::init(engine::Color4B{0, 0, 0, 150});
  setKeypadEnabled(false);
  if (!AttachCenteredLayout(this, kLayoutFile, "MatchInfoLayer", group_, root_)) return false;
  SetWidgetVisibleStatus(widget("base_Panel").get(), true, true);
  using Handler = void (MatchInfoLayer::*)(Widget*, TouchEventType);
  // A missing widget is logged and skipped, so the other buttons still work. The listener holds a
  // plain this: an owning pointer would form a cycle with the layer, which owns the widgets
  // through root_.
  auto bind = [this](const char* name, Handler handler, bool zoom) {
    auto w = widget(name);
    if (!w) {
      engine::log("MatchInfoLayer: %s has no \"%s\"", kLayoutFile, name);
      return;
    }
    if (auto b = std::dynamic_pointer_cast<Button>(w)) b->setPressedActionEnabled(zoom);
    w->addTouchEventListener([this, handler](Widget* sender, TouchEventType type) { (this->*handler)(sender, type); });
  };
  bind("btn_close", &MatchInfoLayer::menuBack, true);
  bind("btnMatchInfo", &MatchInfoLayer::menuShowMatchInfo, false);
  bind("btnComBox", &MatchInfoLayer::menuComBox, false);
  bind("btnComBoxbg", &MatchInfoLayer::menuComBox, false);
  for (const char* name : kOptionNames) bind(name, &MatchInfoLayer::menubtnComb, false);
  bind("btnSignUp", &MatchInfoLayer::menuSignUp, true);
  bind("btnSignOut", &MatchInfoLayer::menuSignOut, true);
  if (auto panel = widget("sub_panel2")) panel->setVisible(false);
  if (auto list = widget("comboxbg")) list->setVisible(false);
  return true;
}

// The id is stored before the record is checked, so a later notice can still refresh the layer for
// a match whose record arrives afterwards.
void MatchInfoLayer::fieldMatchData(uint32_t matchId) {
  matchId_ = matchId;
  const CMD_GP_MatchRoomInfo match = MatchRecord(matchId);
  if (match.dwMatchID == 0) return;
  if (auto title = engine::ui::findWidgetAs<engine::ui::Text>(root_.get(), "Label_Title")) {
    title->setText(match_text::FieldText(match.szMatchName));
  }
  if (auto count = engine::ui::findWidgetAs<engine::ui::Text>(root_.get(), "lab_count")) {
    count->setText(match_text::Text("Match_SignUpCount", {static_cast<long long>(SignedUpPlayers(matchId))}));
  }
  const std::vector<match_text::Reward> rewards = match_text::Rewards(match);
  // The label number follows the position in the list, not the rank: rewards[1] goes to reward_2.
  // An entry whose rank does not begin with a positive number leaves its label untouched.
  for (size_t i = 0; i < rewards.size() && i < 3; ++i) {
    if (std::atoi(rewards[i].rank.c_str()) <= 0) continue;
    const std::string name = "reward_" + std::to_string(i + 1);
    if (auto label = engine::ui::findWidgetAs<engine::ui::Text>(root_.get(), name)) {
      label->setText(match_text::InfoPrizeText(rewards[i]));
    }
  }
  showSignUpButtons();
  // The fee list must be filled before comb1 is read, because its title and tag come from there.
  // With no fee the free text is shown with tag 0.
  if (setComboxListData() < 1) {
    setChosenOption(match_text::Text("Match_Free4"), 0);
    if (auto list = widget("comboxbg")) list->setVisible(false);
  } else if (auto first = widget("comb1")) {
    setChosenOption(Title(first.get()), first->getTag());
  }
  // Each piece between '&' signs gets its own label, so "a&b" fills lab_rewardSM1 and
  // lab_rewardSM2. Pieces without a label are dropped.
  std::vector<std::string> lines;
  SplitString(match_text::FieldText(match.szDescription), lines, '&');
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string name = "lab_rewardSM" + std::to_string(i + 1);
    if (auto label = engine::ui::findWidgetAs<engine::ui::Text>(root_.get(), name)) label->setText(lines[i]);
  }
  // setComboxListData has just made the entries visible; they are hidden again because the list
  // stays closed until menuComBox opens it.
  for (const char* name : kOptionNames) {
    if (auto option = widget(name)) option->setVisible(false);
  }
}

// Keeps the shown choice and MatchData's fee option in step. Without the btnComBoxbg widget
// neither changes.
void MatchInfoLayer::setChosenOption(const std::string& title, int tag) {
  auto chosen = widget("btnComBoxbg");
  if (!chosen) return;
  // A chosen option reads like the list's entries, with room for the arrow after it.
  SetTitle(chosen.get(), tag == 0 ? title : title + "    ");
  chosen->setTag(tag);
  MatchData::Instance()->SetFeeOption(static_cast<int16_t>(tag));
}

// Shows one of the two buttons, never both. Sign-out appears for a signed-up scheduled match;
// other types keep the sign-up button.
void MatchInfoLayer::showSignUpButtons() {
  const CMD_GP_MatchRoomInfo match = MatchRecord(matchId_);
  const bool signedUp = match.wMatchType == kTypeScheduled && CLandlordGame::Game()->IsMatchSignedUp(matchId_);
  if (auto up = widget("btnSignUp")) up->setVisible(!signedUp);
  if (auto out = widget("btnSignOut")) out->setVisible(signedUp);
}

// Hides all entries first, so that none is left from an earlier fill, then offers the fees of the
// present record from comb1 on without gaps.
int MatchInfoLayer::setComboxListData() {
  for (const char* name : kOptionNames) {
    if (auto option = widget(name)) option->setVisible(false);
  }
  const CMD_GP_MatchRoomInfo match = MatchRecord(matchId_);
  if (match.dwMatchID == 0) return 0;
  const tagPropConfig prop = CPropsData::getInstance()->getPropDescription(match.wFeePropID);
  // A prop the client has no description for comes back with nPropID 0 and has no name to show.
  const bool propKnown = match.wFeePropID != 0 && prop.nPropID != 0;
  struct Option {
    std::string title;
    int tag;
  };
  std::vector<Option> options;
  // In fee mode 2 the prop is paid together with chips or score, so there are at most two options.
  // In other modes each fee is a choice of its own: 1000 chips, no score and a known prop give two
  // entries with tags 1 and 3.
  if (match.wFeeMode == 2) {
    const std::string plusProp = propKnown ? "+" + prop.strPropName : "";
    if (match.lFeeChips != 0 && match.wFeePropID != 0) {
      options.push_back({match_text::Text("Unit_Chips", {static_cast<long long>(match.lFeeChips)}) + plusProp, kOptionChips});
    }
    if (match.lFeeScore != 0 && match.wFeePropID != 0) {
      options.push_back({match_text::Text("Unit_Score", {static_cast<long long>(match.lFeeScore)}) + plusProp, kOptionScore});
    }
  } else {
    if (match.lFeeChips != 0) {
      options.push_back({match_text::Text("Unit_Chips", {static_cast<long long>(match.lFeeChips)}), kOptionChips});
    }
    if (match.lFeeScore != 0) {
      options.push_back({match_text::Text("Unit_Score", {static_cast<long long>(match.lFeeScore)}), kOptionScore});
    }
    if (propKnown) options.push_back({prop.strPropName, kOptionProp});
  }
  for (size_t i = 0; i < options.size() && i < 3; ++i) {
    if (auto option = widget(kOptionNames[i])) {
      SetTitle(option.get(), options[i].title);
      option->setTag(options[i].tag);
      option->setVisible(true);
    }
  }
  // With a single option there is nothing to choose, so the box button is hidden.
  if (auto box = widget("btnComBox")) box->setVisible(options.size() > 1);
  return static_cast<int>(options.size());
}

// Refreshes the count, buttons and fee entries but leaves the player's chosen option as it is.
void MatchInfoLayer::upDataMatchInfo() {
  if (matchId_ == 0) return;
  if (auto count = engine::ui::findWidgetAs<engine::ui::Text>(root_.get(), "lab_count")) {
    count->setText(match_text::Text("Match_SignUpCount", {static_cast<long long>(SignedUpPlayers(matchId_))}));
  }
  if (MatchRecord(matchId_).dwMatchID == 0) return;
  showSignUpButtons();
  setComboxListData();
}

// Closes in two steps: the first tap leaves the details for the rewards, and with the details
// hidden a tap removes the layer.
void MatchInfoLayer::menuBack(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  auto details = widget("sub_panel2");
  if (details && details->isVisible()) {
    details->setVisible(false);
    if (auto rewards = widget("sub_panel1")) rewards->setVisible(true);
    return;
  }
  removeFromParent(true);
}

void MatchInfoLayer::menuShowMatchInfo(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  if (auto details = widget("sub_panel2")) details->setVisible(!details->isVisible());
}

// Opening fills the list anew, so the entries match the record as it is now.
void MatchInfoLayer::menuComBox(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  auto list = widget("comboxbg");
  if (!list) return;
  if (list->isVisible()) {
    list->setVisible(false);
    for (const char* name : kOptionNames) {
      if (auto option = widget(name)) option->setVisible(false);
    }
  } else {
    list->setVisible(true);
    setComboxListData();
  }
}

// The sender's tag carries the kind of fee, so one handler serves all three entries.
void MatchInfoLayer::menubtnComb(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  setChosenOption(Title(sender), sender->getTag());
  if (auto list = widget("comboxbg")) list->setVisible(false);
}

// An unknown match has type 0 in its empty record and matches neither branch, so nothing is sent.
void MatchInfoLayer::menuSignUp(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  const CMD_GP_MatchRoomInfo match = MatchRecord(matchId_);
  if (match.wMatchType == kTypeScheduled) {
    match_send::SignUp(MatchData::Instance()->FeeOption(), match.dwMatchID);
  } else if (match.wMatchType == kTypeNormal) {
    if (enterRoom_) enterRoom_(static_cast<uint16_t>(match.lServerID));
  }
  // Type 2 has no sign-up of its own here: the button is shown and does nothing.
}

// Sends the request and leaves the buttons alone until the next match information notice.
void MatchInfoLayer::menuSignOut(Widget*, TouchEventType type) {
  if (type != TouchEventType::Ended) return;
  match_send::SignOut(matchId_);
}

void MatchInfoLayer::Notify(CNotification* n) {
  if (n != nullptr && n->id == EN_NOTIFY_MATCH_INFO) upDataMatchInfo();
}
