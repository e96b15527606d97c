// How the voice-pack confirmation looks while it asks and while a pack downloads: its
// question fits its box line by line, the progress text is the language table's and
// stands inside the panel clear of the frame, and it goes with the panel.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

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

// Serves the server's real pack 2 on loopback, but holds back its second half until
// Release(): the download stays running while the test looks at its progress.
class HeldPackServer {
 public:
  HeldPackServer() {
    std::ifstream file(std::string(DDZ_SOURCE_DIR) + "/server/voicepacks/2.zip", std::ios::binary);
    pack_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    server_.Get("/voice/2.zip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(pack_.size(), "application/zip",
                               [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                 const size_t half = pack_.size() / 2;
                                 if (offset >= half && !released_) {
                                   std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                   return true;  // asked again for the same offset
                                 }
                                 const size_t end = released_ ? pack_.size() : half;
                                 sink.write(pack_.data() + offset, std::min(length, end - offset));
                                 return true;
                               });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ~HeldPackServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  bool Ready() const { return !pack_.empty() && port_ > 0 && server_.is_running(); }
  std::string PacksUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/voice/"; }
  void Release() { released_ = true; }

 private:
  std::string pack_;
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::atomic<bool> released_{false};
};

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float margin) {
  return inner.getMinX() >= outer.getMinX() + margin && inner.getMaxX() <= outer.getMaxX() - margin &&
         inner.getMinY() >= outer.getMinY() + margin && inner.getMaxY() <= outer.getMaxY() - margin;
}

TEST_F(StartVoicePackPanel, QuestionAndProgressFitThePanelAndLeaveWithIt) {
  StartClient("device");
  HeldPackServer packs;
  ASSERT_TRUE(packs.Ready());
  CGlobal::getInstance()->SetMainConfig("voice_pack_url", packs.PacksUrl());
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
  // Frames pass while the first half of the pack arrives and the rest is held back.
  ASSERT_TRUE(RunUntil([] { return CVoicePackDownload::getInstance()->Progress() > 0.0f; }));
  driver_.step(0);
  ASSERT_TRUE(start->IsDownloadRunning());
  const std::string loading = CGlobal::getInstance()->GetText("SS_VoicePackLoading");
  ASSERT_FALSE(loading.empty());
  // The label shows the share received so far in its number format (" %6.1f%%").
  const std::string shown = progress->getText();
  ASSERT_EQ(shown.size(), loading.size() + 8) << shown;
  EXPECT_EQ(shown.compare(0, loading.size(), loading), 0) << shown;
  const std::string number = shown.substr(loading.size() + 1, 6);
  char formatted[16] = {};
  std::snprintf(formatted, sizeof formatted, "%6.1f", std::atof(number.c_str()));
  EXPECT_EQ(number, formatted) << shown;
  EXPECT_GT(std::atof(number.c_str()), 0.0) << "the frames did not show the progress";
  EXPECT_EQ(shown.back(), '%') << shown;
  EXPECT_TRUE(progress->isShownInTree());
  EXPECT_TRUE(Screenshot("voice_pack_download.png"));

  // The widest progress text stays clear of the panel's frame.
  const std::string shownBefore = progress->getText();
  progress->setText(loading + "  100.0%");
  EXPECT_TRUE(Inside(progress->getWorldBoundingBox(), panel->getWorldBoundingBox(), kFrameRim))
      << "progress text over the panel's frame";
  progress->setText(shownBefore);

  packs.Release();
  ASSERT_TRUE(RunUntil([&] { return !start->IsDownloadRunning(); }));
  EXPECT_FALSE(panel->isShownInTree());
  EXPECT_FALSE(progress->isShownInTree()) << "the progress text stays after the panel closed";
  EXPECT_EQ(progress->getText(), "");
  EXPECT_TRUE(CVoicePackDownload::getInstance()->IsInstalled(2));
}

}  // namespace
}  // namespace starttest
