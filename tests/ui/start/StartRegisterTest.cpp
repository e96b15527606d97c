// The phone dialog of the start scene against a real ddz-server: a phone account
// registered with the code read through the server's test hook, logged in through the
// login dialog and logged out; its password reset through the phone; the refusals (a
// wrong code, a number asked for too often or already used, an expired code, a short
// password) with their texts.

#include "StartSceneFixture.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "dialogs/DialogTags.h"
#include "engine/core/Director.h"
#include "engine/gfx/FadeTransition.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "lobby/CLobbyScene.h"
#include "lobby/CRegisterLayer.h"
#include "web/data/CGameConfig.h"

namespace starttest {
namespace {

const std::string kPhone = "13912345678";

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

// Every step addresses the dialog's widgets through the panel of the current mode, since both
// panels use the same names for their fields and buttons. Waits end on a toast, so a test drops
// each toast before the next step that waits for one.
class StartRegister : public StartSceneTest {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = StartSceneTest::Options();
    // Two seconds between codes is long enough for an immediate second request to be refused and
    // short enough for the reset to wait it out.
    o.extraArgs = {"--code-interval-s", "2", "--code-lifetime-s", std::to_string(Lifetime())};
    return o;
  }
  // Read by Options() when SetUp starts the server, so a derived fixture changes the code lifetime
  // by overriding this alone. The 300 s here outlast the registration test.
  virtual int Lifetime() const { return 300; }
  // The start scene without the automatic login, settled.
  void OpenStartScene() {
    StartClient("visitor");
    // Has to follow StartClient, which resets the managers, and come before the launch, or the
    // scene would log the device in by itself.
    CGameConfig::getInstance()->setAutoLogin(false);
    LaunchStartScene();
    ASSERT_TRUE(RunUntil([] { return Dialog(dialog::kTagLoadingLayer) == nullptr; }));
    driver_.step(1.0f);
  }
  // Returns null when no register dialog opened, so callers assert on the result. The tap is
  // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
  CRegisterLayer* OpenDialog(const char* button) {
    EXPECT_TRUE(driver_.tap(button));
    driver_.step(0.3f);
    return dynamic_cast<CRegisterLayer*>(Dialog(dialog::kTagRegisterLayer));
  }
  // Asks for a code and waits for the answer: the countdown or a toast.
  void AskCode(CRegisterLayer* dialog, bool expectToast = false) {
    // With expectToast the countdown is left out of the wait: it may still run from an earlier
    // request and would end the wait before the refusal arrives.
    auto scope = Panel(dialog);
    ASSERT_TRUE(driver_.tap("btngetpin", scope.get()));
    ASSERT_TRUE(RunUntil([&] {
      return !ToastText().empty() ||
             (!expectToast && driver_.find("lab_time", scope.get())->isShownInTree());
    }));
  }
  std::shared_ptr<engine::ui::Widget> Panel(CRegisterLayer* dialog) {
    return driver_.find(dialog->getMode() == CRegisterLayer::kModeRecover ? "Panel_RegainPwd"
                                                                          : "Panel_Register",
                        dialog);
  }
  // Types into the field `name` of the dialog's shown panel.
  void Fill(CRegisterLayer* dialog, const std::string& name, const std::string& text) {
    const char* panel = dialog->getMode() == CRegisterLayer::kModeRecover ? "Panel_RegainPwd"
                                                                          : "Panel_Register";
    auto scope = driver_.find(panel, dialog);
    ASSERT_TRUE(scope && driver_.tap(name, scope.get())) << name;
    auto* field = engine::ui::TextField::focused();
    // Deletions and text go to whichever field has the focus, so this check keeps them from
    // landing in another one.
    ASSERT_EQ(field, driver_.find(name, scope.get()).get()) << name << " took no focus";
    while (!field->getText().empty()) engine::ui::TextField::dispatchDeleteBackward();
    engine::ui::TextField::dispatchInsertText(text);
  }
  // Returns at the first toast, whether success or refusal. An old toast still showing would end
  // the wait at once and be taken for the answer.
  void Submit(CRegisterLayer* dialog) {
    ASSERT_TRUE(driver_.tap("btnopera", Panel(dialog).get()));
    ASSERT_TRUE(RunUntil([] { return !ToastText().empty(); }));
  }
  void Logout() {
    engine::Director::getInstance()->replaceScene(
        engine::FadeTransition::create(0.6f, CStartScene::scene()));
    CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOGOUT, nullptr, false, 0));
    ASSERT_TRUE(RunUntil([] { return SettledOn<CStartScene>(); }));
    // The overlay has to be gone before the next tap, which would otherwise land on it instead of
    // the scene's button.
    ASSERT_TRUE(RunUntil([] { return Dialog(dialog::kTagLoadingLayer) == nullptr; }));
  }
  // Types only the password. The account must already stand in the field, so a registration has to
  // come first.
  void LoginWith(const std::string& password) {
    ASSERT_TRUE(driver_.tap("btnlogin"));
    engine::Node* login = Dialog(dialog::kTagLoginLayer);
    ASSERT_NE(login, nullptr);
    driver_.step(0.3f);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::TextField>(driver_.find("txtfield_account", login))
                  ->getText(),
              kPhone)
        << "the login dialog offers the phone account";
    Type("txtfield_password", password);
    // The scene's own button has the same name, so the search is limited to the dialog.
    ASSERT_TRUE(driver_.tap("btnlogin", login));
    ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
    EXPECT_EQ(std::string(CGamePlayer::getInstance()->m_szAccount), kPhone);
  }
};

TEST_F(StartRegister, PhoneAccountIsRegisteredLoggedInAndItsPasswordReset) {
  OpenStartScene();
  CRegisterLayer* dialog = OpenDialog("btnreg");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getMode(), CRegisterLayer::kModeRegister);
  EXPECT_TRUE(driver_.find("Panel_Register", dialog)->isShownInTree());
  EXPECT_FALSE(driver_.find("Panel_RegainPwd", dialog)->isShownInTree());

  // The code button shows only for an 11-byte number, at once (the field takes no more).
  auto pin = driver_.find("btngetpin", dialog);
  Fill(dialog, "txtfield_phone", "1391234567");
  EXPECT_FALSE(pin->isShownInTree());
  // Ten digits are in the field: the 8 makes eleven and the 9 is dropped, which leaves the number
  // ending in 678.
  engine::ui::TextField::dispatchInsertText("89");
  EXPECT_EQ(engine::ui::TextField::focused()->getText(), "13912345678");
  EXPECT_TRUE(pin->isShownInTree());
  engine::ui::TextField::dispatchDeleteBackward();
  EXPECT_FALSE(pin->isShownInTree());
  Fill(dialog, "txtfield_phone", kPhone);
  EXPECT_TRUE(pin->isShownInTree());
  EXPECT_TRUE(pin->isTouchable());

  AskCode(dialog);
  // The wait also ends on a toast, so an empty text here shows that it was the countdown that
  // ended it.
  EXPECT_EQ(ToastText(), "");
  auto time = std::dynamic_pointer_cast<engine::ui::Text>(driver_.find("lab_time", dialog));
  driver_.step(1.0f);
  EXPECT_EQ(time->getText(), "89");
  EXPECT_FALSE(driver_.find("img_tips", dialog)->isShownInTree());
  const std::string code = LastCode(kPhone);
  // LastCode gives an empty string when the server has no code for the number, which stops the
  // test here.
  ASSERT_EQ(code.size(), 6u);

  // Asked again at once: too often (the countdown goes on).
  AskCode(dialog, true);
  EXPECT_EQ(ToastText(), Text("REL_OverFrequency"));
  DropToast();

  struct Refusal {
    std::string code, password;
    const char* key;
  };
  // Each row has one fault. The first two pair the real code with a bad password; the third pairs
  // a good password with a wrong code, "000000" unless that happens to be the real one, then
  // "000001".
  const Refusal refusals[] = {
      {code, "abc", "REL_PasswordCheck"},
      {code, "密码1234", "REL_PasswordCheck"},  // the login dialog takes 7-bit ASCII only
      {code == "000000" ? "000001" : "000000", "secret1", "REL_SMSVerifyFailed"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.key);
    Fill(dialog, "txtfield_pincode", r.code);
    Fill(dialog, "txtfield_password", r.password);
    Submit(dialog);
    EXPECT_EQ(ToastText(), Text(r.key));
    DropToast();
  }
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyOtherAccount), "");

  // The same code still works after the three refusals, so a failed attempt does not use it up.
  Fill(dialog, "txtfield_pincode", code);
  Fill(dialog, "txtfield_password", "secret1");
  EXPECT_TRUE(Screenshot("register_dialog.png"));
  Submit(dialog);
  EXPECT_EQ(ToastText(), Text("REL_PhoneRegistSuccess"));
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyOtherAccount), kPhone);
  DropToast();
  // The number is used now.
  AskCode(dialog, true);
  EXPECT_EQ(ToastText(), Text("REL_AlreadyRegistered"));
  DropToast();
  ASSERT_TRUE(driver_.tap("btnback", dialog));
  EXPECT_EQ(Dialog(dialog::kTagRegisterLayer), nullptr);

  LoginWith("secret1");
  Logout();

  // The reset, in mode 1.
  dialog = OpenDialog("btncallback");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(driver_.find("Panel_Register", dialog)->isShownInTree());
  ASSERT_TRUE(driver_.find("Panel_RegainPwd", dialog)->isShownInTree());
  Fill(dialog, "txtfield_phone", kPhone);
  // The predicate is never true, so this runs for the full 2.5 s, past the 2 s set in Options();
  // its result is ignored on purpose.
  RunUntil([] { return false; }, 2.5);  // past the interval between two code requests
  AskCode(dialog);
  EXPECT_EQ(ToastText(), "");
  // Read afresh, because the earlier code was spent on the registration.
  Fill(dialog, "txtfield_pincode", LastCode(kPhone));
  Fill(dialog, "txtfield_password", "newsecret");
  EXPECT_TRUE(Screenshot("regainpwd_dialog.png"));
  Submit(dialog);
  EXPECT_EQ(ToastText(), Text("REL_PwdModifySuccess"));
  DropToast();
  ASSERT_TRUE(driver_.tap("btnback", dialog));
  // Logging in with the new password shows that the reset reached the server, beyond the success
  // text.
  LoginWith("newsecret");
}

class StartRegisterShortCodes : public StartRegister {
 protected:
  // Shorter than the 2.5 s the test waits before it submits, so the code has expired by then.
  int Lifetime() const override { return 1; }
};

TEST_F(StartRegisterShortCodes, AnExpiredCodeRegistersNothing) {
  OpenStartScene();
  CRegisterLayer* dialog = OpenDialog("btnreg");
  ASSERT_NE(dialog, nullptr);
  Fill(dialog, "txtfield_phone", kPhone);
  AskCode(dialog);
  ASSERT_EQ(ToastText(), "");
  // The fields are filled before the wait, so the code's age is the only thing wrong at the
  // submit.
  Fill(dialog, "txtfield_pincode", LastCode(kPhone));
  Fill(dialog, "txtfield_password", "secret1");
  RunUntil([] { return false; }, 2.5);
  Submit(dialog);
  EXPECT_EQ(ToastText(), Text("REL_SMSCodeExpired"));
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyOtherAccount), "");
  EXPECT_NE(Dialog(dialog::kTagRegisterLayer), nullptr) << "the dialog stays with its texts";
}

}  // namespace
}  // namespace starttest
