#include "game/LazaScene.h"

#include <cstring>

#include "base/CMessageCenter.h"
#include "database/CLandlordGame.h"
#include "database/DDZ_Server.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/WidgetLookup.h"
#include "game/LazaLayer.h"
#include "game/LzReadingFaces.h"
#include "table/LzTableRules.h"
#include "protocol/SendMessages.h"

namespace {

constexpr int kRevealZ = 30;

CGameTable& Table() { return CLandlordGame::Game()->GetGameTable(); }
CGameLogiclz& Rules() { return CLandlordGame::Game()->GetGameLogiclz(); }

LzCards TurnHeld() {
  const CGameTable& t = Table();
  return LzCards::of(t.m_bTurnCardData, t.m_bTurnCardCount);
}
LzCards TurnRead() {
  const CGameTable& t = Table();
  return LzCards::of(t.m_bTurnReplaceCard, t.m_bTurnCardCount);
}

// The non-zero cards of a chair's row.
LzCards RowOf(uint16_t chair) {
  LzCards out;
  if (chair > 2) return out;
  const CGameTable& t = Table();
  for (int i = 0; i < t.m_vwPlayingCardsCount[chair] && i < MAX_COUNT; ++i) {
    if (t.m_bHandCardData[chair][i] != 0) out.cards[out.count++] = t.m_bHandCardData[chair][i];
  }
  return out;
}

}  // namespace

std::shared_ptr<engine::SceneNode> LazaScene::scene() {
  auto scene = engine::SceneNode::create();
  scene->addChild(create());
  return scene;
}

std::shared_ptr<LazaScene> LazaScene::create() { return createAs<LazaScene>(); }

void LazaScene::onEnter() {
  GameScene::onEnter();
  if (choice_.Panel() != nullptr) return;  // wired on the first entry
  if (!choice_.Attach(widget("panel_game"))) {
    engine::log("LazaScene: %s has no reading choice; ambiguous plays cannot be made",
                layoutFile().c_str());
    return;
  }
  choice_.SetPicked([this](const LzCards& reading) { onReadingPicked(reading); });
  choice_.SetClosed([this] {
    if (hand_) hand_->enableTouch(true);
  });
  showWildcardMark(false);
}

uint8_t LazaScene::wildcardByte() const { return wildcardRevealed_ ? Table().m_bLzCard : 0; }

// Right of the wildcard card the reveal leaves in the top bar (a small card centred on
// kShrunkX), with a small gap.
float LazaScene::chipsButtonMinX() const {
  constexpr float kSmallCardHalfWidth = 18.0f;
  constexpr float kGap = 6.0f;
  return LazaLayer::kShrunkX + kSmallCardHalfWidth + kGap;
}

void LazaScene::markWildcard(UIPoker* view) const {
  if (view == nullptr) return;
  view->ClearLaiZi();
  const uint8_t rank = wildcardByte() & 0x0F;
  if (rank >= 1 && rank <= 13) view->AddLaiZi(rank);
}

// ---- The hub ------------------------------------------------------------------------------

void LazaScene::Notify(CNotification* n) {
  if (n == nullptr) return;
  switch (n->id) {
    case EN_NOTIFY_BRIGHT_START:  // the open-hand step runs from the game start
    case EN_NOTIFY_DEBUG_POKER:   // the wildcard table shows no revealed hands
      return;
    case EN_NOTIFY_GAME_START:
      engine::log("EN_NOTIFY_GAME_START");
      wildcardRevealed_ = true;  // the game start names this deal's wildcard
      break;
    case EN_NOTIFY_USER_TRUSTEE:
      // Trustee plays from now on: a reading still on offer is withdrawn (the trustee step
      // that follows switches the hand's touch off again).
      if (trusteeEvent().first == ownChair() && trusteeEvent().second) choice_.Close();
      break;
    case EN_NOTIFY_SEND_CARD:
      // A new hand: the previous wildcard rank no longer marks or orders any card; this
      // deal's is named when play begins.
      wildcardRevealed_ = false;
      startPending_ = false;
      unschedule("lzGameStart");
      choice_.Close();
      if (hand_) hand_->ClearLaiZi();
      showWildcardMark(false);
      break;
    case EN_NOTIFY_OUT_CARD:
    case EN_NOTIFY_PASS_CARD:
    case EN_NOTIFY_GAME_END:
      // The server's clock ran during the reveal: a play in those seconds must find the
      // hands set up, so the waiting game start runs first.
      if (startPending_) startAfterReveal(false);
      choice_.Close();
      break;
    case EN_NOTIFY_USER_RETURN: {
      // The restored table names the wildcard once play has begun.
      wildcardRevealed_ = CLandlordGame::Game()->m_bGameStatus == STATUS_PLAYING;
      startPending_ = false;
      unschedule("lzGameStart");
      choice_.Close();
      markWildcard(hand_.get());
      markWildcard(openHand_.get());
      GameScene::Notify(n);
      CLandlordGame* game = CLandlordGame::Game();
      if (game->m_bGameStatus != STATUS_PLAYING) return;
      showWildcardMark(true);
      // The own hand in the wildcard order, wildcards first.
      LzCards own = RowOf(ownChair());
      if (hand_ && own.count > 0) {
        sortForView(own.cards.data(), own.count);
        hand_->setAutoCenter(false);
        hand_->clear();
        for (int i = 0; i < own.count; ++i) hand_->AddPoker(own.cards[i], PK_FLAG_NORMAL);
        hand_->setAutoCenter(true);
      }
      return;
    }
    default:
      break;
  }
  GameScene::Notify(n);
}

// ---- Game start: the reveal, then the play ---------------------------------------------

void LazaScene::onGameStart() {
  if (isScheduled("deal")) finishDeal(true);
  const CGameTable& table = Table();
  if (bottom_) {
    bottom_->clear();
    for (uint8_t card : table.m_bBottomCards) {
      if (card != 0) bottom_->AddPoker(card, PK_FLAG_NORMAL);
    }
  }
  // The bidding is over: its tips and countdown go now rather than after the reveal.
  showTimer(-1, false);
  for (int seat = 0; seat < 3; ++seat) {
    if (engine::ui::Widget* tip = widget("imgcall" + std::to_string(seat))) tip->setVisible(false);
  }
  showWildcardMark(false);
  if (reveal_) reveal_->removeFromParent();
  reveal_ = LazaLayer::create(table.m_bLzCard);
  if (reveal_) addChild(reveal_, kRevealZ);
  startPending_ = true;
  scheduleOnce(
      "lzGameStart", [this](float) { startAfterReveal(true); }, kRevealSeconds);
}

void LazaScene::startAfterReveal(bool late) {
  if (!startPending_) return;
  startPending_ = false;
  unschedule("lzGameStart");
  const CGameTable& table = Table();
  const uint16_t own = ownChair();
  // The own hand again with the wildcard faces, wildcards first; the landlord's bottom
  // cards raised as the open-hand step shows them.
  LzCards cards = RowOf(own);
  if (hand_ && cards.count > 0) {
    sortForView(cards.cards.data(), cards.count);
    hand_->setAutoCenter(false);
    hand_->clear();
    markWildcard(hand_.get());
    for (int i = 0; i < cards.count; ++i) hand_->AddPoker(cards.cards[i], PK_FLAG_NORMAL);
    if (table.m_wBankerUser == own) hand_->setSelectedCard(table.m_bBottomCards, 3);
    hand_->setAutoCenter(true);
  }
  markWildcard(openHand_.get());
  GameScene::onGameStart();
  // The first-play countdown ends with the server's, which started at the reveal.
  if (late) {
    const int left = TableRules::FirstPlaySeconds(fastRoom()) - static_cast<int>(kRevealSeconds);
    showTimer(left > 1 ? left : 1, true);
  }
}

void LazaScene::delayedEnd() {
  GameScene::delayedEnd();
  choice_.Close();
  if (hand_) hand_->ClearLaiZi();
  showWildcardMark(false);
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LZ_GAME_END_UI, nullptr, false, 0));
}

void LazaScene::showWildcardMark(bool on) {
  engine::ui::Widget* card = widget("lzCard");
  if (card == nullptr) return;
  card->setVisible(on);
  if (!on) return;
  auto face = engine::ui::findWidgetAs<engine::ui::ImageView>(card, "lzValue");
  if (!face) return;
  const std::string path = LazaLayer::facePath(wildcardByte() & 0x0F);
  face->setVisible(!path.empty());
  if (!path.empty()) face->loadTexture(path);
}

// ---- Plays ---------------------------------------------------------------------------------

LzCards LazaScene::selectedCards() const {
  LzCards out;
  if (!hand_) return out;
  std::vector<tagPoker> picked;
  hand_->getSelectedCard(picked);
  for (const tagPoker& p : picked) {
    if (out.count < MAX_COUNT) out.cards[out.count++] = p.toByte();
  }
  return out;
}

LzCards LazaScene::readingOf(const LzCards& held) const {
  const CGameTable& t = Table();
  if (held.count > 0 && held.count == t.m_bTurnCardCount &&
      std::memcmp(held.data(), t.m_bTurnCardData, held.count) == 0) {
    return TurnRead();
  }
  return held;
}

void LazaScene::onPlayPressed() {
  CLandlordGame* game = CLandlordGame::Game();
  if (!hand_ || game->m_bGameStatus != STATUS_PLAYING || hasActed() || choice_.IsOpen()) return;
  const LzCards held = selectedCards();
  const LzPlayDecision decision =
      CLzPlayDecider(Rules()).Decide(RowOf(ownChair()), held, TurnRead(), TurnHeld());
  switch (decision.kind) {
    case LzPlayDecision::Kind::Send:
      sendReading(held, decision.readings.front());
      return;
    case LzPlayDecision::Kind::Choose:
      hand_->enableTouch(false);
      choice_.Open(decision.readings, held, wildcardByte(), Rules());
      return;
    case LzPlayDecision::Kind::Refuse:
      break;
  }
  // In trustee an unplayable choice becomes a pass, but only where a pass is allowed.
  if (isOwnTrustee()) {
    if (Table().m_bTurnCardCount > 0) {
      sendEmptyGameMessage(subCommands().pass);
      markActed();
      hand_->unSelectAllCard();
      hideActionButtons();
    }
    return;
  }
  showImageTip("imgnoreasonable");
}

void LazaScene::onReadingPicked(const LzCards& picked) {
  LzCards reading = picked;
  const LzCards held = selectedCards();
  if (CLzPlayDecider(Rules()).CheckSpecificCard(reading, RowOf(ownChair()), held, TurnRead(),
                                                TurnHeld())) {
    sendReading(held, reading);
  }
  choice_.Close();
}

void LazaScene::sendReading(const LzCards& held, const LzCards& reading) {
  if (guideMode()) {
    if (guide()) guide()->OutCard(held.data(), held.count);
  } else {
    auto* msg = new net_send::lz_CGameCOutCard();
    msg->body.bCardCount = held.count;
    std::memcpy(msg->body.bCardData, held.data(), held.count);
    std::memcpy(msg->body.bChangeCardData, reading.data(), reading.count);
    msg->SendSelfToNetwork();
  }
  for (const char* name : {"btn_pass", "btn_play", "btn_help"}) {
    if (engine::ui::Widget* w = widget(name)) w->setVisible(false);
  }
  markActed();
}

void LazaScene::sendPlay(const uint8_t* cards, uint8_t count) {
  // Every play of this table carries a reading: the one the rules find, else the cards.
  const LzCards held = LzCards::of(cards, count);
  const LzPlayDecision d =
      CLzPlayDecider(Rules()).Decide(RowOf(ownChair()), held, TurnRead(), TurnHeld());
  sendReading(held, d.readings.empty() ? held : d.readings.front());
}

void LazaScene::sortForView(uint8_t* cards, uint8_t count) const {
  // Before the reveal the hand is sorted plainly (255: no rank goes first).
  const uint8_t wildcard = wildcardByte();
  Rules().SortCardList(cards, count, 0, wildcard != 0 ? wildcard : 255);
}

uint8_t LazaScene::searchTurnCards(uint8_t out[20]) const {
  // The classic search can only beat the cards as they were read.
  const CGameTable& t = Table();
  uint8_t n = 0;
  for (int i = 0; i < t.m_bTurnCardCount && i < MAX_COUNT; ++i) {
    if (t.m_bTurnReplaceCard[i] != 0) out[n++] = t.m_bTurnReplaceCard[i];
  }
  return n;
}

bool LazaScene::isPlayable(const uint8_t* cards, uint8_t count) const {
  if (count > MAX_COUNT) return false;
  const LzPlayDecision d = CLzPlayDecider(Rules()).Decide(
      RowOf(ownChair()), LzCards::of(cards, count), TurnRead(), TurnHeld());
  return d.kind != LzPlayDecision::Kind::Refuse;
}

void LazaScene::showPlayedCards(int seat, uint16_t chair, const uint8_t* cards, uint8_t count) {
  UIPoker* view = playedView(seat);
  if (view == nullptr) return;
  const uint32_t layout = seat == 0 ? PK_FLAG_PLAY_CENTRED
                                    : (seat == 1 ? PK_FLAG_PLAY_LEFTWARD : PK_FLAG_PLAY_RIGHTWARD);
  const bool landlord = chair == Table().m_wBankerUser;
  const LzCards held = LzCards::of(cards, count);
  ShowLzReading(*view, held, readingOf(held), wildcardByte(),
                [seat, layout, landlord](int i, int n) {
                  uint32_t flags = layout | PK_FLAG_NORMAL;
                  const bool top = seat == 1 ? i == 0 : i == n - 1;
                  if (landlord && top) flags |= PK_FLAG_LANDLORD;
                  return flags;
                });
}

// ---- Rules of the wildcard game ------------------------------------------------------------

bool LazaScene::isBombType(uint8_t type) const { return LzTableRules::DoublesMultiple(type); }
bool LazaScene::isMissileType(uint8_t type) const { return type == LCT_Missile; }

TableRules::CardTypeReaction LazaScene::reactionFor(uint8_t type) const {
  return LzTableRules::Reaction(type);
}

std::string LazaScene::cardSoundFor(uint8_t type, uint8_t firstValue, bool male) const {
  // A single or pair is spoken as it was read (a wildcard beside a nine is "a pair of
  // nines"); the sound is asked for while the play is the model's turn.
  const CGameTable& t = Table();
  const uint8_t value = t.m_bTurnCardCount > 0 ? (t.m_bTurnReplaceCard[0] & 0x0F) : firstValue;
  return LzTableRules::CardSound(type, value, male);
}

std::pair<uint16_t, bool> LazaScene::trusteeEvent() const {
  const CMD_LZ_C_UserTrustee& t = Table().m_LzTrustee;
  return {t.wChairID, t.wTrustee != 0};
}

const CMD_S_GameEnd& LazaScene::endRecord() const { return Table().m_LzGameEnd; }
