// The start scene's answers to what the server and the player may do, driven by the
// notifications the handlers post: refused logons and the silent switch to the device
// account (once, never in a loop), a room that cannot be joined, the rejoin of a room of
// the other kind, a white-listed device, the back key, and the voice-pack boxes. No server
// runs; the login server address is unusable, so nothing is sent.
#include <cstring>

#include "SceneRouter.h"
#include "StartSceneFixture.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "database/CGameConfigFlags.h"
#include "database/CLandlordGame.h"
#include "engine/core/Director.h"
#include "engine/ui/CheckBox.h"
#include "game/LazaScene.h"
#include "lobby/CLobbyScene.h"
#include "dialogs/DialogTags.h"
#include "protocol/LoginRecvMessages.h"
#include "web/data/CGameConfig.h"

namespace starttest {
namespace {

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

class StartGuards : public StartSceneTest {
 protected:
  bool WithServer() const override { return false; }

  // The start scene after its version check ran out, with no automatic login.
  CStartScene* Open() {
    StartClient("device");
    CGameConfigFlags::getInstance()->setLoginSvrAddrPort("no-address");
    CGameConfig::getInstance()->setAutoLogin(false);
    LaunchStartScene();
    driver_.step(CStartScene::kVersionWaitSeconds + 4.0f);  // its toast is gone too
    return RunningLayer<CStartScene>();
  }

  static void Refuse(int code, const char* gbkText) {
    auto* error = new net_recv::CGpLogonError();
    error->head.lErrorCode = code;
    std::strncpy(error->szText, gbkText, sizeof(error->szText) - 1);
    CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOGON_FAILED, error, true, 0));
  }

  void StartLogon(CStartScene* start) {
    ASSERT_TRUE(driver_.tap("btnstart"));
    ASSERT_TRUE(start->IsLogonInProgress());
    ASSERT_NE(Dialog(dialog::kTagLoadingLayer), nullptr);
  }
};

TEST_F(StartGuards, RefusedLogonsShowTheServersTextAndSwitchToTheDeviceAccountOnlyOnce) {
  struct Case {
    const char* name;
    std::vector<int> codes;  // refusals in a row
    int silent;              // how many of them pass without a message
  };
  const Case cases[] = {
      {"wrong password", {2}, 0},
      {"account missing, then the device account works", {7}, 1},
      {"name taken twice", {1062, 1062}, 1},
      {"missing, then taken", {7, 1062}, 1},
  };
  CStartScene* start = Open();
  ASSERT_NE(start, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLogon(start);
    int shown = 0;
    for (size_t i = 0; i < c.codes.size(); ++i) {
      Refuse(c.codes[i], "\xD5\xCB\xBA\xC5\xB4\xED\xCE\xF3");  // "账号错误" in GBK
      const bool silent = static_cast<int>(i) < c.silent;
      EXPECT_EQ(start->IsLogonInProgress(), silent) << "refusal " << i;
      if (!ToastText().empty()) ++shown;
    }
    EXPECT_EQ(shown, static_cast<int>(c.codes.size()) - c.silent);
    if (shown > 0) {
      EXPECT_EQ(ToastText(), "账号错误");
      EXPECT_EQ(Dialog(dialog::kTagLoadingLayer), nullptr);
    }
    // Back to idle for the next case: the retry timer is gone once the attempt ended.
    if (start->IsLogonInProgress()) Refuse(2, "x");
    driver_.step(CStartScene::kLoginRetrySeconds + 4.0f);
    EXPECT_FALSE(start->IsLogonInProgress());
    EXPECT_EQ(ToastText(), "") << "nothing retried the refused logon";
  }
}

TEST_F(StartGuards, RoomThatCannotBeJoinedEndsTheAttemptWithAMessage) {
  CStartScene* start = Open();
  ASSERT_NE(start, nullptr);
  const EN_NOTIFY_ID answers[] = {EN_NOTIFY_LOGIN_ROOM_FAILED, EN_NOTIFY_LOGIN_ROOM_OK};
  for (EN_NOTIFY_ID answer : answers) {
    SCOPED_TRACE(answer);
    StartLogon(start);
    // A refusal, or a room the server list does not know.
    CMessageCenter::SendNotify(CNotification::Create(answer, nullptr, false, 4321));
    EXPECT_EQ(ToastText(), Text("LoginRoom"));
    EXPECT_FALSE(start->IsLogonInProgress());
    EXPECT_EQ(Dialog(dialog::kTagLoadingLayer), nullptr);
    EXPECT_NE(RunningLayer<CStartScene>(), nullptr);
    driver_.step(4.0f);
  }
}

TEST_F(StartGuards, RejoinedWildcardRoomBecomesTheCurrentRoomWhileTheClassicKindWasCurrent) {
  CStartScene* start = Open();
  ASSERT_NE(start, nullptr);
  CLandlordGame* game = CLandlordGame::Game();
  for (uint16_t kind : {CLandlordGame::kKindClassic, CLandlordGame::kKindWildcard}) {
    tagGameKind listed{};
    listed.wKindID = kind;
    game->m_mapGameKind[kind] = listed;
  }
  tagGameServer classic{};
  classic.wKindID = CLandlordGame::kKindClassic;
  classic.wServerID = 101;
  tagGameServer wildcard{};
  wildcard.wKindID = CLandlordGame::kKindWildcard;
  wildcard.wServerID = 202;
  game->m_vecGameServer = {classic, wildcard};
  ASSERT_TRUE(game->SelectKind(CLandlordGame::kKindClassic));

  StartLogon(start);
  CMessageCenter::SendNotify(
      CNotification::Create(EN_NOTIFY_LOGIN_ROOM_OK, nullptr, false, wildcard.wServerID));
  driver_.step(SceneRouter::kFadeSeconds + 0.5f);
  EXPECT_TRUE(SettledOn<LazaScene>()) << ToastText();
  EXPECT_EQ(game->m_wCurKindID, CLandlordGame::kKindWildcard);
  ASSERT_NE(game->CurRoom(), nullptr) << "the table model has no current room";
  EXPECT_EQ(game->CurRoom()->wServerID, wildcard.wServerID);
}

TEST_F(StartGuards, WhiteListedDeviceGoesToTheLobbyWithoutTheNoviceCheck) {
  StartClient("device");
  CGameConfigFlags::getInstance()->setLoginSvrAddrPort("no-address");
  CGameConfig::getInstance()->setAutoLogin(false);
  CGlobal::getInstance()->SetMainConfig("device_whitelist_md5", getMD5(getGetDeviceID()));
  LaunchStartScene();
  driver_.step(CStartScene::kVersionWaitSeconds + 1.0f);
  CStartScene* start = RunningLayer<CStartScene>();
  ASSERT_NE(start, nullptr);
  StartLogon(start);
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOGON_FINISH, nullptr, false, 0));
  driver_.step(1.0f);
  EXPECT_TRUE(SettledOn<CLobbyScene>()) << "the device was left on the start scene";
}

TEST_F(StartGuards, BackKeyClosesTheLoginDialogFirstThenAsksBeforeEnding) {
  CStartScene* start = Open();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(driver_.tap("btnlogin"));
  ASSERT_NE(Dialog(dialog::kTagLoginLayer), nullptr);
  // The dialog covers the scene: a tap where the start button shows does nothing.
  ASSERT_TRUE(driver_.tap("btnstart"));
  EXPECT_FALSE(start->IsLogonInProgress());
  driver_.pressBack();
  EXPECT_EQ(Dialog(dialog::kTagLoginLayer), nullptr);
  EXPECT_FALSE(engine::Director::getInstance()->isEnding());
  driver_.pressBack();
  EXPECT_NE(start->GetExitQuestion(), nullptr);
  EXPECT_FALSE(engine::Director::getInstance()->isEnding());
}

TEST_F(StartGuards, VoicePackBoxesKeepOneChoiceAndAskBeforeDownloading) {
  CStartScene* start = Open();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(driver_.tap("btnsound"));
  ASSERT_TRUE(driver_.find("panel_sound")->isShownInTree());
  auto box = [this](int i) {
    return std::dynamic_pointer_cast<engine::ui::CheckBox>(driver_.find("chk" + std::to_string(i)));
  };
  ASSERT_TRUE(driver_.tap("chk0"));  // the checked box stays checked
  EXPECT_TRUE(box(0)->isSelected());
  EXPECT_FALSE(driver_.find("panel_sure")->isShownInTree());

  ASSERT_TRUE(driver_.tap("chk2"));
  EXPECT_FALSE(box(0)->isSelected());
  EXPECT_TRUE(box(2)->isSelected());
  EXPECT_TRUE(driver_.find("panel_sure")->isShownInTree()) << "pack 2 is not installed";
  ASSERT_TRUE(driver_.tap("btncan"));
  EXPECT_FALSE(driver_.find("panel_sure")->isShownInTree());
  EXPECT_TRUE(box(0)->isSelected());
  EXPECT_FALSE(box(2)->isSelected());
  ASSERT_TRUE(driver_.tap("btn_ok"));
  EXPECT_FALSE(driver_.find("panel_sound")->isShownInTree());
  EXPECT_FALSE(start->IsDownloadRunning());
}

}  // namespace
}  // namespace starttest
