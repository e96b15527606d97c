// A dialog opened over the table takes the taps on its area: the table's own buttons
// beneath it (here the exit button, which during a hand answers with a "cannot leave"
// toast) never see them.
#include <functional>
#include <memory>
#include <string>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "dialogs/DialogTags.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "lobby/SettingLayer.h"
#include "web/ui/CTaskScene.h"

namespace table_test {
namespace {

class DialogOverTableTest : public TableTest {};

TEST_F(DialogOverTableTest, TheTablesButtonsBeneathADialogTakeNoTap) {
  ASSERT_TRUE(EnterClassicTable());
  GameScene* table = Table();
  ASSERT_NE(table, nullptr);
  engine::ui::Widget* exit = table->widget("btnexit");
  ASSERT_NE(exit, nullptr);
  ASSERT_TRUE(RunUntil([&] { return exit->isShownInTree(); }, 10));  // shown a while after entry
  const engine::Vec2 exitAt = driver.centreOf(*exit);

  // Without a dialog the exit button answers (the hand is on): the test's tap is sound.
  DropToast();
  driver.tapAt(exitAt);
  ASSERT_EQ(ToastText(), CGlobal::getInstance()->GetText("GAS_CanNotExit"));

  const std::pair<const char*, std::function<std::shared_ptr<engine::Node>()>> dialogs[] = {
      {"task screen", [] { return CTaskScene::create(); }},
      {"settings", [] { return SettingLayer::create(); }},
  };
  for (const auto& [name, make] : dialogs) {
    SCOPED_TRACE(name);
    std::shared_ptr<engine::Node> dialog = make();
    ASSERT_TRUE(dialog);
    engine::SceneNode::getRunning()->addChild(dialog, dialog::kZDialog, 1000);
    StepGameTime(0.1f);
    RunUntil([&] { return dialog->getChildByTag(dialog::kTagLoadingLayer) == nullptr; }, 10);
    DropToast();
    driver.tapAt(exitAt);
    EXPECT_EQ(ToastText(), "") << "the tap went through the " << name << " to the table";
    dialog->removeFromParent();
    StepGameTime(0.1f);
  }
}

}  // namespace
}  // namespace table_test
