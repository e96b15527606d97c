#include "dialogs/CDialogUserPrompt.h"

#include <SDL.h>

#include <cstdio>

#include "DialogTestFixture.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/Sprite.h"
#include "dialogs/CMsgBox.h"
#include "dialogs/DialogTags.h"
#include "dialogs/LoadingLayer.h"
#include "dialogs/MessageLayer.h"

namespace {

using CDialogUserPromptTest = DialogTest;

TEST_F(CDialogUserPromptTest, PutsEachPromptOnTheRunningScene) {
  CDialogUserPrompt prompt;
  prompt.ShowMessageBox("Network error");
  auto box = std::dynamic_pointer_cast<CMsgBox>(screen->getChildByTag(dialog::kTagMsgBox));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->getContentLabel()->getString(), "Network error");
  EXPECT_EQ(box->getTitleLabel()->getString(), CGlobal::getInstance()->GetText("ML_SystemTips"));

  prompt.ShowToast("Saved");
  auto toast =
      std::dynamic_pointer_cast<MessageLayer>(scene->getChildByTag(dialog::kTagMessageLayer));
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->getMessage(), "Saved");

  prompt.ShowLoading(0);
  auto loading =
      std::dynamic_pointer_cast<LoadingLayer>(scene->getChildByTag(dialog::kTagLoadingLayer));
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->getModel(), LoadingLayer::kModeSpinner);
  prompt.RemoveLoading();
  EXPECT_FALSE(scene->getChildByTag(dialog::kTagLoadingLayer));
  prompt.ShowLoading(1);
  loading = std::dynamic_pointer_cast<LoadingLayer>(scene->getChildByTag(dialog::kTagLoadingLayer));
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->getModel(), LoadingLayer::kModeFullPanel);
}

TEST_F(CDialogUserPromptTest, MessageBoxFallsBackToAToastWithoutALayer) {
  screen->removeFromParent();
  CDialogUserPrompt prompt;
  prompt.ShowMessageBox("Lost connection");
  auto toast =
      std::dynamic_pointer_cast<MessageLayer>(scene->getChildByTag(dialog::kTagMessageLayer));
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->getMessage(), "Lost connection");
}

// Draws a message box over a lobby background and keeps the picture in the build folder
// for a person to look at; the pixel checks make sure the box really is drawn.
TEST_F(CDialogUserPromptTest, MessageBoxOverASceneIsDrawn) {
  auto target = engine::RenderTarget::createOffscreen(800, 480);
  ASSERT_TRUE(target);
  engine::RenderTarget::setCurrent(target.get());
  auto background = engine::Sprite::createWithFile("lobby/lobbybg.png");
  background->setPosition(400, 240);
  screen->addChild(background, -1);
  CDialogUserPrompt prompt;
  prompt.ShowMessageBox("Your connection to the server was lost. Please try again.");
  driver.step(0.1f);
  ASSERT_TRUE(driver.saveScreenshot("dialogs_msgbox.png"));  // the test's working folder
  SDL_Surface* pixels = target->readPixels();
  ASSERT_NE(pixels, nullptr);
  auto at = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
    return int(p[0]) + p[1] + p[2];
  };
  // The shade darkens the corner; the box's window (2/3 up, so above the middle on screen)
  // is lighter than the shade.
  const int corner = at(5, 475);
  const int window = at(400, 160);
  EXPECT_GT(window, corner);
  SDL_FreeSurface(pixels);
  engine::RenderTarget::setCurrent(nullptr);
}

}  // namespace
