/*
 * Runs the match section of the lobby: three tabs list matches by type, each row opens an info
 * layer for its match, and a scheduled match the player has signed up for is entered by a timer.
 * The widgets come by name from the lobby layout, while matches, start times and sign-ups are read
 * from the shared CLandlordGame maps each time they are needed. A tap on a tab or a match-list
 * notification rebuilds one list from those maps. Sign-up and match-come notifications work
 * without the panel and, like the info layer, end in the same room-entry step, which tells the
 * player when the room can't be entered.
 */
#include "match/LobbyMatchPanel.h"

#include <cstdlib>
#include <ctime>

#include "base/CGlobal.h"
#include "base/CNotification.h"
#include "base/Utils.h"
#include "base/net/CNetProxy.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/MatchData.h"
#include "dialogs/DialogHelpers.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "match/MatchInfoLayer.h"
#include "match/MatchTexts.h"

using engine::ui::Button;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr const char* kPictures = "lobby/lobby_match/";
constexpr int kNetConnected = 4;
const engine::Color3B kMatchNameColour{248, 188, 42};
const engine::Color3B kMatchWealthColour{255, 246, 161};

// The pictures of all three tabs for one chosen tab. The tag is that of the chosen tab, which is
// also the match type passed on to the list.
struct TabRow {
  int tag;
  const char* left;
  const char* labLeft;
  const char* mid;
  const char* labMid;
  const char* right;
  const char* labRight;
};
// The rows stand in screen order, so the tags run 1, 3, 2. In each row the chosen tab's button and
// caption differ from those in the other two rows: tag 3 changes the middle pair to tap_btn_md2
// and lab_match1_1. The right tab uses the left tab's button files.
const TabRow kTabRows[] = {
    {1, "tap_btn_lf2.png", "lab_match2_1.png", "tap_btn_md1.png", "lab_match1.png", "tap_btn_lf1.png",
     "lab_match3.png"},
    {3, "tap_btn_lf1.png", "lab_match2.png", "tap_btn_md2.png", "lab_match1_1.png", "tap_btn_lf1.png",
     "lab_match3.png"},
    {2, "tap_btn_lf1.png", "lab_match2.png", "tap_btn_md1.png", "lab_match1.png", "tap_btn_lf2.png",
     "lab_match3_1.png"},
};

// A widget the layout lacks is skipped, so a row can be filled from a layout with fewer labels.
void SetText(const Widget* scope, const char* name, const std::string& text) {
  if (auto label = engine::ui::findWidgetAs<engine::ui::Text>(scope, name)) label->setText(text);
}

void Show(const Widget* scope, const char* name, bool on) {
  if (auto w = engine::ui::findWidget(scope, name)) w->setVisible(on);
}

}  // namespace

// A null root or a layout without "panel_match" leaves panel_ null, which the list methods test
// before they touch a widget. The tab listeners capture this, so the object must outlive any tap
// they can still deliver.
LobbyMatchPanel::LobbyMatchPanel(engine::Node& scene, Widget* lobbyRoot, Hooks hooks)
    : scene_(scene), root_(lobbyRoot), hooks_(std::move(hooks)) {
  panel_ = root_ ? engine::ui::findWidget(root_, "panel_match") : nullptr;
  if (!panel_) {
    engine::log("lobby: the layout has no \"panel_match\"; matches are not listed");
    return;
  }
  cellModel_ = engine::ui::findWidget(panel_.get(), "panel_cell");
  // The cell is the pattern the rows are cloned from, so it is hidden itself; showMatchTypePanel
  // makes each clone visible again.
  if (cellModel_) cellModel_->setVisible(false);
  // These tags must agree with kTabRows and with the match types, since menuMatchTap uses the tag
  // for both.
  const std::pair<const char*, int> tabs[] = {{"tap_btn_left", 1}, {"tap_btn_md", 3}, {"tap_btn_rt", 2}};
  for (const auto& [name, tag] : tabs) {
    if (auto tab = engine::ui::findWidget(panel_.get(), name)) {
      tab->setTag(tag);
      tab->addTouchEventListener([this](Widget* sender, TouchEventType type) { menuMatchTap(sender, type); });
    }
  }
}

std::shared_ptr<Widget> LobbyMatchPanel::widget(const char* name) const {
  return panel_ ? engine::ui::findWidget(panel_.get(), name) : nullptr;
}

void LobbyMatchPanel::showMatchRoomListPanel() {
  // A non-null panel_ also proves root_ non-null, as the constructor looks the panel up under it;
  // the root_ lookups below rely on that.
  if (!panel_) return;
  if (auto w = engine::ui::findWidget(root_, "laza_rooms")) w->setVisible(false);
  if (auto w = engine::ui::findWidget(root_, "normal_rooms")) w->setVisible(false);
  SetWidgetVisibleStatus(panel_.get(), true, false);
  for (const char* list : {"lst_view_mrs", "lst_view_phy", "lst_view_dss"}) {
    if (auto l = engine::ui::findWidgetAs<engine::ui::ListView>(panel_.get(), list)) l->removeAllItems();
  }
  WidgetAction_ScaleTo(widget("mchBg").get());
  if (auto name = engine::ui::findWidgetAs<engine::ui::Text>(root_, "lab_usrname")) name->setTextColor(kMatchNameColour);
  for (const char* label : {"labusermoney", "lab_score"}) {
    if (auto l = engine::ui::findWidgetAs<engine::ui::Text>(root_, label)) l->setTextColor(kMatchWealthColour);
  }
  if (auto add = engine::ui::findWidgetAs<Button>(root_, "btn_addchips")) {
    add->loadTextureNormal(std::string(kPictures) + "btn_charge.png", engine::ui::ImageSourceKind::File);
  }
  // The lists were emptied above and are filled 0.1 s later, so the panel appears first and its
  // rows follow.
  scene_.scheduleOnce("matchList", [this](float) { showMatchTypePanel(kTypeNormal); }, 0.1f);
}

// A tag without a row in kTabRows changes nothing. panel_ is used unchecked here: resetTabs tests
// it first, and menuMatchTap is reached from tabs found inside it.
void LobbyMatchPanel::setTabPictures(int tag) {
  for (const TabRow& row : kTabRows) {
    if (row.tag != tag) continue;
    const std::pair<const char*, const char*> tabs[] = {
        {"tap_btn_left", row.left}, {"tap_btn_md", row.mid}, {"tap_btn_rt", row.right}};
    for (const auto& [name, file] : tabs) {
      if (auto b = engine::ui::findWidgetAs<Button>(panel_.get(), name)) {
        b->loadTextureNormal(std::string(kPictures) + file, engine::ui::ImageSourceKind::File);
      }
    }
    const std::pair<const char*, const char*> caps[] = {
        {"lab_left", row.labLeft}, {"lab_mid", row.labMid}, {"lab_right", row.labRight}};
    for (const auto& [name, file] : caps) {
      if (auto i = engine::ui::findWidgetAs<engine::ui::ImageView>(panel_.get(), name)) {
        i->loadTexture(std::string(kPictures) + file);
      }
    }
  }
}

void LobbyMatchPanel::resetTabs() {
  if (panel_) setTabPictures(kTypeNormal);
}

void LobbyMatchPanel::menuMatchTap(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr) return;
  setTabPictures(sender->getTag());
  showMatchTypePanel(static_cast<unsigned>(sender->getTag()));
}

void LobbyMatchPanel::showMatchTypePanel(unsigned type) {
  if (!panel_) return;
  for (const char* p : {"panel_mrs", "panel_physical", "panel_dss"}) Show(panel_.get(), p, false);
  // Any type other than physical or scheduled gets the "panel_mrs" panel and its list, but the
  // loop below still compares with the type as given.
  const char* panelName = type == kTypePhysical ? "panel_physical" : type == kTypeScheduled ? "panel_dss" : "panel_mrs";
  const char* listName = type == kTypePhysical ? "lst_view_phy" : type == kTypeScheduled ? "lst_view_dss" : "lst_view_mrs";
  auto panel = widget(panelName);
  if (!panel) return;
  panel->setVisible(true);
  auto none = engine::ui::findWidget(panel.get(), "lab_none");
  // The "none" label starts visible and is hidden by the first match that passes the filter, so it
  // stays up for an empty list.
  if (none) none->setVisible(true);
  auto list = engine::ui::findWidgetAs<engine::ui::ListView>(panel.get(), listName);
  if (!list || !cellModel_) {
    engine::log("lobby: the match panel has no list \"%s\" or no \"panel_cell\"", listName);
    return;
  }
  list->setItemModel(cellModel_);
  list->removeAllItems();
  for (const auto& [id, match] : CLandlordGame::Game()->m_mapMatchRoom) {
    if (id == 0 || match.wMatchType != type) continue;
    if (none) none->setVisible(false);
    auto row = cellModel_->clone();
    row->setVisible(true);
    list->pushBackCustomItem(row);
    fillRow(*row, id);
  }
}

// The id must be a key of m_mapMatchRoom, as at() throws otherwise; showMatchTypePanel takes it
// from that very map.
void LobbyMatchPanel::fillRow(Widget& row, uint32_t matchId) {
  const CMD_GP_MatchRoomInfo& match = CLandlordGame::Game()->m_mapMatchRoom.at(matchId);
  if (auto icon = engine::ui::findWidgetAs<engine::ui::ImageView>(&row, "img_icon_0")) {
    icon->loadTexture("match/" + std::to_string(match.wIconID) + ".png");
  }
  if (auto join = engine::ui::findWidget(&row, "btnJoin")) {
    // The button carries the match id in its tag, from which MatchRoomBtnClick reads it back, so
    // one handler serves all rows.
    join->setTag(static_cast<int>(matchId));
    join->setVisible(true);
    join->addTouchEventListener([this](Widget* sender, TouchEventType type) { MatchRoomBtnClick(sender, type); });
  }
  SetText(&row, "lab_title", match_text::FieldText(match.szMatchName));
  std::string fee;
  // The first fee that is set wins, in the order chips, score, prop: with 500 chips and 20 score
  // the row names just the 500 chips. With none set it shows the Match_Free3 text.
  if (match.lFeeChips != 0) {
    fee = match_text::Text("Match_Free1", {static_cast<long long>(match.lFeeChips)});
  } else if (match.lFeeScore != 0) {
    fee = match_text::Text("Match_Free2", {static_cast<long long>(match.lFeeScore)});
  } else if (match.wFeePropID != 0) {
    fee = CPropsData::getInstance()->getPropDescription(match.wFeePropID).strPropName;
  } else {
    fee = match_text::Text("Match_Free3");
  }
  SetText(&row, "lab_bsbmf", fee);
  // Both kinds of row start with these labels hidden, then each branch below shows the ones it
  // fills.
  for (const char* name : {"lab_mRcondition", "lab_dScondition", "lab_scope", "lab_time", "lab_bsrs"}) {
    Show(&row, name, false);
  }
  auto feeLabel = engine::ui::findWidget(&row, "lab_bsbmf");
  if (match.wMatchType == kTypeScheduled) {
    Show(&row, "lab_dScondition", true);
    Show(&row, "lab_time", true);
    Show(&row, "lab_bsrs", true);
    if (feeLabel) feeLabel->setPositionY(-12);
    SetText(&row, "lab_bsrs", match_text::Text("Match_UserCount_dss", {static_cast<long long>(match.wPlayerFigure)}));
    // Zeroed first, so a match without an entry in m_mapMatchTime shows zeros for its start time.
    tagMatchTimeConfig time{};
    const auto& times = CLandlordGame::Game()->m_mapMatchTime;
    if (auto it = times.find(matchId); it != times.end()) time = it->second;
    SetText(&row, "lab_dScondition",
            match_text::Text("Match_Time1", {static_cast<long long>(time.wStartTime[1]),
                                             static_cast<long long>(time.wStartTime[3])}));
    SetText(&row, "lab_time", match_text::Text("Match_Time2", {static_cast<long long>(time.wStartTime[4]),
                                                               static_cast<long long>(time.wStartTime[5])}));
  } else {
    Show(&row, "lab_mRcondition", true);
    Show(&row, "lab_scope", true);
    if (feeLabel) feeLabel->setPositionY(0);
    SetText(&row, "lab_mRcondition", match_text::Text("Match_UserCount", {static_cast<long long>(match.wNeedPlayers)}));
  }
}

void LobbyMatchPanel::MatchRoomBtnClick(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || sender == nullptr) return;
  PlaySEffect("EFFECTFILE_BTNCLICK");
  auto layer = MatchInfoLayer::create();
  if (!layer) return;
  layer->setEnterRoom([this](uint16_t serverId) { enterRoomOrSayNotOpen(serverId); });
  layer->fieldMatchData(static_cast<uint32_t>(sender->getTag()));
  // The former info layer goes before the new one is added under the same tag, so repeated taps
  // don't stack layers. If create() fails, the return above leaves the former one in place.
  scene_.removeChildByTag(kTagInfoLayer, true);
  scene_.addChild(layer, 0, kTagInfoLayer);
}

void LobbyMatchPanel::enterRoomOrSayNotOpen(uint16_t serverId) {
  // An unset hook counts as a refusal, just like a hook that returns false.
  if (!hooks_.enterRoom || !hooks_.enterRoom(serverId)) {
    MessageBox(CGlobal::getInstance()->GetText("LBS_RoomNotOpen"));
  }
}

// Finds the signed-up scheduled match with the smallest dwSeconds. Sign-ups lacking a room or a
// time entry are passed over, so a returned id can be looked up with at(). When it returns false,
// both outputs are untouched.
bool LobbyMatchPanel::nextScheduledMatch(uint32_t& matchId, uint32_t& seconds) const {
  CLandlordGame* game = CLandlordGame::Game();
  bool found = false;
  for (const auto& [id, signUp] : game->m_mapMatchSignUp) {
    if (!signUp.bSignedUp) continue;
    auto match = game->m_mapMatchRoom.find(id);
    if (match == game->m_mapMatchRoom.end() || match->second.wMatchType != kTypeScheduled) continue;
    auto time = game->m_mapMatchTime.find(id);
    if (time == game->m_mapMatchTime.end()) continue;
    // The test of found lets the first match in whatever the caller put in seconds; callers start
    // it at 0, which no count could undercut. On a tie the earlier one stays: of 90, 40 and 40 the
    // first 40 is kept.
    if (!found || time->second.dwSeconds < seconds) {
      found = true;
      matchId = id;
      seconds = time->second.dwSeconds;
    }
  }
  return found;
}

// Above 60 seconds nothing happens, from 31 to 60 the player gets a message, and from 30 down the
// room is entered at once.
void LobbyMatchPanel::onMatchCome(unsigned seconds) {
  if (seconds > 60) return;
  if (seconds > 30) {
    MessageBox(match_text::Text("Match_WillBegin", {static_cast<long long>(seconds)}));
    return;
  }
  enterRoomOrSayNotOpen(MatchData::Instance()->MatchComeServer());
}

void LobbyMatchPanel::onSignUps() {
  uint32_t matchId = 0;
  uint32_t seconds = 0;
  // At most 10 + 5 seconds are taken off below, so requiring more than 15 keeps the delay at 1 s
  // or longer.
  if (!nextScheduledMatch(matchId, seconds) || seconds <= 15) return;
  // A new sign-up may change which match is next, so the pending entry is dropped before another
  // is scheduled under the same key.
  scene_.unschedule("matchEntry");
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const int r = std::rand() % 6;
  // Entry falls 10 to 15 seconds before the start, spread by the random r: with 100 seconds left
  // the delay is between 85 and 90.
  const float delay = static_cast<float>(seconds) - 10.0f - static_cast<float>(r);
  engine::log("lobby: entering match %u in %.0f s", matchId, delay);
  scene_.scheduleOnce("matchEntry", [this](float elapsed) { updateMatchStatus(elapsed); }, delay);
}

// The match is looked up again when the timer fires, since the maps may have changed while it
// waited. Without a connection, or with no match left, it ends quietly and sets no new timer.
void LobbyMatchPanel::updateMatchStatus(float) {
  if (CNetProxy::getInstance()->getNetState() != kNetConnected) return;
  uint32_t matchId = 0;
  uint32_t seconds = 0;
  if (!nextScheduledMatch(matchId, seconds)) return;
  const auto& match = CLandlordGame::Game()->m_mapMatchRoom.at(matchId);
  enterRoomOrSayNotOpen(static_cast<uint16_t>(match.lServerID));
}

void LobbyMatchPanel::Notify(const CNotification& n) {
  switch (n.id) {
    case EN_NOTIFY_MATCH_LIST:
      // A hidden panel isn't rebuilt; showMatchRoomListPanel fills the list when it is next
      // opened.
      if (panel_ && panel_->isVisible()) showMatchTypePanel(kTypeNormal);
      return;
    case EN_NOTIFY_MATCH_COME:
      // For this notification, size carries the seconds until the match.
      onMatchCome(n.size);
      return;
    case EN_NOTIFY_MATCH_SIGNUP:
      onSignUps();
      return;
    default:
      return;
  }
}
