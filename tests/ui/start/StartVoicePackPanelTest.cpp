// How the voice-pack confirmation looks while it asks and while a pack downloads: its
// question fits its box line by line, the progress text is the language table's and
// stands inside the panel clear of the frame, and it goes with the panel.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "StartSceneFixture.h"
#include "base/CGlobal.h"
#include "engine/gfx/Label.h"
#include "engine/ui/Text.h"
#include "dialogs/DialogTags.h"
#include "web/CVoicePackDownload.h"
#include "web/data/CGameConfig.h"

namespace starttest {
namespace {

using StartVoicePackPanel = StartSceneTest;

// The frame drawn round the panel's picture is this wide; text must stay inside it.
constexpr float kFrameRim = 20.0f;

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float margin) {
  return inner.getMinX() >= outer.getMinX() + margin && inner.getMaxX() <= outer.getMaxX() - margin &&
         inner.getMinY() >= outer.getMinY() + margin && inner.getMaxY() <= outer.getMaxY() - margin;
}

TEST_F(StartVoicePackPanel, QuestionAndProgressFitThePanelAndLeaveWithIt) {
  StartClient("device");
  CGameConfig::getInstance()->setAutoLogin(false);
  LaunchStartScene();
  ASSERT_TRUE(RunUntil([] { return Dialog(dialog::kTagLoadingLayer) == nullptr; }));
  CStartScene* start = RunningLayer<CStartScene>();
  ASSERT_NE(start, nullptr);
  ASSERT_FALSE(CVoicePackDownload::getInstance()->IsInstalled(2));
  auto panel = driver_.find("panel_sure");
  auto question = std::dynamic_pointer_cast<engine::ui::Text>(driver_.find("lab_sure"));
  auto progress = std::dynamic_pointer_cast<engine::ui::Text>(driver_.find("lab_down"));
  ASSERT_TRUE(panel && question && progress);

  // The question breaks where the layout breaks it, never inside a line (a lone "？").
  std::istringstream lines(question->getText());
  for (std::string line; std::getline(lines, line);) {
    auto measured = engine::Label::create(line, question->getFontName(), question->getFontSize());
    EXPECT_LE(measured->getTextSize().width, question->getTextAreaSize().width) << line;
  }

  ASSERT_TRUE(driver_.tap("btnsound"));
  ASSERT_TRUE(driver_.tap("chk2"));
  ASSERT_TRUE(panel->isShownInTree());
  ASSERT_TRUE(driver_.tap("btnok"));
  ASSERT_TRUE(start->IsDownloadRunning());
  driver_.step(0);
  const std::string loading = CGlobal::getInstance()->GetText("SS_VoicePackLoading");
  ASSERT_FALSE(loading.empty());
  // The download runs on its own thread and may already have moved on: any value in the
  // label's number format (" %6.1f%%") is right here.
  const std::string shown = progress->getText();
  ASSERT_EQ(shown.size(), loading.size() + 8) << shown;
  EXPECT_EQ(shown.compare(0, loading.size(), loading), 0) << shown;
  const std::string number = shown.substr(loading.size() + 1, 6);
  char formatted[16] = {};
  std::snprintf(formatted, sizeof formatted, "%6.1f", std::atof(number.c_str()));
  EXPECT_EQ(number, formatted) << shown;
  EXPECT_EQ(shown.back(), '%') << shown;
  EXPECT_TRUE(progress->isShownInTree());
  EXPECT_TRUE(Screenshot("voice_pack_download.png"));

  // The widest progress text stays clear of the panel's frame.
  const std::string shownBefore = progress->getText();
  progress->setText(loading + "  100.0%");
  EXPECT_TRUE(Inside(progress->getWorldBoundingBox(), panel->getWorldBoundingBox(), kFrameRim))
      << "progress text over the panel's frame";
  progress->setText(shownBefore);

  ASSERT_TRUE(RunUntil([&] { return !start->IsDownloadRunning(); }));
  EXPECT_FALSE(panel->isShownInTree());
  EXPECT_FALSE(progress->isShownInTree()) << "the progress text stays after the panel closed";
  EXPECT_EQ(progress->getText(), "");
  EXPECT_TRUE(CVoicePackDownload::getInstance()->IsInstalled(2));
}

}  // namespace
}  // namespace starttest
