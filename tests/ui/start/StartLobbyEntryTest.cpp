// From the start scene into the lobby after the device logon: while the lobby fades in,
// before its plates are filled, the loading overlay covers it; once it is filled the
// overlay is gone.
#include "SceneRouter.h"
#include "StartSceneFixture.h"
#include "engine/ui/Text.h"
#include "lobby/CLobbyScene.h"
#include "dialogs/DialogTags.h"
#include "dialogs/LoadingLayer.h"

namespace starttest {
namespace {

using StartLobbyEntry = StartSceneTest;

TEST_F(StartLobbyEntry, LoadingOverlayCoversTheLobbyUntilItIsFilled) {
  StartClient("device");
  LaunchStartScene();
  ASSERT_TRUE(RunUntil([] { return RunningLayer<CLobbyScene>() != nullptr; })) << ToastText();
  CLobbyScene* lobby = RunningLayer<CLobbyScene>();
  ASSERT_FALSE(SettledOn<CLobbyScene>()) << "the lobby should still be fading in";
  driver_.step(SceneRouter::kFadeSeconds * 0.7f);  // the lobby half of the fade
  ASSERT_FALSE(SettledOn<CLobbyScene>());
  auto name = std::dynamic_pointer_cast<engine::ui::Text>(lobby->widget("lab_usrname"));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->getText(), "") << "not filled yet";
  auto overlay =
      std::dynamic_pointer_cast<LoadingLayer>(lobby->getChildByTag(dialog::kTagLoadingLayer));
  ASSERT_NE(overlay, nullptr) << "the unfilled lobby shows without the loading overlay";
  EXPECT_TRUE(overlay->isVisibleInTree());
  EXPECT_NE(overlay->getAnimationNode(), nullptr) << "the overlay is drawn while it fades in";
  EXPECT_TRUE(Screenshot("lobby_fading_in.png"));

  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); }));
  EXPECT_NE(name->getText(), "");
  EXPECT_EQ(lobby->getChildByTag(dialog::kTagLoadingLayer), nullptr);
}

}  // namespace
}  // namespace starttest
