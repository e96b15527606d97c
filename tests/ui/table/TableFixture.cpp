/*
 * Takes a test from logon to a dealt hand, with the fixture standing in for the lobby. Notify
 * reacts to the client's messages by choosing a room, raising a flag or counting. AfterStep turns
 * that flag into a scene change between steps, and EnterClassicTable waits on the same flags and
 * counters. Once sceneRun_ is set, the connect and logon messages are left to the table.
 */
#include "TableFixture.h"

#include "base/CMessageCenter.h"
#include "base/SoundSwitches.h"
#include "database/CAppStatus.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/ui/UiInput.h"
#include "game/GameScene.h"
#include "lobby/ClientRuntime.h"

namespace table_test {
namespace {

const EN_NOTIFY_ID kWatched[] = {EN_NOTIFY_CONNECT_ROOM, EN_NOTIFY_LOGIN_ROOM_OK,
                                 EN_NOTIFY_GAME_END, EN_NOTIFY_SEND_CARD, EN_NOTIFY_USER_RETURN};

}  // namespace

e2e::ServerOptions TableTest::Options() const {
  e2e::ServerOptions o;
  o.robots = 2;
  o.robotDelayMs = 100;
  o.turnTimeoutS = 25;  // long enough for the test to act as the player
  o.seed = 11;
  return o;
}

uint16_t TableTest::RoomKind() const { return CLandlordGame::kKindClassic; }

std::shared_ptr<engine::SceneNode> TableTest::NewTableScene() const { return GameScene::scene(); }

void TableTest::SetUp() {
  SceneTestBase::SetUp();
  // A fatal failure in the base SetUp returns only from that function, so it has to be checked
  // here as well.
  if (HasFatalFailure()) return;
  WireClient("", folder(), "", 1, 1);
  g_EffectState = false;
  g_EnableMusic = false;
  engine::ui::UiInput::install();
  CreateOffscreenTarget(800, 480);
  if (HasFatalFailure()) return;
  for (EN_NOTIFY_ID id : kWatched) CMessageCenter::getInstance()->AddListenner(id, this);
}

void TableTest::TearDown() {
  // Listeners go before the client is released, so nothing posted during the release reaches this
  // fixture.
  for (EN_NOTIFY_ID id : kWatched) CMessageCenter::getInstance()->RemoveListenner(id, this);
  ReleaseClient();
  ResetSoundSwitchesForTests();
  StopServer(false);
}

void TableTest::StartGuideTable() {
  CGameConfigFlags::getInstance()->setGuideMode(true);
  engine::Director::getInstance()->runWithScene(NewTableScene());
  // A zero-length step lets the director act on the new scene without game time passing.
  engine::Director::getInstance()->step(0);
  sceneRun_ = true;
}

bool TableTest::EnterClassicTable() {
  if (!StartServer(Options())) return false;
  e2e::PointClientAt(server_.LoginPort(), server_.WebPort());
  StartClientRuntime();
  // A plain scene stands for the lobby until the room logon is done.
  engine::Director::getInstance()->runWithScene(engine::SceneNode::create());
  CGamePlayer::getInstance()->LogonToPlaza();
  // sceneRun_ turns true before the director has swapped scenes, hence the extra check on Table().
  // Each wait has its own limit of 60, and a failed first wait skips the second.
  return RunUntil([&] { return sceneRun_ && Table() != nullptr; }, 60) &&
         RunUntil([&] { return deals_ > 0; }, 60);
}

// The lobby's part: enter the first classic room; open the table when the room says yes.
void TableTest::Notify(CNotification* n) {
  CLandlordGame* game = CLandlordGame::Game();
  switch (n->id) {
    case EN_NOTIFY_CONNECT_ROOM:
      if (sceneRun_) return;  // the table handles it from now on
      for (const tagGameServer& room : game->m_vecGameServer) {
        // Sort IDs up to 999 qualify: 999 is entered, 1000 is passed over.
        if (room.wKindID != RoomKind() || room.wSortID > 999) continue;
        game->SelectKind(room.wKindID);
        game->m_wCurServerID = room.wServerID;
        game->LoginRoom(room.wServerID);
        return;
      }
      ADD_FAILURE() << "the login server lists no room of kind " << RoomKind();
      return;
    case EN_NOTIFY_LOGIN_ROOM_OK:
      if (sceneRun_ || n->size == 0) return;
      CAppStatus::App()->SetLoginStage(CAppStatus::kStageRoom);
      game->m_bSitState = CLandlordGame::kSitNone;
      game->InitUsersInRoom();
      // Only a request: the scene is replaced in AfterStep, not while this message is still being
      // delivered.
      sceneWanted_ = true;
      return;
    case EN_NOTIFY_GAME_END:
      ++gameEnds_;
      return;
    case EN_NOTIFY_SEND_CARD:
      // Counts across hands, so a test waits for the second deal with deals_ > 1.
      ++deals_;
      return;
    case EN_NOTIFY_USER_RETURN:
      ++returns_;
      return;
    default:
      return;
  }
}

void TableTest::AfterStep() {
  if (sceneWanted_ && !sceneRun_) {
    // Both flags change before the scene is built, so messages raised meanwhile already count as
    // the table's.
    sceneWanted_ = false;
    sceneRun_ = true;
    engine::Director::getInstance()->replaceScene(NewTableScene());
  }
}

GameScene* TableTest::Table() const {
  auto scene = engine::Director::getInstance()->getRunningScene();
  auto* node = dynamic_cast<engine::SceneNode*>(scene.get());
  if (node == nullptr) return nullptr;
  // Only direct children of the running scene are searched; classes derived from GameScene match
  // too.
  for (const auto& child : node->getChildren()) {
    if (auto* table = dynamic_cast<GameScene*>(child.get())) return table;
  }
  return nullptr;
}

// A missing table or an unknown widget name also gives false.
bool TableTest::Shown(const std::string& name) const {
  GameScene* table = Table();
  engine::ui::Widget* w = table ? table->widget(name) : nullptr;
  return w != nullptr && w->isShownInTree();
}

bool TableTest::OwnTurnToPlay() const {
  return Shown("btn_play") && CLandlordGame::Game()->m_bGameStatus == STATUS_PLAYING;
}

void TableTest::Screenshot(const std::string& name) const {
  EXPECT_TRUE(SceneTestBase::Screenshot(name)) << name;
}

}  // namespace table_test
