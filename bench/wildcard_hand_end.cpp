#include "wildcard_hand_end.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "AppDelegate.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CProtectedStore.h"
#include "base/SoundSwitches.h"
#include "base/net/CNetProxy.h"
#include "database/CAppStatus.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/KeyValueStore.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/Widget.h"
#include "game/LazaScene.h"
#include "lobby/ClientRuntime.h"
#include "logic/CGameLogic.h"
#include "table/CLzPlayDecider.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"

namespace bench {
namespace {

constexpr uint32_t kOwnUser = 5001;
constexpr uint16_t kTable = 4;
constexpr uint8_t kWildcard = 0x05;  // the wildcard rank is five
constexpr uint16_t kMultiple = 4;    // one bomb was played before
// The card-type banner stands at the seat of the chair that acts next: chair 1, seat 1.
constexpr const char* kBanner = "cardtypetips_1";
constexpr const char* kPlaneBanner = "tips1_6";

// Chair 0 is the own player, the landlord; it goes out with this plane (the five is the
// wildcard, read as the third eight). Chair 1 sits right of it, chair 2 left.
const std::vector<uint8_t> kOwnLastPlay = {0x06, 0x16, 0x26, 0x07, 0x17, 0x27, 0x08, 0x18, 0x05};
const std::vector<uint8_t> kLeftInHand[3] = {
    kOwnLastPlay,
    {0x01, 0x11, 0x21, 0x02, 0x12, 0x09, 0x19, 0x29, 0x0A, 0x1A, 0x0B, 0x1B, 0x0C, 0x1C, 0x0D,
     0x15, 0x4F},
    {0x31, 0x22, 0x32, 0x39, 0x2A, 0x3A, 0x2B, 0x3B, 0x2C, 0x3C, 0x2D, 0x3D, 0x03, 0x25, 0x4E}};

CGameTable& Model() { return CLandlordGame::Game()->GetGameTable(); }

void Post(EN_NOTIFY_ID id) {
  CMessageCenter::SendNotify(CNotification::Create(id, nullptr, false, 0));
}

// Every process-wide manager of the engine and the client back to its first state.
void ResetEngine() {
  StopClientRuntimeForTests();
  engine::HttpClient::getInstance()->cancelAll();
  AppDelegate::resetForTests();
  engine::RenderTarget::setCurrent(nullptr);
  engine::Director::resetForTests();
  engine::ActionManager::resetForTests();
  engine::ui::TouchDispatcher::resetForTests();
  engine::ArmatureDataManager::resetForTests();
  engine::SpriteFrameCache::resetForTests();
  engine::TextureCache::resetForTests();
  engine::FontCache::resetForTests();
  CMessageCenter::getInstance()->ResetForTests();
  // Registers the proxy on the hub again: it takes (and, never started, drops) what the
  // table sends.
  CNetProxy::ResetForTests();
  CHTTPRequest::getInstance()->ResetForTests();
}

// The client core for a table without a server: the data holders reset, and the web
// service and the login server on a loopback port nobody listens on.
void WireClient() {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string writable = std::string(DDZ_BUILD_DIR) + "/bench-client/";
  std::error_code ignored;
  std::filesystem::create_directories(writable, ignored);
  files->setWritablePath(writable);
  engine::KeyValueStore::resetForTests();
  CGlobal::ResetForTests();
  CProtectedStore::ResetForTests();
  CGameConfig::getInstance()->ResetForTests();
  CGlobal* global = CGlobal::getInstance();
  global->SetMainConfig("webservice_ip", "127.0.0.1");
  global->SetMainConfig("webservice_url", "127.0.0.1");
  global->SetMainConfig("webservice_port", "1");
  CGameConfigFlags::getInstance()->setLoginSvrAddrPort("127.0.0.1:1");
  CLandlordGame::ResetForTests();
  CAppStatus::ResetForTests();
  CGamePlayer::ResetForTests();
  ResetSoundSwitchesForTests();
  g_EffectState = false;
  g_EnableMusic = false;
}

void SeatPlayers() {
  CGamePlayer::getInstance()->m_dwUserID = kOwnUser;
  CLandlordGame* game = CLandlordGame::Game();
  const char* names[3] = {"Landlord", "Right", "Left"};
  for (uint16_t chair = 0; chair < 3; ++chair) {
    tagUserData user;
    user.dwUserID = kOwnUser + chair;
    user.wTableID = kTable;
    user.wChairID = chair;
    user.wFaceID = static_cast<uint16_t>(3 + chair * 4);
    user.cbUserStatus = US_PLAYING;
    user.cbGender = chair == 1 ? 1 : 0;
    user.dwGold = 5000;
    std::strncpy(user.szNickName, names[chair], sizeof(user.szNickName) - 1);
    game->UserComing(user);
  }
}

void SetHand(uint16_t chair, const std::vector<uint8_t>& cards) {
  CGameTable& t = Model();
  std::memset(t.m_bHandCardData[chair], 0, sizeof(t.m_bHandCardData[chair]));
  std::copy(cards.begin(), cards.end(), t.m_bHandCardData[chair]);
  t.m_vwPlayingCardsCount[chair] = static_cast<uint16_t>(cards.size());
}

// The plane reading of the own last play, sorted as the client sends it.
LzCards PlaneReading() {
  const CGameLogiclz& rules = CLandlordGame::Game()->GetGameLogiclz();
  const CLzPlayDecider decider(rules);
  const LzCards held = LzCards::of(kOwnLastPlay.data(), static_cast<int>(kOwnLastPlay.size()));
  for (LzCards reading : decider.Decide(held, held, LzCards{}, LzCards{}).readings) {
    if (decider.SpecificType(reading, held) != LCT_ThreeLine) continue;
    if (decider.CheckSpecificCard(reading, held, held, LzCards{}, LzCards{})) return reading;
  }
  return LzCards{};
}

// What the wildcard game-message handler does with the play (303) and the settlement (305)
// that end the hand, each followed by its notification.
void ArriveLastPlayAndSettlement() {
  CGameTable& t = Model();
  const LzCards reading = PlaneReading();
  const uint8_t n = static_cast<uint8_t>(kOwnLastPlay.size());
  SetHand(0, {});
  t.m_wCurrentUser = 1;
  t.m_wLastOutUser = 0;
  t.m_bTurnCardCount = n;
  std::memset(t.m_bTurnCardData, 0, sizeof(t.m_bTurnCardData));
  std::copy(kOwnLastPlay.begin(), kOwnLastPlay.end(), t.m_bTurnCardData);
  std::memset(t.m_bTurnReplaceCard, 0, sizeof(t.m_bTurnReplaceCard));
  std::copy(reading.cards.begin(), reading.cards.begin() + reading.count, t.m_bTurnReplaceCard);
  t.m_bTurnCardType = CGameLogic::Logic()->GetNomalCardType(t.m_bTurnReplaceCard, n);
  t.m_bTurnPlayType = CPlayRules(/*wildcardGame=*/true, t.m_bLzCard)
                          .PlayType(t.m_bTurnCardData, t.m_bTurnReplaceCard, n);
  Post(EN_NOTIFY_OUT_CARD);

  CLandlordGame* game = CLandlordGame::Game();
  game->m_bGameStatus = STATUS_FREE;
  CMD_LZ_S_GameEnd& end = t.m_LzGameEnd;
  end = CMD_LZ_S_GameEnd{};
  const int32_t unit = kMultiple * 10;
  const int32_t scores[3] = {2 * unit, -unit, -unit};
  int at = 0;
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const std::vector<uint8_t>& left = chair == 0 ? std::vector<uint8_t>{} : kLeftInHand[chair];
    end.lGameScore[chair] = scores[chair];
    end.bCardCount[chair] = static_cast<uint8_t>(left.size());
    std::copy(left.begin(), left.end(), end.bCardData + at);
    std::copy(left.begin(), left.end(), t.m_bHandCardData[chair]);
    at += static_cast<int>(left.size());
  }
  game->ChangeRound(end.lGameScore);
  Post(EN_NOTIFY_GAME_END);
}

// Drawn: visible up to the root, and no disabled widget on the way.
bool ShownInTree(const engine::Node* node) {
  for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
    if (const auto* w = dynamic_cast<const engine::ui::Widget*>(n)) return w->isShownInTree();
    if (!n->isVisible()) return false;
  }
  return node != nullptr;
}

// The armature under the panel `holder`, or null.
engine::Armature* ArmatureIn(LazaScene* table, const std::string& holder) {
  engine::ui::Widget* panel = table ? table->widget(holder) : nullptr;
  if (panel == nullptr) return nullptr;
  for (const auto& child : panel->getChildren()) {
    if (auto* armature = dynamic_cast<engine::Armature*>(child.get())) return armature;
  }
  return nullptr;
}

// The movement an armature shows and plays now, or "".
std::string RunningMovement(engine::Armature* armature) {
  if (armature == nullptr || !ShownInTree(armature) || !armature->getAnimation()->isPlaying()) {
    return "";
  }
  return armature->getAnimation()->getCurrentMovementID();
}

}  // namespace

bool WildcardHandEnd::Start(std::string& error) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The search path first: the reset already reads the client's configuration files.
  engine::FileUtils::getInstance()->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
  ResetEngine();
  WireClient();
  target_ = engine::RenderTarget::createOffscreen(800, 480);
  if (!target_) {
    error = "no offscreen renderer";
    return false;
  }
  engine::RenderTarget::setCurrent(target_.get());
  SeatPlayers();
  return true;
}

void WildcardHandEnd::Stop() {
  ResetEngine();
  target_.reset();
  CLandlordGame::ResetForTests();
  CGamePlayer::ResetForTests();
  CGameConfig::getInstance()->ResetForTests();
  CProtectedStore::ResetForTests();
  engine::KeyValueStore::resetForTests();
  CGlobal::ResetForTests();  // reloads its files while the search path still finds them
  engine::FileUtils::resetForTests();
}

void WildcardHandEnd::Replay() {
  engine::Director* director = engine::Director::getInstance();
  director->replaceScene(LazaScene::scene());
  director->step(0);  // the table enters (and clears the multiple of the model)

  // The hand as the return to a running hand restores it before the last play: play
  // running, the wildcard revealed, the own player to lead.
  CLandlordGame* game = CLandlordGame::Game();
  game->GetGameLogiclz().SetLaiZiCard(kWildcard & 0x0F);
  CGameTable& t = Model();
  for (uint16_t chair = 0; chair < 3; ++chair) SetHand(chair, kLeftInHand[chair]);
  const uint8_t bottom[3] = {0x06, 0x17, 0x05};
  std::copy(bottom, bottom + 3, t.m_bBottomCards);
  t.m_bLzCard = kWildcard;
  t.m_wMultiple = kMultiple;
  t.m_bShowCards = 0;
  t.m_bTurnCardCount = 0;
  t.m_wLastOutUser = 0;
  t.m_wBankerUser = 0;
  t.m_wCurrentUser = 0;
  game->m_bGameStatus = STATUS_PLAYING;
  Post(EN_NOTIFY_USER_RETURN);
  for (int i = 0; i < 6; ++i) Frame();  // a tenth of a second of the own turn
  ArriveLastPlayAndSettlement();
}

LazaScene* WildcardHandEnd::Table() const {
  auto scene = engine::Director::getInstance()->getRunningScene();
  auto* node = dynamic_cast<engine::SceneNode*>(scene.get());
  if (node == nullptr) return nullptr;
  for (const auto& child : node->getChildren()) {
    if (auto* table = dynamic_cast<LazaScene*>(child.get())) return table;
  }
  return nullptr;
}

bool WildcardHandEnd::Busy() const {
  LazaScene* table = Table();
  engine::ui::Widget* banner = table ? table->widget(kBanner) : nullptr;
  return !RunningMovement(ArmatureIn(table, "panel_anicardtype")).empty() &&
         !RunningMovement(ArmatureIn(table, "panel_anispring")).empty() && banner != nullptr &&
         banner->isShownInTree();
}

std::string WildcardHandEnd::Missing() const {
  LazaScene* table = Table();
  if (table == nullptr) return "no wildcard table runs";
  std::string missing;
  auto expect = [&missing](bool present, const std::string& what) {
    if (!present) missing += (missing.empty() ? "" : "; ") + what;
  };
  const std::string cardType = RunningMovement(ArmatureIn(table, "panel_anicardtype"));
  expect(cardType == "cardtype_plane", "the plane animation (running: \"" + cardType + "\")");
  const std::string result = RunningMovement(ArmatureIn(table, "panel_anispring"));
  expect(result == "ani_win", "the result animation of the win (running: \"" + result + "\")");
  // Seat 1 is right of the own seat (chair 1), seat 2 left (chair 2).
  for (int seat = 1; seat <= 2; ++seat) {
    UIPoker* view = table->playedView(seat);
    expect(view != nullptr && ShownInTree(view) &&
               view->getCardCount() == kLeftInHand[seat].size(),
           "the revealed hand of seat " + std::to_string(seat));
  }
  UIPoker* own = table->playedView(0);
  expect(own != nullptr && ShownInTree(own) && own->getCardCount() == kOwnLastPlay.size(),
         "the own last play");
  for (const char* name : {"toppanel", "lzCard", "imgnum_portion", kBanner, kPlaneBanner}) {
    engine::ui::Widget* w = table->widget(name);
    expect(w != nullptr && w->isShownInTree(), std::string("\"") + name + "\"");
  }
  auto* multiple = dynamic_cast<engine::ui::Text*>(table->widget("imgnum_portion"));
  expect(multiple != nullptr && multiple->getText() == std::to_string(kMultiple),
         "the hand's multiple in the top bar");
  return missing;
}

void WildcardHandEnd::Frame() { engine::Director::getInstance()->step(1.0f / 60.0f); }

bool WildcardHandEnd::SavePng(const std::string& path) const {
  return target_ && target_->saveScreenshot(path);
}

}  // namespace bench
