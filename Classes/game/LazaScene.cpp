#include "game/LazaScene.h"

#include <cstring>

#include "base/CMessageCenter.h"
#include "database/CLandlordGame.h"
#include "database/DDZ_Server.h"
#include "engine/core/Log.h"
#include "engine/ui/WidgetLookup.h"
#include "game/LazaLayer.h"
#include "game/LzReadingFaces.h"
#include "protocol/SendMessages.h"

namespace {

constexpr int kRevealZ = 30;
// The guide hand's wildcard rank: the 4, which the player's guide cards do not hold, so
// every play the guide teaches reads one way only, as at the classic table.
constexpr uint8_t kGuideWildcard = 0x04;

CGameTable& Table() { return CLandlordGame::Game()->GetGameTable(); }
CGameLogiclz& Rules() { return CLandlordGame::Game()->GetGameLogiclz(); }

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

std::unique_ptr<HandRules> LazaScene::newRules() {
  auto rules = std::make_unique<LzHandRules>();
  lzRules_ = rules.get();
  return rules;
}

std::unique_ptr<TableStage> LazaScene::newStage() {
  auto stage = std::make_unique<LzTableStage>(*this, guideMode(), *lzRules_);
  lzStage_ = stage.get();
  return stage;
}

void LazaScene::onEnter() {
  GameScene::onEnter();
  if (choice_.Panel() != nullptr) return;  // wired on the first entry
  if (!choice_.Attach(widget("panel_game"))) {
    engine::log("LazaScene: %s has no reading choice; ambiguous plays cannot be made",
                stage().layoutFile().c_str());
    return;
  }
  choice_.SetPicked([this](const LzCards& reading) { onReadingPicked(reading); });
  choice_.SetClosed([this] {
    if (UIPoker* hand = handView()) hand->enableTouch(true);
  });
  TableStage::ReadingChoice offer;
  offer.open = [this](const std::vector<LzCards>& readings, const LzCards& held) {
    if (UIPoker* hand = handView()) hand->enableTouch(false);
    choice_.Open(readings, held, lzRules_->wildcardByte(), Rules());
  };
  offer.isOpen = [this] { return choice_.IsOpen(); };
  stage().setReadingChoice(std::move(offer));
  lzStage_->showWildcardMark(false);
}

void LazaScene::onReadingPicked(const LzCards& reading) {
  controller().onReadingPicked(reading);
  choice_.Close();
}

// ---- The hub ------------------------------------------------------------------------------

void LazaScene::Notify(CNotification* n) {
  if (n == nullptr) return;
  switch (n->id) {
    case EN_NOTIFY_DEBUG_POKER:  // the wildcard table shows no revealed hands
      return;
    case EN_NOTIFY_GAME_START:
      engine::log("EN_NOTIFY_GAME_START");
      lzRules_->setWildcardRevealed(true);  // the game start names this deal's wildcard
      break;
    case EN_NOTIFY_USER_TRUSTEE:
      // Trustee plays from now on: a reading still on offer is withdrawn (the trustee step
      // that follows switches the hand's touch off again).
      if (rules().trusteeEvent().first == controller().ownChair() && rules().trusteeEvent().second) {
        choice_.Close();
      }
      break;
    case EN_NOTIFY_SEND_CARD:
      // A new hand: the previous wildcard rank no longer marks or orders any card; this
      // deal's is named when play begins.
      lzRules_->setWildcardRevealed(false);
      startPending_ = false;
      unschedule("lzGameStart");
      choice_.Close();
      if (UIPoker* hand = handView()) hand->ClearLaiZi();
      lzStage_->showWildcardMark(false);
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
      lzRules_->setWildcardRevealed(CLandlordGame::Game()->m_bGameStatus == STATUS_PLAYING);
      startPending_ = false;
      unschedule("lzGameStart");
      choice_.Close();
      lzStage_->markWildcard(handView());
      lzStage_->markWildcard(openHandView());
      GameScene::Notify(n);
      CLandlordGame* game = CLandlordGame::Game();
      if (game->m_bGameStatus != STATUS_PLAYING) return;
      lzStage_->showWildcardMark(true);
      // The own hand in the wildcard order, wildcards first.
      LzCards own = RowOf(controller().ownChair());
      if (UIPoker* hand = handView(); hand && own.count > 0) {
        rules().sortForView(own.cards.data(), own.count);
        hand->setAutoCenter(false);
        hand->clear();
        for (int i = 0; i < own.count; ++i) hand->AddPoker(own.cards[i], PK_FLAG_NORMAL);
        hand->setAutoCenter(true);
      }
      return;
    }
    default:
      break;
  }
  GameScene::Notify(n);
}

// ---- Game start: the reveal, then the play ---------------------------------------------

void LazaScene::onBrightStart() {
  if (guideMode()) GameScene::onBrightStart();
}

void LazaScene::onGameStart() {
  controller().finishDealIfRunning();
  if (guideMode()) Table().m_bLzCard = kGuideWildcard;
  const CGameTable& table = Table();
  if (UIPoker* bottom = bottomView()) {
    bottom->clear();
    for (uint8_t card : table.m_bBottomCards) {
      if (card != 0) bottom->AddPoker(card, PK_FLAG_NORMAL);
    }
  }
  // The bidding is over: its tips and countdown go now rather than after the reveal.
  controller().showTimer(-1, false);
  for (int seat = 0; seat < 3; ++seat) {
    if (engine::ui::Widget* tip = widget("imgcall" + std::to_string(seat))) tip->setVisible(false);
  }
  lzStage_->showWildcardMark(false);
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
  const uint16_t own = controller().ownChair();
  // The own hand again with the wildcard faces, wildcards first; the landlord's bottom
  // cards raised as the open-hand step shows them.
  LzCards cards = RowOf(own);
  if (UIPoker* hand = handView(); hand && cards.count > 0) {
    rules().sortForView(cards.cards.data(), cards.count);
    hand->setAutoCenter(false);
    hand->clear();
    lzStage_->markWildcard(handView());
    for (int i = 0; i < cards.count; ++i) hand->AddPoker(cards.cards[i], PK_FLAG_NORMAL);
    if (table.m_wBankerUser == own) hand->setSelectedCard(table.m_bBottomCards, 3);
    hand->setAutoCenter(true);
  }
  lzStage_->markWildcard(openHandView());
  GameScene::onGameStart();
  // The first-play countdown ends with the server's, which started at the reveal.
  if (late) {
    const int left = TableRules::FirstPlaySeconds(controller().fastRoom()) - static_cast<int>(kRevealSeconds);
    controller().showTimer(left > 1 ? left : 1, true);
  }
}

void LazaScene::delayedEnd() {
  GameScene::delayedEnd();
  choice_.Close();
  if (UIPoker* hand = handView()) hand->ClearLaiZi();
  lzStage_->showWildcardMark(false);
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LZ_GAME_END_UI, nullptr, false, 0));
}

