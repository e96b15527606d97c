// The login dialog's account field with an account longer than the field: while it is
// focused the caret blinks after the last character and the text scrolls so that its end
// stays in the field.
#include "StartSceneFixture.h"
#include "engine/ui/TextField.h"
#include "dialogs/DialogTags.h"
#include "web/data/CGameConfig.h"

namespace starttest {
namespace {

class StartLoginField : public StartSceneTest {
 protected:
  bool WithServer() const override { return false; }
};

TEST_F(StartLoginField, LongAccountScrollsToItsEndWithTheCaretInTheField) {
  StartClient("device");
  CGameConfig::getInstance()->setAutoLogin(false);
  LaunchStartScene();
  driver_.step(CStartScene::kVersionWaitSeconds + 4.0f);
  ASSERT_TRUE(driver_.tap("btnlogin"));
  driver_.step(0.2f);  // the pop-in
  engine::Node* login = Dialog(dialog::kTagLoginLayer);
  ASSERT_NE(login, nullptr);
  auto field = std::dynamic_pointer_cast<engine::ui::TextField>(driver_.find("txtfield_account", login));
  ASSERT_TRUE(field);

  Type("txtfield_account", "player_with_a_rather_long_account_name_2024");
  ASSERT_TRUE(field->isAttached());
  EXPECT_LT(field->getTextOffset(), 0.0f) << "the account's end is scrolled into view";
  const engine::Rect box = field->getWorldBoundingBox();
  const engine::Rect caret = field->getCaret()->getWorldBoundingBox();
  EXPECT_TRUE(field->getCaret()->isVisible());
  EXPECT_GE(caret.getMinX(), box.getMinX());
  EXPECT_LE(caret.getMaxX(), box.getMaxX() + 0.01f);
  EXPECT_GT(caret.getMinX(), box.getMidX()) << "the caret stands at the field's end";
  EXPECT_TRUE(Screenshot("login_long_account.png"));
}

}  // namespace
}  // namespace starttest
