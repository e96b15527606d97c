// The lobby's account side: the settings switches (stored, and obeyed by the installed
// audio engine at once), the buttons that open their dialogs, and the player
// information's profile change kept by ddz-server across a new logon.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "base/SoundSwitches.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "engine/core/Audio.h"
#include "engine/gfx/audio/MixerAudioEngine.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetLookup.h"
#include "dialogs/CNotificationLayer.h"
#include "dialogs/CUnavailableLayer.h"
#include "dialogs/DialogAttach.h"
#include "dialogs/DialogTags.h"
#include "lobby/CBindPhoneLayer.h"
#include "lobby/CMyInfoScene.h"
#include "lobby/CStartScene.h"
#include "lobby/SettingLayer.h"
#include "lobby/UserSoundConfig.h"

namespace {

using lobbytest::LobbyClientTest;
using lobbytest::LobbyTest;

class MusicJournal : public engine::AudioEngine {
 public:
  explicit MusicJournal(std::vector<std::string>* music) : music_(music) {}
  void playBackgroundMusic(const std::string& path, bool) override {
    music_->push_back(path);
    playing_ = true;
  }
  void stopBackgroundMusic(bool) override { playing_ = false; }
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  bool isBackgroundMusicPlaying() const override { return playing_; }
  unsigned playEffect(const std::string&) override { return 1; }
  void stopAllEffects() override {}

 private:
  std::vector<std::string>* music_;
  bool playing_ = false;
};

TEST_F(LobbyClientTest, SettingsSwitchesAreStoredAndObeyedAtOnce) {
  // The real program plays through SDL_mixer: the runtime installed it.
  EXPECT_NE(dynamic_cast<engine::MixerAudioEngine*>(engine::AudioEngine::getInstance()), nullptr);
  std::vector<std::string> music;
  auto previous = engine::AudioEngine::setInstance(std::make_unique<MusicJournal>(&music));

  CLobbyScene* lobby = RunLobby(CLobbyScene::kModeMain);
  ASSERT_NE(lobby, nullptr);
  driver_.step(1.5f);
  ASSERT_TRUE(driver_.tap("btnsetting"));
  driver_.step(0.3f);
  auto* settings = dynamic_cast<SettingLayer*>(lobby->getChildByTag(dialog::kTagSettingLayer).get());
  ASSERT_NE(settings, nullptr);
  Screenshot("settings.png");

  // Off, then on: the switch, the stored value and the music follow each tap.
  g_EnableMusic = true;
  auto music_box = engine::ui::findWidgetAs<engine::ui::CheckBox>(settings, "chk_music");
  ASSERT_TRUE(music_box);
  music_box->setSelected(true);
  music.clear();
  ASSERT_TRUE(driver_.tap("chk_music", settings));
  EXPECT_FALSE(g_EnableMusic);
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
  EXPECT_EQ(loadDataByKey(kKeyUserConfigMusic), "0");
  ASSERT_TRUE(driver_.tap("chk_music", settings));
  EXPECT_TRUE(g_EnableMusic);
  ASSERT_EQ(music.size(), 1u);  // the lobby's music again
  EXPECT_EQ(music[0], CGlobal::getInstance()->GetMusic("MUSICFILE_MUSICBG"));
  EXPECT_EQ(loadDataByKey(kKeyUserConfigMusic), "1");

  // The track follows the music state the scene recorded (a table after a bomb).
  g_MusicState = kMusicBomb;
  ASSERT_TRUE(driver_.tap("chk_music", settings));
  ASSERT_TRUE(driver_.tap("chk_music", settings));
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[1], CGlobal::getInstance()->GetMusic("MUSICFILE_BOMBEDBG"));

  g_EffectState = true;
  if (auto box = engine::ui::findWidgetAs<engine::ui::CheckBox>(settings, "chk_effect")) {
    box->setSelected(true);
  }
  ASSERT_TRUE(driver_.tap("chk_effect", settings));
  EXPECT_FALSE(g_EffectState);
  EXPECT_EQ(loadDataByKey(kKeyUserConfigEffect), "0");
  ASSERT_TRUE(driver_.tap("chk_voke", settings));
  EXPECT_FALSE(g_Vibrator);

  // A stored "0" keeps the effects off at the next start.
  ResetSoundSwitchesForTests();
  ResetUserSoundConfigForTests();
  LoadUserSoundConfig();
  EXPECT_FALSE(g_EffectState);
  EXPECT_TRUE(g_EnableMusic);

  // About opens its notice; the close button closes the dialog.
  ASSERT_TRUE(driver_.tap("btn_about", settings));
  driver_.step(0.3f);
  auto* about = dynamic_cast<CNotificationLayer*>(lobby->getChildByTag(dialog::kTagNotificationLayer).get());
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->getKind(), CNotificationLayer::kKindAbout);
  EXPECT_FALSE(about->getShownText().empty());
  Screenshot("notice_about.png");
  ASSERT_TRUE(driver_.tap("btn_ok", about));
  driver_.step(0.1f);
  EXPECT_EQ(lobby->getChildByTag(dialog::kTagNotificationLayer), nullptr);
  ASSERT_TRUE(driver_.tap("btn_close", settings));
  driver_.step(0.1f);
  EXPECT_EQ(lobby->getChildByTag(dialog::kTagSettingLayer), nullptr);

  engine::AudioEngine::setInstance(std::move(previous));
}

TEST_F(LobbyClientTest, LobbyButtonsOpenTheirDialogs) {
  struct Case {
    const char* button;
    int tag;
    bool unavailable;  // the shared notice of a screen this client does not have
  };
  const Case cases[] = {
      {"btn_head", CLobbyScene::kTagMyInfoScene, false},
      {"btn_shop", CLobbyScene::kTagShopScene, true},
      {"btn_addchips", dialog::kTagRechargeTipsLayer, true},
      {"btnsetting", dialog::kTagSettingLayer, false},
  };
  CLobbyScene* lobby = RunLobby(CLobbyScene::kModeMain);
  ASSERT_NE(lobby, nullptr);
  driver_.step(1.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(driver_.tap(c.button));
    driver_.step(0.3f);
    engine::Node* dialog = lobby->getChildByTag(c.tag).get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dynamic_cast<CUnavailableLayer*>(dialog) != nullptr, c.unavailable);
    if (c.unavailable) Screenshot("notice_unavailable.png");
    if (c.tag == CLobbyScene::kTagMyInfoScene) Screenshot("myinfo.png");
    ASSERT_TRUE(driver_.tap(c.tag == CLobbyScene::kTagMyInfoScene ? "btnback" : "btn_close", dialog));
    driver_.step(0.1f);
    EXPECT_EQ(lobby->getChildByTag(c.tag), nullptr);
  }
}

TEST_F(LobbyTest, ProfileChangeIsKeptAcrossANewLogon) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(1.5f);
  ASSERT_TRUE(driver_.tap("btn_head"));
  driver_.step(0.5f);
  auto* info = dynamic_cast<CMyInfoScene*>(lobby->getChildByTag(CLobbyScene::kTagMyInfoScene).get());
  ASSERT_NE(info, nullptr);
  // The panel shows the account and asks the server for the game record (none yet).
  auto label = [info](const char* name) {
    auto text = engine::ui::findWidgetAs<engine::ui::Text>(info->getRoot(), name);
    return text ? text->getText() : std::string("<none>");
  };
  EXPECT_EQ(label("labaccout"), std::to_string(CGamePlayer::getInstance()->m_dwUserID));
  EXPECT_TRUE(RunUntil([&] { return label("lab_allcount") == "0"; }));
  // A guest has no phone bound: the bind button stays and opens the binding under tag 21.
  driver_.step(0.5f);
  ASSERT_TRUE(driver_.tap("btn_bindphone", info));
  ASSERT_TRUE(info->getChildByTag(dialog::kTagBindPhoneLayer));
  EXPECT_NE(dynamic_cast<CBindPhoneLayer*>(info->getChildByTag(dialog::kTagBindPhoneLayer).get()),
            nullptr)
      << "the binding opened a stand-in instead of the binding dialog";
  info->removeChildByTag(dialog::kTagBindPhoneLayer, true);
  const uint16_t face = CGamePlayer::getInstance()->m_wFaceID;
  const int gender = CGamePlayer::getInstance()->m_cbGender == 2 ? 1 : 2;
  ASSERT_TRUE(driver_.tap("btnface", info));
  ASSERT_TRUE(driver_.tap(gender == 1 ? "Gender2" : "Gender3", info));
  // The gender resets the chosen face to the player's; choose the face after it.
  ASSERT_TRUE(driver_.tap("btnface", info));
  const uint16_t chosenFace = info->getChosenFace();
  EXPECT_NE(chosenFace, face);
  auto field = engine::ui::findWidgetAs<engine::ui::TextField>(info, "TextField_NickName");
  ASSERT_TRUE(field);

  // Refused before sending: too long; refused by the server: a sensitive word.
  field->setText("一二三四五六七");
  ASSERT_TRUE(driver_.tap("btnsave", info));
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("MYS_NickNameTooLong"));
  DropToast();

  field->setText("新昵称");
  ASSERT_TRUE(driver_.tap("btnsave", info));
  ASSERT_TRUE(RunUntil([] { return !ToastText().empty(); }));
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("MYS_PersonalOK"));
  DropToast();

  ASSERT_TRUE(LogOn());
  const CGamePlayer* player = CGamePlayer::getInstance();
  std::string nickname(player->m_szNickName, strnlen(player->m_szNickName, sizeof player->m_szNickName));
  GBKToUTF8(nickname);
  EXPECT_EQ(nickname, "新昵称");
  EXPECT_EQ(player->m_wFaceID, chosenFace);
  EXPECT_EQ(player->m_cbGender, gender);
}

// Each attach function puts its dialog on the parent under its tag and z-order, once.
TEST_F(LobbyClientTest, AttachFunctionsOpenTheirDialogsUnderTheirTags) {
  CLobbyScene* lobby = RunLobby(CLobbyScene::kModeMain);
  ASSERT_NE(lobby, nullptr);
  struct Case {
    const char* what;
    std::function<bool(engine::Node*)> append;
    int tag;
    int z;
  };
  const Case cases[] = {
      {"recharge", [](engine::Node* p) { return AppendRechargeLayer(p) != nullptr; },
       dialog::kTagRechargeTipsLayer, dialog::kZDialog},
      {"physical", [](engine::Node* p) { return AppendPhysicalLayer(p, "t") != nullptr; },
       dialog::kTagPhysicalLayer, dialog::kZExchangeDialog},
      {"exchange info",
       [](engine::Node* p) { return AppendExchangeMyInfoLayer(p, 1, "t") != nullptr; },
       dialog::kTagExchangeMyInfoLayer, dialog::kZExchangeDialog},
      {"share", [](engine::Node* p) { return AppendShareLayer(p) != nullptr; },
       dialog::kTagShareLayer, dialog::kZDialog},
      {"package", [](engine::Node* p) { return AppendPackageLayer(p) != nullptr; },
       dialog::kTagPackageLayer, dialog::kZDialog},
      {"settings", [](engine::Node* p) { return AppendSettingLayer(p, 0) != nullptr; },
       dialog::kTagSettingLayer, dialog::kZDialog},
      {"help notice",
       [](engine::Node* p) {
         return AppendNotificationLayer(p, CNotificationLayer::kKindHelp, "") != nullptr;
       },
       dialog::kTagNotificationLayer, dialog::kZDialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.append(lobby));
    auto shown = lobby->getChildByTag(c.tag);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getLocalZOrder(), c.z);
    EXPECT_FALSE(c.append(lobby));  // one at a time
    lobby->removeChildByTag(c.tag, true);
  }
  // Without a parent the exchange dialogs do nothing.
  EXPECT_EQ(AppendPhysicalLayer(nullptr, "t"), nullptr);
  EXPECT_EQ(AppendExchangeMyInfoLayer(nullptr, 0, ""), nullptr);
  // Kind 0 of the activity tips, and the tips while the lucky-card layer is up, do nothing;
  // the lucky-card layer does not open over a tip either.
  EXPECT_EQ(AppendActiveTipsLayer(lobby, 0), nullptr);
  ASSERT_NE(AppendLuckyLayer(lobby), nullptr);
  EXPECT_EQ(AppendActiveTipsLayer(lobby, 2), nullptr);
  lobby->removeChildByTag(dialog::kTagLuckyLayer, true);
  ASSERT_NE(AppendActiveTipsLayer(lobby, 2), nullptr);
  EXPECT_EQ(AppendLuckyLayer(lobby), nullptr);
  // The relief notice goes under tag 30, so a later notice still finds no tag 23.
  ASSERT_NE(AppendNotificationLayer(lobby, CNotificationLayer::kKindRelief, ""), nullptr);
  EXPECT_TRUE(lobby->getChildByTag(dialog::kTagNotificationLayerRelief));
  EXPECT_NE(AppendNotificationLayer(lobby, CNotificationLayer::kKindOffer, "prompt_buy_ace"),
            nullptr);
  EXPECT_EQ(AppendNotificationLayer(lobby, 99, ""), nullptr);  // no such kind
}

TEST_F(LobbyClientTest, SettingsCloseAsSoonAsTheFingerGoesDown) {
  CLobbyScene* lobby = RunLobby(CLobbyScene::kModeMain);
  ASSERT_NE(lobby, nullptr);
  auto settings = AppendSettingLayer(lobby, 0);
  ASSERT_NE(settings, nullptr);
  driver_.step(0.3f);
  auto close = engine::ui::findWidget(settings->getRoot(), "btn_close");
  ASSERT_TRUE(close);
  const engine::Vec2 at = engine::ui::UiTestDriver::centreOf(*close);
  driver_.touchDown(at);
  EXPECT_FALSE(settings->isVisible());  // gone from sight at once
  driver_.step(0.05f);
  EXPECT_EQ(lobby->getChildByTag(dialog::kTagSettingLayer), nullptr);
  driver_.touchUp(at);  // the rest of the touch finds nothing of it
  driver_.step(0.05f);
}

TEST_F(LobbyClientTest, LogoutFromTheSettingsReturnsToTheStartScene) {
  CLobbyScene* lobby = RunLobby(CLobbyScene::kModeMain);
  ASSERT_NE(lobby, nullptr);
  recorder_.Listen(EN_NOTIFY_LOGOUT);
  auto settings = AppendSettingLayer(lobby, 0);
  ASSERT_NE(settings, nullptr);
  driver_.step(0.3f);
  ASSERT_TRUE(driver_.tap("btn_logout", settings.get()));
  EXPECT_EQ(recorder_.Count(EN_NOTIFY_LOGOUT), 1);
  EXPECT_TRUE(RunUntil([] { return SettledOn<CStartScene>(); }, 5));

  // Opened by another scene (kind 1) the dialog offers no logout.
  auto other = SettingLayer::create(1);
  ASSERT_NE(other, nullptr);
  engine::SceneNode::getRunning()->addChild(other, dialog::kZDialog, dialog::kTagSettingLayer);
  driver_.step(0.3f);
  EXPECT_FALSE(engine::ui::findWidget(other->getRoot(), "btn_logout")->isShownInTree());
}

TEST_F(LobbyClientTest, GameRecordShowsWinsLossesAndTheTruncatedRate) {
  auto info = CMyInfoScene::create();
  ASSERT_NE(info, nullptr);
  struct Case {
    int played, won;
    const char* rate;
  };
  const Case cases[] = {{0, 0, "100\xEF\xBC\x85"}, {7, 3, "42\xEF\xBC\x85"}, {3, 3, "100\xEF\xBC\x85"}};
  for (const Case& c : cases) {
    info->UpdateUserWarRecord(c.played, c.won);
    auto label = [&](const char* name) {
      auto text = engine::ui::findWidgetAs<engine::ui::Text>(info->getRoot(), name);
      return text ? text->getText() : std::string("<none>");
    };
    EXPECT_EQ(label("lab_winrate"), c.rate);
    EXPECT_EQ(label("lab_allcount"), std::to_string(c.played));
    std::string record;
    ASSERT_TRUE(FormatIntegers(CGlobal::getInstance()->GetText("MYS_WarRecord"),
                                   {c.won, c.played - c.won}, record));
    EXPECT_EQ(label("lab_warrecord"), record);
  }
}

}  // namespace
