// The lobby against a real ddz-server after a device logon: the room lists by kind as the
// server listed them, the entry limits, entering a room (up to the gateway's answer and
// the table scene), quick start, the login bonus, the broadcast line, the back key with
// the exit box, and logging out to the start scene.
#include <set>
#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "database/CAppStatus.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/CSystemMsgManager.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/gfx/actions/ArmatureAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "lobby/CLobbyRoomList.h"
#include "lobby/CStartScene.h"
#include "dialogs/CNotificationLayer.h"
#include "dialogs/DialogHelpers.h"
#include "dialogs/DialogTags.h"
#include "web/data/CGameConfig.h"

namespace {

using lobbytest::LobbyTest;

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

// What the server sent into the model for one kind: ordinary rooms, first of each station.
std::vector<const tagGameServer*> ListedRooms(uint16_t kind) {
  std::vector<const tagGameServer*> rooms;
  std::set<uint16_t> stations;
  for (const tagGameServer& room : CLandlordGame::Game()->m_vecGameServer) {
    if (room.wKindID == kind && room.wSortID < 1000 && stations.insert(room.wStationID).second) {
      rooms.push_back(&room);
    }
  }
  return rooms;
}

// The shown room buttons of a page view, page by page.
std::vector<engine::ui::Widget*> ShownRoomButtons(engine::ui::PageView& pages) {
  std::vector<engine::ui::Widget*> shown;
  for (size_t p = 0; p < pages.getPageCount(); ++p) {
    for (int slot = 0; slot < 4; ++slot) {
      auto button = engine::ui::findWidget(pages.getPage(p), "btn_room" + std::to_string(slot));
      if (button && button->isVisible()) shown.push_back(button.get());
    }
  }
  return shown;
}

std::string LabelText(engine::ui::Widget* scope, const char* name) {
  auto label = engine::ui::findWidgetAs<engine::ui::Text>(scope, name);
  return label ? label->getText() : std::string("<none>");
}

engine::ui::Widget* RoomButton(CLobbyScene& lobby, const char* view, uint16_t serverId) {
  auto pages = std::dynamic_pointer_cast<engine::ui::PageView>(lobby.widget(view));
  if (!pages) return nullptr;
  for (engine::ui::Widget* button : ShownRoomButtons(*pages)) {
    if (button->getTag() == serverId) return button;
  }
  return nullptr;
}

TEST_F(LobbyTest, RoomListsByKindShowWhatTheServerListed) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(2.0f);  // the entries and the bottom bar have slid in
  // The player's plates show the model, and the server's announcement scrolls.
  CGamePlayer* player = CGamePlayer::getInstance();
  ASSERT_TRUE(RunUntil([&] { return LabelText(lobby->getRoot(), "lab_house") != ""; }));
  EXPECT_EQ(LabelText(lobby->getRoot(), "labusermoney"), std::to_string(player->m_lGold));
  EXPECT_NE(LabelText(lobby->getRoot(), "lab_usrname"), "");
  // Quick start carries the twinkling stars.
  auto icon = lobby->widget("img_icon");
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->getChildren().size(), 1u);
  auto* stars = dynamic_cast<engine::Armature*>(icon->getChildren().front().get());
  ASSERT_NE(stars, nullptr);
  EXPECT_TRUE(stars->getAnimation()->isPlaying());
  EXPECT_TRUE(Screenshot("lobby.png"));

  struct Kind {
    const char* entry;
    const char* view;
    const char* otherView;
    uint16_t kind;
  };
  const Kind kinds[] = {{"item2", "normal_rooms", "laza_rooms", CLobbyRoomList::kKindClassic},
                        {"item1", "laza_rooms", "normal_rooms", CLobbyRoomList::kKindWildcard}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.view);
    ASSERT_TRUE(driver_.tap(k.entry));
    driver_.step(0.3f);
    EXPECT_EQ(lobby->getMode(), k.kind == CLobbyRoomList::kKindClassic
                                    ? CLobbyScene::kModeClassic
                                    : CLobbyScene::kModeWildcard);
    EXPECT_TRUE(lobby->widget("panel_roomlist")->isShownInTree());
    EXPECT_FALSE(lobby->widget("panel_normal")->isShownInTree());
    EXPECT_FALSE(lobby->widget(k.otherView)->isShownInTree());
    auto pages = std::dynamic_pointer_cast<engine::ui::PageView>(lobby->widget(k.view));
    ASSERT_TRUE(pages && pages->isShownInTree());

    const std::vector<const tagGameServer*> listed = ListedRooms(k.kind);
    const std::vector<engine::ui::Widget*> shown = ShownRoomButtons(*pages);
    ASSERT_FALSE(listed.empty());
    ASSERT_EQ(shown.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
      EXPECT_EQ(shown[i]->getTag(), listed[i]->wServerID);
      // The names come from the configuration's room descriptions, the base score from
      // the room record.
      EXPECT_EQ(LabelText(shown[i], "lab_content"),
                CGameConfig::getInstance()->getRoomInfoByID(listed[i]->wServerID).description);
      EXPECT_NE(LabelText(shown[i], "lab_content"), "");
      EXPECT_EQ(LabelText(shown[i], "lab_basescore"), std::to_string(listed[i]->dwCellScore));
    }
    EXPECT_EQ(lobby->widget("pointlist")->isVisible(), listed.size() > 4);
    if (k.kind == CLobbyRoomList::kKindClassic) {
      // The server's classic rooms: 新手场 no minimum, 初级场 3 thousand, 高手场 2 ten-thousand.
      EXPECT_EQ(LabelText(shown[0], "lab_limit0"), "");
      EXPECT_EQ(LabelText(shown[0], "lab_limit1"), "5");
      EXPECT_EQ(LabelText(shown[1], "lab_limit0"), "3");
      EXPECT_EQ(LabelText(shown[2], "lab_limit0"), "2");
      EXPECT_TRUE(Screenshot("lobby_rooms.png"));
    }
    ASSERT_TRUE(driver_.tap("btn_roomlstback"));
    driver_.step(0.3f);
    EXPECT_EQ(lobby->getMode(), CLobbyScene::kModeMain);
    EXPECT_TRUE(lobby->widget("panel_normal")->isShownInTree());
  }
  // The server lists its matches: the match entry opens the match panel.
  ASSERT_TRUE(driver_.tap("item3"));
  driver_.step(0.3f);
  EXPECT_EQ(ToastText(), "");
  EXPECT_EQ(lobby->getMode(), CLobbyScene::kModeMatch);
  driver_.step(0.5f);
  EXPECT_TRUE(Screenshot("lobby_matches_from_server.png"));
}

TEST_F(LobbyTest, EntryLimitsRefuseARoomWithTheirTexts) {
  CLobbyScene* lobby = EnterSettledLobby(CLobbyScene::kModeClassic);
  ASSERT_NE(lobby, nullptr);
  driver_.step(0.5f);
  CGamePlayer* player = CGamePlayer::getInstance();
  ASSERT_LT(player->m_lGold, 20000);  // a new account: too few chips for 高手场

  engine::ui::Widget* high = RoomButton(*lobby, "normal_rooms", 103);
  ASSERT_NE(high, nullptr);
  driver_.tap(*high);
  // The purchase offer's notice.
  auto* offer =
      dynamic_cast<CNotificationLayer*>(lobby->getChildByTag(dialog::kTagNotificationLayer).get());
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->getKind(), CNotificationLayer::kKindOffer);
  EXPECT_EQ(offer->getShownText(), Text("prompt_buy_ace"));
  EXPECT_FALSE(lobby->getChildByTag(dialog::kTagLoadingLayer));
  EXPECT_TRUE(high->isTouchEnabled());
  RemoveNotificationLayer(lobby);

  // More chips than 新手场 allows.
  DropToast();
  player->m_lGold = 60000;
  engine::ui::Widget* beginners = RoomButton(*lobby, "normal_rooms", 101);
  ASSERT_NE(beginners, nullptr);
  driver_.tap(*beginners);
  std::string expected;
  ASSERT_TRUE(FormatIntegers(Text("LBS_EnterMaxLimit"), {50000}, expected));
  EXPECT_EQ(ToastText(), expected);
  EXPECT_TRUE(beginners->isTouchEnabled());

  // Nothing asked the gateway for a room.
  driver_.step(1.0f);
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), static_cast<uint32_t>(CAppStatus::kStagePlaza));
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 0);
  EXPECT_NE(RunningLayer<CLobbyScene>(), nullptr);
}

TEST_F(LobbyTest, EnteringAWildcardRoomRoutesTheClientToItsTable) {
  CLobbyScene* lobby = EnterSettledLobby(CLobbyScene::kModeWildcard);
  ASSERT_NE(lobby, nullptr);
  driver_.step(0.5f);
  engine::ui::Widget* room = RoomButton(*lobby, "laza_rooms", 201);
  ASSERT_NE(room, nullptr);
  driver_.tap(*room);
  EXPECT_TRUE(lobby->getChildByTag(dialog::kTagLoadingLayer));  // waiting for the gateway
  ASSERT_TRUE(RunUntil([this] { return RunningLayer<LazaScene>() != nullptr; }));

  CLandlordGame* game = CLandlordGame::Game();
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), static_cast<uint32_t>(CAppStatus::kStageRoom));
  EXPECT_EQ(game->m_wCurServerID, 201);
  ASSERT_NE(game->CurRoom(), nullptr);
  EXPECT_EQ(game->CurRoom()->wKindID, CLobbyRoomList::kKindWildcard);
  EXPECT_EQ(game->GetUserCount(), 0u);  // the room's list starts empty
}

TEST_F(LobbyTest, QuickStartPicksTheRoomTheChipsSuit) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(1.0f);
  // 11000 chips (with the login bonus): 初级场 (3000) fits them one and a half times over.
  ASSERT_EQ(CGamePlayer::getInstance()->m_lGold, 11000);
  ASSERT_TRUE(driver_.tap("btn_quickstart"));
  ASSERT_TRUE(RunUntil([this] { return RunningLayer<GameScene>() != nullptr; }));
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 102);
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), static_cast<uint32_t>(CAppStatus::kStageRoom));
}

TEST_F(LobbyTest, QuickStartAboveTheBeginnersCapTakesTheLastRoomThatFits) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(1.0f);
  // 新手场 caps at 50000; 初级场 and then 高手场 take the chips one and a half times over.
  CGamePlayer::getInstance()->m_lGold = 100'000'000;
  ASSERT_TRUE(driver_.tap("btn_quickstart"));
  ASSERT_TRUE(RunUntil([this] { return RunningLayer<GameScene>() != nullptr; }));
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, 103);
}

TEST_F(LobbyTest, TheDailyLoginBonusIsClaimedOnEntering) {
  recorder_.Listen(EN_NOTIFY_LOGIN_BONUS_READY);
  CLobbyScene* lobby = EnterLobby();
  ASSERT_NE(lobby, nullptr);
  const int32_t before = CGamePlayer::getInstance()->m_lGold;
  ASSERT_TRUE(RunUntil([this] { return recorder_.LastSize(EN_NOTIFY_LOGIN_BONUS_READY) == 2; }));
  const int32_t after = CGamePlayer::getInstance()->m_lGold;
  EXPECT_EQ(after - before, 1000);  // the server's login bonus
  std::string expected;
  ASSERT_TRUE(FormatIntegers(Text("LBS_LoginBonus"), {1000}, expected));
  EXPECT_EQ(ToastText(), expected);
  EXPECT_EQ(LabelText(lobby->getRoot(), "labusermoney"), std::to_string(after));

  // A second lobby the same day finds no bonus left and claims nothing.
  DropToast();
  RunLobby(CLobbyScene::kModeMain);
  const int readies = recorder_.Count(EN_NOTIFY_LOGIN_BONUS_READY);
  ASSERT_TRUE(RunUntil([&] { return recorder_.Count(EN_NOTIFY_LOGIN_BONUS_READY) > readies; }));
  driver_.step(1.0f);
  EXPECT_EQ(CGamePlayer::getInstance()->m_lGold, after);
  EXPECT_NE(recorder_.LastSize(EN_NOTIFY_LOGIN_BONUS_READY), 2u);
}

TEST_F(LobbyTest, BackKeyClosesTheHornSenderThenTogglesTheExitBox) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(1.0f);
  auto sender = lobby->widget("Panel_send");
  auto box = lobby->widget("panel_exit");
  ASSERT_TRUE(sender && box);

  ASSERT_TRUE(driver_.tap("btn_chat"));
  EXPECT_TRUE(sender->isShownInTree());
  std::string count;
  ASSERT_TRUE(FormatIntegers(Text("LBS_HornNum"), {0}, count));
  EXPECT_EQ(LabelText(lobby->getRoot(), "Label_HornNum"), count);
  // Without a horn nothing is sent and the player is told so.
  ASSERT_TRUE(driver_.tap("chatInput"));
  engine::ui::TextField::dispatchInsertText("大家好");
  ASSERT_TRUE(driver_.tap("btn_send"));
  EXPECT_EQ(ToastText(), Text("GAS_UserChat"));
  DropToast();

  driver_.pressBack();
  EXPECT_FALSE(sender->isShownInTree());
  EXPECT_FALSE(box->isShownInTree());
  driver_.pressBack();
  EXPECT_TRUE(box->isShownInTree());
  driver_.pressBack();
  EXPECT_FALSE(box->isShownInTree());

  // A list is left first; an overlay goes before anything else.
  ASSERT_TRUE(driver_.tap("item2"));
  ASSERT_EQ(lobby->getMode(), CLobbyScene::kModeClassic);
  AppendLoadingLayer(lobby, 1);
  driver_.pressBack();
  EXPECT_FALSE(lobby->getChildByTag(dialog::kTagLoadingLayer));
  EXPECT_EQ(lobby->getMode(), CLobbyScene::kModeClassic);
  driver_.pressBack();
  EXPECT_EQ(lobby->getMode(), CLobbyScene::kModeMain);
  EXPECT_FALSE(box->isShownInTree());
  // The relief notice blocks the key.
  auto relief = engine::Node::create();
  lobby->addChild(relief, 0, dialog::kTagNotificationLayerRelief);
  driver_.pressBack();
  EXPECT_FALSE(box->isShownInTree());
}

TEST_F(LobbyTest, LoggingOutFromTheExitBoxReturnsToTheStartScene) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(1.0f);
  driver_.pressBack();
  ASSERT_TRUE(lobby->widget("panel_exit")->isShownInTree());
  ASSERT_TRUE(driver_.tap("btnok"));
  EXPECT_FALSE(lobby->isKeypadEnabled());
  driver_.step(1.0f);
  EXPECT_NE(RunningLayer<CStartScene>(), nullptr);
  EXPECT_EQ(RunningLayer<CLobbyScene>(), nullptr);
}

TEST_F(LobbyTest, TheBroadcastLineScrollsTheAnnouncementAndMovesOn) {
  CLobbyScene* lobby = EnterLobby();
  ASSERT_NE(lobby, nullptr);
  auto label = engine::ui::findWidgetAs<engine::ui::Text>(lobby->getRoot(), "lab_house");
  ASSERT_TRUE(label);
  ASSERT_TRUE(RunUntil([&] { return !label->getText().empty(); }));
  EXPECT_NE(label->getText().find("欢迎来到斗地主"), std::string::npos);  // converted from GBK
  CSystemMsgManager* queue = CSystemMsgManager::getInstance();
  EXPECT_TRUE(queue->m_bBusy);
  const float start = label->getPositionX();
  driver_.step(2.0f);
  EXPECT_LT(label->getPositionX(), start);
  // Once the text has passed, the queue takes its next message (there is none).
  driver_.step(40.0f);
  EXPECT_FALSE(queue->m_bBusy);
  EXPECT_EQ(queue->GetMsgQueueSize(), 0u);
  EXPECT_EQ(label->getText(), "");
}

}  // namespace
