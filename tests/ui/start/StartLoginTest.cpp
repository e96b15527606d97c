// The start scene against a real ddz-server: the launch and the automatic device login to
// the lobby, a typed account refused and then accepted through the login dialog, the
// logout back to the start scene (no second automatic login, one logon per press), and
// an unfinished hand that takes the player straight back to its table.
#include <cstring>

#include "StartSceneFixture.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "database/CAppStatus.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/FadeTransition.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/GameScene.h"
#include "lobby/CLobbyScene.h"
#include "dialogs/DialogTags.h"
#include "web/data/CGameConfig.h"

namespace starttest {
namespace {

using StartLogin = StartSceneTest;

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

TEST_F(StartLogin, LaunchShowsTheStartSceneAndTheDeviceAccountReachesTheLobby) {
  StartClient("device");
  LaunchStartScene();
  CStartScene* start = RunningLayer<CStartScene>();
  ASSERT_NE(start, nullptr);
  // The widgets as the scene opens: version shown, panels hidden, the built-in voice.
  auto version = std::dynamic_pointer_cast<engine::ui::Text>(driver_.find("lab_curver"));
  ASSERT_TRUE(version);
  EXPECT_EQ(version->getText(), kVersionName);
  EXPECT_FALSE(driver_.find("panel_sure")->isShownInTree());
  EXPECT_FALSE(driver_.find("panel_sound")->isShownInTree());
  EXPECT_FALSE(driver_.find("btnlogin_0")->isShownInTree());
  EXPECT_FALSE(driver_.find("imghelp")->isShownInTree());
  EXPECT_TRUE(std::dynamic_pointer_cast<engine::ui::CheckBox>(driver_.find("chk0"))->isSelected());
  EXPECT_NE(Dialog(dialog::kTagLoadingLayer), nullptr) << "the version check shows the overlay";

  // Version answer, remote configuration, automatic login after 1 s, the novice check, then
  // the lobby with a fade.
  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
  CGamePlayer* player = CGamePlayer::getInstance();
  EXPECT_NE(player->CurrentUserID(), 0u);
  EXPECT_EQ(std::strncmp(player->m_szAccount, "Android_", 8), 0) << player->m_szAccount;
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), static_cast<uint32_t>(CAppStatus::kStagePlaza));
  EXPECT_EQ(static_cast<uint32_t>(loadIntByKey(CGamePlayer::kKeyUserID)), player->CurrentUserID());
  EXPECT_FALSE(CLandlordGame::Game()->m_vecGameServer.empty()) << "the room list arrived";
  EXPECT_FALSE(CGameConfig::getInstance()->isAutoLogin()) << "automatic login is once per run";
}

TEST_F(StartLogin, TypedAccountIsRefusedWithTheServersTextThenAcceptedIntoTheLobby) {
  // An account created the way the server allows: a guest registration of a device whose
  // password is the digest of its (short) MAC address.
  const std::string password = "0200a1b2c3d4";
  std::string account;
  uint32_t userId = 0;
  {
    TestHost& owner = StartClient("owner");
    owner.SetApiLevel(22);
    owner.SetText("getWlanMac", password);
    CGamePlayer::getInstance()->LogonToPlaza();
    ASSERT_TRUE(RunUntil([] { return CGamePlayer::getInstance()->CurrentUserID() != 0; }));
    account = CGamePlayer::getInstance()->m_szAccount;
    userId = CGamePlayer::getInstance()->CurrentUserID();
    ASSERT_EQ(account, "User_" + getMD5(password));
  }

  // Another device, on a return visit to the start scene: no automatic login.
  StartClient("visitor");
  CGameConfig::getInstance()->setAutoLogin(false);
  LaunchStartScene();
  ASSERT_TRUE(RunUntil([] { return Dialog(dialog::kTagLoadingLayer) == nullptr; }));
  driver_.step(1.0f);  // the logo has dropped into place
  EXPECT_TRUE(Screenshot("start_scene.png"));

  ASSERT_TRUE(driver_.tap("btnlogin"));
  engine::Node* login = Dialog(dialog::kTagLoginLayer);
  ASSERT_NE(login, nullptr);
  driver_.step(0.3f);

  // The texts are checked before anything is sent.
  struct Case {
    std::string account, password;
    const char* toastKey;
  };
  const Case refusedLocally[] = {
      {"", "secret", "LL_LoginNameError"},
      {account, "", "LL_LoginPWDError"},
      {account, "密码123", "LL_LoginPWDChkError"},
  };
  for (const Case& c : refusedLocally) {
    SCOPED_TRACE(c.toastKey);
    Type("txtfield_account", c.account);
    Type("txtfield_password", c.password);
    ASSERT_TRUE(driver_.tap("btnlogin", login));
    EXPECT_EQ(ToastText(), Text(c.toastKey));
    EXPECT_EQ(Dialog(dialog::kTagLoadingLayer), nullptr);
    driver_.step(3.5f);  // the toast fades
  }

  Type("txtfield_account", account);
  Type("txtfield_password", "wrong-pass");
  EXPECT_EQ(
      std::dynamic_pointer_cast<engine::ui::TextField>(driver_.find("txtfield_password", login))
          ->getDisplayedText(),
      "**********");
  EXPECT_TRUE(Screenshot("login_dialog.png"));
  ASSERT_TRUE(driver_.tap("btnlogin", login));
  EXPECT_NE(Dialog(dialog::kTagLoadingLayer), nullptr);
  ASSERT_TRUE(RunUntil([] { return !ToastText().empty(); })) << "no refusal shown";
  EXPECT_EQ(ToastText(), "密码错误，请重新输入");
  EXPECT_EQ(Dialog(dialog::kTagLoadingLayer), nullptr);
  EXPECT_NE(Dialog(dialog::kTagLoginLayer), nullptr) << "the dialog stays for another try";
  EXPECT_EQ(CGamePlayer::getInstance()->CurrentUserID(), 0u);
  driver_.step(3.5f);

  Type("txtfield_password", password);
  ASSERT_TRUE(driver_.tap("btnlogin", login));
  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
  EXPECT_EQ(CGamePlayer::getInstance()->CurrentUserID(), userId);
  EXPECT_EQ(std::string(CGamePlayer::getInstance()->m_szAccount), account);
}

TEST_F(StartLogin, LogoutReturnsToTheStartSceneWhereOnePressLogsInOnce) {
  StartClient("device");
  LaunchStartScene();
  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
  const uint32_t userId = CGamePlayer::getInstance()->CurrentUserID();

  // What the settings dialog does on "btn_logout".
  engine::Director::getInstance()->replaceScene(
      engine::FadeTransition::create(0.6f, CStartScene::scene()));
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOGOUT, nullptr, false, 0));
  ASSERT_TRUE(RunUntil([] { return SettledOn<CStartScene>(); }));
  ASSERT_TRUE(RunUntil([] { return Dialog(dialog::kTagLoadingLayer) == nullptr; }));
  RunUntil([] { return false; }, 2.5);  // longer than the automatic login's delay
  CStartScene* start = RunningLayer<CStartScene>();
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->IsLogonInProgress()) << "no second automatic login";
  EXPECT_EQ(Dialog(dialog::kTagLoadingLayer), nullptr);

  engine::LogCapture log;
  ASSERT_TRUE(driver_.tap("btnstart"));
  EXPECT_TRUE(start->IsLogonInProgress());
  EXPECT_NE(Dialog(dialog::kTagLoadingLayer), nullptr);
  // A second press lands on the overlay; called directly it still sends nothing more.
  driver_.tap("btnstart");
  start->DoLogin();
  int connects = 0;
  for (const std::string& line : log.lines()) {
    connects += line.find("start receve net msg call back") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(connects, 1) << "one logon per press";
  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
  EXPECT_EQ(CGamePlayer::getInstance()->CurrentUserID(), userId) << "the remembered account";
}

// The core's part of a player who enters a room and plays until the hand is dealt (the
// lobby and table scenes' part, which this test does not need).
class TableSeeker : public CNotifyMonitor {
 public:
  TableSeeker() {
    for (EN_NOTIFY_ID id :
         {EN_NOTIFY_LOGIN_ROOM_OK, EN_NOTIFY_USER_SIT, EN_NOTIFY_SEND_CARD, EN_NOTIFY_USERCOMEIN}) {
      CMessageCenter::getInstance()->AddListenner(id, this);
    }
  }
  void Notify(CNotification* n) override {
    CLandlordGame* game = CLandlordGame::Game();
    const uint32_t me = CGamePlayer::getInstance()->CurrentUserID();
    const auto* user = static_cast<const tagUserData*>(n->data);
    switch (n->id) {
      case EN_NOTIFY_LOGIN_ROOM_OK:
        if (n->size != 0) CGamePlayer::getInstance()->ConnectToRoom(true);
        break;
      case EN_NOTIFY_USERCOMEIN:
        if (user && user->dwUserID == me && !asked_ && game->CurRoom()) {
          asked_ = true;
          game->setSitDown();
        }
        break;
      case EN_NOTIFY_USER_SIT:
        if (user && user->dwUserID == me) game->IAmReady();
        break;
      case EN_NOTIFY_SEND_CARD:
        dealt_ = true;
        break;
      default:
        break;
    }
  }
  bool dealt_ = false;
  bool asked_ = false;
};

class StartRejoin : public StartSceneTest {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = StartSceneTest::Options();
    o.robotDelayMs = 700;  // a hand long enough to restart the client in it
    o.turnTimeoutS = 5;
    return o;
  }
};

TEST_F(StartRejoin, UnfinishedHandTakesThePlayerBackToItsTable) {
  uint16_t room = 0;
  {
    StartClient("player");
    TableSeeker seeker;
    CGamePlayer::getInstance()->LogonToPlaza();
    ASSERT_TRUE(RunUntil([] {
      return !CLandlordGame::Game()->m_vecGameServer.empty() &&
             CGamePlayer::getInstance()->CurrentUserID() != 0;
    }));
    CLandlordGame* game = CLandlordGame::Game();
    for (const tagGameServer& r : game->m_vecGameServer) {
      if (r.wKindID == CLandlordGame::kKindClassic &&
          r.wSortID <= CLandlordGame::kLastOrdinaryRoom) {
        room = r.wServerID;
        break;
      }
    }
    ASSERT_NE(room, 0);
    game->SelectKind(CLandlordGame::kKindClassic);
    game->m_wCurServerID = room;
    game->LoginRoom(room);
    ASSERT_TRUE(RunUntil([&] { return seeker.dealt_; })) << "no hand was dealt";
  }

  // The program starts again while the hand runs: the logon names the room, and the
  // start scene goes to the table instead of the lobby.
  StartClient("player");
  LaunchStartScene();
  ASSERT_TRUE(RunUntil([] { return SettledOn<GameScene>() || SettledOn<CLobbyScene>(); }))
      << ToastText();
  ASSERT_TRUE(SettledOn<GameScene>()) << "went to the lobby instead of the table";
  CLandlordGame* game = CLandlordGame::Game();
  EXPECT_EQ(game->m_wCurServerID, room);
  EXPECT_EQ(game->m_wCurKindID, CLandlordGame::kKindClassic);
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), static_cast<uint32_t>(CAppStatus::kStageRoom));
}

}  // namespace
}  // namespace starttest
