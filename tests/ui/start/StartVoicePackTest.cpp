// The voice-pack choice against ddz-server's packs: choosing pack 1 asks first, the
// download's progress shows in "lab_down" up to completion, and the unpacked pack then
// serves the sound files, and nothing else.
#include <filesystem>
#include <set>

#include "StartSceneFixture.h"
#include "base/CGlobal.h"
#include "engine/core/FileUtils.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "dialogs/DialogTags.h"
#include "web/CVoicePackDownload.h"
#include "web/data/CGameConfig.h"

namespace starttest {
namespace {

using StartVoicePack = StartSceneTest;

TEST_F(StartVoicePack, ChosenPackDownloadsWithItsProgressAndThenServesTheSounds) {
  StartClient("device");
  CGameConfig::getInstance()->setAutoLogin(false);
  LaunchStartScene();
  ASSERT_TRUE(RunUntil([] { return Dialog(dialog::kTagLoadingLayer) == nullptr; }));
  CStartScene* start = RunningLayer<CStartScene>();
  ASSERT_NE(start, nullptr);
  CVoicePackDownload* packs = CVoicePackDownload::getInstance();
  ASSERT_FALSE(packs->IsInstalled(1));

  ASSERT_TRUE(driver_.tap("btnsound"));
  ASSERT_TRUE(driver_.tap("chk1"));
  ASSERT_TRUE(driver_.find("panel_sure")->isShownInTree());
  auto label = std::dynamic_pointer_cast<engine::ui::Text>(driver_.find("lab_down"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getText(), "");

  ASSERT_TRUE(driver_.tap("btnok"));
  ASSERT_TRUE(start->IsDownloadRunning());
  EXPECT_EQ(start->GetDownloadAddress(),
            "http://127.0.0.1:" + std::to_string(server_.WebPort()) + "/voice/1.zip");
  EXPECT_EQ(CGameConfig::getInstance()->getVoicePackChoice(), 1);
  std::vector<std::string> shown{label->getText()};
  ASSERT_TRUE(RunUntil([&] {
    if (shown.back() != label->getText()) shown.push_back(label->getText());
    return !start->IsDownloadRunning();
  }));
  const std::string loading = CGlobal::getInstance()->GetText("SS_VoicePackLoading");
  ASSERT_FALSE(loading.empty());
  shown.pop_back();  // the text is cleared with the panel
  ASSERT_FALSE(shown.empty());
  for (const std::string& text : shown) {
    EXPECT_EQ(text.rfind(loading, 0), 0u) << text;
  }
  EXPECT_EQ(shown.front(), loading + "    0.0%");
  EXPECT_EQ(label->getText(), "");
  EXPECT_FALSE(driver_.find("panel_sure")->isShownInTree());
  ASSERT_TRUE(packs->IsInstalled(1));

  // The pack now answers for its sound files; configuration and layouts stay packaged.
  engine::FileUtils* files = engine::FileUtils::getInstance();
  ASSERT_EQ(files->getSoundSearchPaths(), std::vector<std::string>{packs->PackFolder(1)});
  std::string soundInPack;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(packs->PackFolder(1) + "sound")) {
    if (entry.is_regular_file()) {
      soundInPack = std::filesystem::relative(entry.path(), packs->PackFolder(1)).string();
      break;
    }
  }
  ASSERT_FALSE(soundInPack.empty()) << "the pack has no sound files";
  EXPECT_EQ(files->fullPathForFilename(soundInPack), packs->PackFolder(1) + soundInPack);
  EXPECT_EQ(files->fullPathForFilename("config/main_config.xml"),
            std::string(DDZ_SOURCE_DIR) + "/Resources/config/main_config.xml");

  // Back to the built-in voice, and to the pack again without a second download.
  ASSERT_TRUE(driver_.tap("chk0"));
  EXPECT_TRUE(files->getSoundSearchPaths().empty());
  ASSERT_TRUE(driver_.tap("chk1"));
  EXPECT_FALSE(driver_.find("panel_sure")->isShownInTree()) << "an installed pack asks nothing";
  EXPECT_EQ(files->getSoundSearchPaths(), std::vector<std::string>{packs->PackFolder(1)});
}

}  // namespace
}  // namespace starttest
