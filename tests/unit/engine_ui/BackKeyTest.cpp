#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/ui/UiTestDriver.h"

namespace engine::ui {
namespace {

class BackLayer : public Layer {
 public:
  BackLayer(std::string name, std::vector<std::string>* journal)
      : name_(std::move(name)), journal_(journal) {}
  void keyBackClicked() override {
    journal_->push_back(name_);
    if (onBack) onBack();
  }
  std::function<void()> onBack;

 private:
  std::string name_;
  std::vector<std::string>* journal_;
};

using BackKeyTest = UiTest;

TEST_F(BackKeyTest, EveryEnabledLayerHearsItInTheOrderItEnabledTheKey) {
  auto scene = runScene();
  std::vector<std::string> journal;
  auto table = std::make_shared<BackLayer>("scene", &journal);
  table->setKeypadEnabled(true);  // before it runs: registered when it enters
  scene->addChild(table);
  auto login = std::make_shared<BackLayer>("login", &journal);
  auto reg = std::make_shared<BackLayer>("register", &journal);
  auto quiet = std::make_shared<BackLayer>("quiet", &journal);  // never enables the key
  table->addChild(login, 0, 20);
  table->addChild(reg, 0, 21);
  table->addChild(quiet);
  reg->setKeypadEnabled(true);
  login->setKeypadEnabled(true);

  UiTestDriver driver;
  driver.pressBack();
  EXPECT_EQ(journal, (std::vector<std::string>{"scene", "register", "login"}));

  // The scene closes the login dialog first; the closed dialog is not called afterwards.
  journal.clear();
  table->onBack = [&] { table->removeChildByTag(20); };
  login.reset();
  driver.pressBack();
  EXPECT_EQ(journal, (std::vector<std::string>{"scene", "register"}));

  // Switched off, or off the stage: not called.
  journal.clear();
  table->onBack = nullptr;
  reg->setKeypadEnabled(false);
  driver.pressBack();
  reg->setKeypadEnabled(true);
  reg->removeFromParent();
  driver.pressBack();
  EXPECT_EQ(journal, (std::vector<std::string>{"scene", "scene"}));
}

}  // namespace
}  // namespace engine::ui
