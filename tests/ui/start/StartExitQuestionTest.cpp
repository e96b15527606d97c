// The back key on the start scene with no dialog open asks before the game ends: "OK"
// ends it, "Cancel" and the back key again keep the player on the start scene.
#include "StartSceneFixture.h"
#include "base/CGlobal.h"
#include "engine/core/Director.h"
#include "dialogs/CMsgBox.h"
#include "dialogs/MenuItem.h"
#include "web/data/CGameConfig.h"

namespace starttest {
namespace {

class StartExitQuestion : public StartSceneTest {
 protected:
  bool WithServer() const override { return false; }

  CStartScene* Open() {
    StartClient("device");
    CGameConfig::getInstance()->setAutoLogin(false);
    LaunchStartScene();
    driver_.step(CStartScene::kVersionWaitSeconds + 4.0f);  // the version wait and its toast
    return RunningLayer<CStartScene>();
  }

  // The question's buttons: OK, then Cancel.
  static std::vector<MenuItem*> Buttons(const CMsgBox& box) {
    std::vector<MenuItem*> items;
    for (const auto& child : box.getMenu()->getChildren()) {
      if (auto* item = dynamic_cast<MenuItem*>(child.get())) items.push_back(item);
    }
    return items;
  }
};

TEST_F(StartExitQuestion, BackKeyAsksAndOnlyOkEndsTheGame) {
  CStartScene* start = Open();
  ASSERT_NE(start, nullptr);
  engine::Director* director = engine::Director::getInstance();

  driver_.pressBack();
  auto question = start->GetExitQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->getContentLabel()->getString(),
            CGlobal::getInstance()->GetText("SS_ExitConfirm"));
  EXPECT_TRUE(Screenshot("start_exit_question.png"));
  ASSERT_EQ(Buttons(*question).size(), 2u);
  driver_.tap(*Buttons(*question)[1]);  // Cancel
  EXPECT_EQ(start->GetExitQuestion(), nullptr);
  EXPECT_FALSE(director->isEnding());

  // Back again opens it, and back once more closes it without ending.
  driver_.pressBack();
  ASSERT_NE(start->GetExitQuestion(), nullptr);
  driver_.pressBack();
  EXPECT_EQ(start->GetExitQuestion(), nullptr);
  EXPECT_FALSE(director->isEnding());

  driver_.pressBack();
  question = start->GetExitQuestion();
  ASSERT_NE(question, nullptr);
  driver_.tap(*Buttons(*question)[0]);  // OK
  EXPECT_TRUE(director->isEnding());
}

}  // namespace
}  // namespace starttest
