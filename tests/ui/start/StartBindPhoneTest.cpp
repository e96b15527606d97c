// The phone-binding dialog against a real ddz-server: a guest ties a number to its
// account with the code read through the server's test hook, the binding state changes,
// and the account then logs in with the number and the new password from the login
// dialog. The refusals: fields that cannot be sent (nothing goes out), a wrong code, an
// account that already has a phone, a number another account uses.
#include <rapidjson/document.h>

#include "StartSceneFixture.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CProtectedStore.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "dialogs/DialogTags.h"
#include "engine/core/Director.h"
#include "engine/gfx/FadeTransition.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/GameScene.h"
#include "lobby/BindPhoneAttach.h"
#include "lobby/CBindPhoneLayer.h"
#include "lobby/CLobbyScene.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"

namespace starttest {
namespace {

const std::string kPhone = "13712345678";
const std::string kOtherPhone = "13787654321";

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

class StartBindPhone : public StartSceneTest {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = StartSceneTest::Options();
    o.extraArgs = {"--code-interval-s", "1"};
    return o;
  }
  // A fresh client on `device` logged in as its guest, in the lobby.
  void EnterLobbyAsGuest(const std::string& device) {
    StartClient(device);
    LaunchStartScene();
    ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
    // A new guest is taken to the novice guide; it declines with the back key.
    RunUntil([] {
      return SettledOn<GameScene>() || CGameConfig::getInstance()->getGuideState() == 0;
    }, 10.0);
    if (SettledOn<GameScene>()) {
      driver_.pressBack();
      ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); }));
    }
    ASSERT_TRUE(RunUntil([] { return Dialog(dialog::kTagLoadingLayer) == nullptr; }));
    // Past the lobby's greetings: a toast asked for while one is up is dropped.
    RunUntil([] { return false; }, 2.0);
    DropToast();
  }
  // The lobby of a new account greets it with toasts of its own (the daily bonus, the
  // newcomer's gift) at times of their own; these tests look only at the dialog's texts.
  void AfterStep() override {
    static const char* const kDialogTexts[] = {
        "MYS_BindPhoneSuccess", "REL_PhoneNumberError", "REL_OverFrequency",
        "REL_SMSInterfaceError", "REL_SMSVerifyFailed",  "REL_SMSCodeExpired",
        "REL_AlreadyRegistered", "REL_BindPhoneFailure", "REL_PasswordCheck"};
    const std::string toast = ToastText();
    if (toast.empty()) return;
    for (const char* key : kDialogTexts)
      if (toast == Text(key)) return;
    DropToast();
  }
  CBindPhoneLayer* OpenDialog() {
    AppendBindPhoneLayer(nullptr);
    AppendBindPhoneLayer(nullptr);  // a second call finds the first
    driver_.step(0.3f);
    return dynamic_cast<CBindPhoneLayer*>(Dialog(dialog::kTagBindPhoneLayer));
  }
  // The binding state the server answers for the account with the session `digest`.
  std::string BindStatus(uint32_t userId, const std::string& digest) {
    const std::string body =
        AskServer("getbindstatus?userID=" + std::to_string(userId) + "&sessionID=" + digest);
    if (body.empty()) return "no answer";
    rapidjson::Document d;
    d.Parse(body.c_str());
    if (!d.IsObject() || !d.HasMember("ErrorCode") || d["ErrorCode"].GetInt() != 0)
      return "refused: " + body;
    return d["Data"].GetString();
  }
  void Fill(CBindPhoneLayer* dialog, const std::string& name, const std::string& text) {
    ASSERT_TRUE(driver_.tap(name, dialog)) << name;
    auto* field = engine::ui::TextField::focused();
    ASSERT_EQ(field, driver_.find(name, dialog).get()) << name << " took no focus";
    while (!field->getText().empty()) engine::ui::TextField::dispatchDeleteBackward();
    engine::ui::TextField::dispatchInsertText(text);
  }
  void FillAll(CBindPhoneLayer* dialog, const std::string& phone, const std::string& password,
               const std::string& code) {
    Fill(dialog, "txtfield_phone", phone);
    Fill(dialog, "txtfield_password", password);
    Fill(dialog, "txtfield_pincode", code);
  }
  // Asks for a code and waits for the countdown or a toast.
  void AskCode(CBindPhoneLayer* dialog) {
    ASSERT_TRUE(driver_.tap("btngetpin", dialog));
    ASSERT_TRUE(RunUntil([&] {
      AfterStep();
      return !ToastText().empty() || driver_.find("lab_time", dialog)->isShownInTree();
    }));
  }
  // Taps "btnbind" and returns the toast it brings up.
  std::string Bind(CBindPhoneLayer* dialog) {
    DropToast();
    EXPECT_TRUE(driver_.tap("btnbind", dialog));
    EXPECT_TRUE(RunUntil([this] {
      AfterStep();
      return !ToastText().empty();
    }));
    const std::string text = ToastText();
    DropToast();
    return text;
  }
  void Logout() {
    engine::Director::getInstance()->replaceScene(
        engine::FadeTransition::create(0.6f, CStartScene::scene()));
    CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOGOUT, nullptr, false, 0));
    ASSERT_TRUE(RunUntil([] { return SettledOn<CStartScene>(); }));
    ASSERT_TRUE(RunUntil([] { return Dialog(dialog::kTagLoadingLayer) == nullptr; }));
  }
};

TEST_F(StartBindPhone, GuestBindsANumberAndLogsInWithIt) {
  EnterLobbyAsGuest("guest");
  const uint32_t guestId = CGamePlayer::getInstance()->CurrentUserID();
  ASSERT_NE(guestId, 0u);
  const std::string guestSession = CHTTPRequest::getInstance()->GetSessionValue();
  EXPECT_EQ(BindStatus(guestId, guestSession), "|");

  CBindPhoneLayer* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // The code button stays visible, and is usable only with an 11-byte number.
  auto pin = driver_.find("btngetpin", dialog);
  EXPECT_TRUE(pin->isShownInTree());
  EXPECT_FALSE(pin->isTouchable());
  Fill(dialog, "txtfield_phone", kPhone.substr(0, 10));
  EXPECT_FALSE(pin->isTouchable());
  engine::ui::TextField::dispatchInsertText(kPhone.substr(10));
  EXPECT_TRUE(pin->isTouchable());
  EXPECT_TRUE(pin->isShownInTree());

  AskCode(dialog);
  EXPECT_EQ(ToastText(), "");
  driver_.step(1.0f);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(driver_.find("lab_time", dialog))->getText(),
            "89");
  const std::string code = LastCode(kPhone);
  ASSERT_EQ(code.size(), 6u);

  // Fields that cannot be sent are refused here; the code stays unused.
  struct Case {
    std::string phone, password, code;
    const char* key;
  };
  const Case refusedHere[] = {
      {"1371234567a", "secret1", code, "REL_PhoneNumberError"},
      {kPhone, "", code, "REL_PasswordCheck"},  // would bind the digest of nothing
      {kPhone, "abc", code, "REL_PasswordCheck"},
      {kPhone, "secret1", "", "REL_SMSVerifyFailed"},
  };
  for (const Case& c : refusedHere) {
    SCOPED_TRACE(c.key);
    FillAll(dialog, c.phone, c.password, c.code);
    EXPECT_EQ(Bind(dialog), Text(c.key));
  }
  EXPECT_EQ(LastCode(kPhone), code) << "a refused field sent the code";

  FillAll(dialog, kPhone, "secret1", code == "000000" ? "000001" : "000000");
  EXPECT_EQ(Bind(dialog), Text("REL_SMSVerifyFailed"));
  EXPECT_EQ(Dialog(dialog::kTagBindPhoneLayer), dialog) << "a refusal keeps the dialog open";
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyOtherAccount), "");
  EXPECT_EQ(BindStatus(guestId, guestSession), "|");

  FillAll(dialog, kPhone, "secret1", code);
  EXPECT_TRUE(Screenshot("bindphone_dialog.png"));
  EXPECT_EQ(Bind(dialog), Text("MYS_BindPhoneSuccess"));
  EXPECT_EQ(Dialog(dialog::kTagBindPhoneLayer), nullptr) << "a binding closes the dialog";

  const std::string digest = getMD5("secret1");
  EXPECT_EQ(BindStatus(guestId, digest), kPhone + "|0");
  EXPECT_EQ(CHTTPRequest::getInstance()->GetSessionValue(), digest);
  EXPECT_EQ(std::string(CGamePlayer::getInstance()->m_szPassword), digest);
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyOtherAccount), kPhone);
  EXPECT_EQ(CProtectedStore::getInstance()->LoadSecret(CGamePlayer::kKeyOtherPassword), digest);
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyLoginKind), CGamePlayer::kOtherMarker);
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyConfirm), CBindPhoneLayer::kBoundPhoneMarker);

  // The account has its phone now: a second number is refused.
  dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  RunUntil([] { return false; }, 1.5);  // past the interval between two code requests
  Fill(dialog, "txtfield_phone", kOtherPhone);
  FillAll(dialog, kOtherPhone, "secret2", "123456");
  EXPECT_EQ(Bind(dialog), Text("REL_BindPhoneFailure"));
  EXPECT_EQ(BindStatus(guestId, digest), kPhone + "|0");
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyOtherAccount), kPhone);
  ASSERT_TRUE(driver_.tap("btnback", dialog));
  EXPECT_EQ(Dialog(dialog::kTagBindPhoneLayer), nullptr);

  // The number and the new password log in from the login dialog.
  Logout();
  ASSERT_TRUE(driver_.tap("btnlogin"));
  engine::Node* login = Dialog(dialog::kTagLoginLayer);
  ASSERT_NE(login, nullptr);
  driver_.step(0.3f);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::TextField>(driver_.find("txtfield_account", login))
                ->getText(),
            kPhone)
      << "the login dialog offers the bound number";
  Type("txtfield_password", "secret1");
  ASSERT_TRUE(driver_.tap("btnlogin", login));
  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
  EXPECT_EQ(CGamePlayer::getInstance()->CurrentUserID(), guestId);
}

TEST_F(StartBindPhone, NumberOfAnotherAccountIsRefused) {
  EnterLobbyAsGuest("first");
  CBindPhoneLayer* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Fill(dialog, "txtfield_phone", kPhone);
  AskCode(dialog);
  FillAll(dialog, kPhone, "secret1", LastCode(kPhone));
  ASSERT_EQ(Bind(dialog), Text("MYS_BindPhoneSuccess"));

  EnterLobbyAsGuest("second");
  const uint32_t secondId = CGamePlayer::getInstance()->CurrentUserID();
  const std::string session = CHTTPRequest::getInstance()->GetSessionValue();
  dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Fill(dialog, "txtfield_phone", kPhone);
  AskCode(dialog);
  EXPECT_EQ(ToastText(), Text("REL_AlreadyRegistered")) << "no code for a used number";
  FillAll(dialog, kPhone, "secret2", "123456");
  EXPECT_EQ(Bind(dialog), Text("REL_AlreadyRegistered"));
  EXPECT_EQ(BindStatus(secondId, session), "|");
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyOtherAccount), "");
}

}  // namespace
}  // namespace starttest
