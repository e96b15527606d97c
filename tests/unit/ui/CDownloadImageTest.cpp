/*
 * Tests the picture downloader against a small HTTP server that runs inside the test process.
 * downloadImage gives the widget a tag and a placeholder and sends a request; the answer is
 * handled later, while the director steps, and then the picture is saved under the MD5 of its URL
 * and put into the widget. Results can therefore be checked only after StepUntilIdle. Downloader,
 * HTTP client and file utilities are singletons, so the fixture sets them up anew for each test,
 * while one server is shared by the whole suite.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../engine_ui/UiTestFixture.h"
#include "base/Utils.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/ImageView.h"
#include "web/ui/CDownloadImage.h"

namespace {

using namespace std::chrono_literals;
using engine::ui::ImageView;

std::string ReadResource(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(engine::FileUtils::getInstance()->getContents(
      std::string(DDZ_SOURCE_DIR) + "/Resources/" + name, bytes));
  return bytes;
}

// A picture host on a free port of 127.0.0.1: "/p/<name>" answers with the body set for
// <name> (404 when none), and every request is counted.
class PictureServer {
 public:
  PictureServer() {
    // The handler runs on the server's threads while a test may call SetBody on its own, so the
    // bodies are read under the mutex and the counter is atomic.
    server_.Get(R"(/p/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits;
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = bodies_.find(req.matches[1].str());
      if (it == bodies_.end()) {
        res.status = 404;
        res.set_content("no such picture", "text/plain");
      } else {
        res.set_content(it->second, "image/png");
      }
    });
    // Binding is separate from listening so that the port is known before the thread starts. A
    // failed bind gives a negative port, which running() reports as false.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits at most 500 times 2 ms, about one second, for the listener. If it isn't up by then,
    // SetUp fails on running().
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(2ms);
  }
  ~PictureServer() {
    // stop makes the listening call return, so it has to come before join, which would otherwise
    // wait forever.
    server_.stop();
    thread_.join();
  }
  bool running() const { return port_ > 0 && server_.is_running(); }
  void SetBody(const std::string& name, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    bodies_[name] = body;
  }
  std::string url(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/p/" + name;
  }

  // Never set back to zero, and the server outlives each test, so compare it with a value taken
  // earlier in the same test.
  std::atomic<int> hits{0};

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
};

class CDownloadImageTest : public engine::ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(server.running());
    engine::FileUtils::getInstance()->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
    // The process ID and test name keep this folder apart from other tests and parallel runs. A
    // picture left over from an earlier run would be found on disk and the download skipped, so
    // the folder is also removed first.
    writable = ::testing::TempDir() + "ddz-pic-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::remove_all(writable);
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(writable));
    CDownloadImage::getInstance()->ResetForTests();
    picture = ReadResource("common/toastbg.png");
    otherPicture = ReadResource("common/loadingbg.png");
    scene = runScene();
  }
  void TearDown() override {
    // The client is shut down and frames are stepped until nothing is pending before the
    // downloader is reset and the scene released, so no late answer runs into the next test.
    engine::HttpClient::getInstance()->shutdown();
    StepUntilIdle();
    CDownloadImage::getInstance()->ResetForTests();
    scene.reset();
    std::filesystem::remove_all(writable);
    UiTest::TearDown();
  }

  // Frames are stepped (completions arrive in the scheduler update) until every transfer
  // has been answered; a bounded poll, since the transfers are real I/O.
  static void StepUntilIdle() {
    // Sleeps at most 1000 times 5 ms, about five seconds, so a stuck transfer ends in a failed
    // check and not in a hang. The step after the loop runs even when nothing was pending.
    for (int i = 0; i < 1000 && engine::HttpClient::getInstance()->pendingCount() > 0; ++i) {
      std::this_thread::sleep_for(5ms);
      engine::Director::getInstance()->step(1.0f / 60);
    }
    engine::Director::getInstance()->step(1.0f / 60);
    // ASSERT leaves only this helper; the calling test goes on after a failure here.
    ASSERT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
  }

  // The widget is put on the scene because an answer is shown only in a widget that is still
  // there.
  std::shared_ptr<ImageView> AddWidget() {
    auto widget = ImageView::create();
    scene->addChild(widget);
    return widget;
  }
  static bool HasPlaceholder(const ImageView& widget) {
    return widget.getChildByTag(CDownloadImage::kPlaceholderTag) != nullptr;
  }
  static bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

  static PictureServer server;
  std::string writable, picture, otherPicture;
  std::shared_ptr<engine::SceneNode> scene;
};
// Built before main runs, so it is listening before the first SetUp. Bodies set by one test stay
// for the next ones, so each test uses its own picture names.
PictureServer CDownloadImageTest::server;

TEST_F(CDownloadImageTest, DownloadsSavesUnderDigestAndFillsTheWidget) {
  server.SetBody("prize.png", picture);
  const std::string url = server.url("prize.png");
  auto widget = AddWidget();
  engine::LogCapture log;

  CDownloadImage::getInstance()->downloadImage(url, widget);
  // The reset leaves the counter at kFirstWidgetTag and it is raised before use, so the first
  // widget gets the value one higher.
  EXPECT_EQ(widget->getTag(), CDownloadImage::kFirstWidgetTag + 1);
  // No frame has been stepped yet, so the answer can't have been handled and the request must
  // still be listed.
  ASSERT_EQ(CDownloadImage::getInstance()->GetPending().size(), 1u);
  EXPECT_EQ(CDownloadImage::getInstance()->GetPending().front().fileName, getMD5(url));
  ASSERT_TRUE(HasPlaceholder(*widget));
  auto placeholder = widget->getChildByTag(CDownloadImage::kPlaceholderTag);
  EXPECT_EQ(placeholder->getPosition().x, 0.0f);
  EXPECT_EQ(placeholder->getPosition().y, 0.0f);
  EXPECT_EQ(placeholder->getLocalZOrder(), 0);
  EXPECT_TRUE(std::static_pointer_cast<engine::Sprite>(placeholder)->hasPicture());

  StepUntilIdle();
  const std::string path = writable + getMD5(url) + ".png";
  ASSERT_TRUE(FileExists(path));
  std::string saved;
  ASSERT_TRUE(engine::FileUtils::getInstance()->getContents(path, saved));
  EXPECT_EQ(saved, picture);
  EXPECT_EQ(widget->getImage().getName(), path);
  EXPECT_TRUE(widget->getImage().isLoaded());
  EXPECT_FALSE(HasPlaceholder(*widget));
  EXPECT_TRUE(CDownloadImage::getInstance()->GetPending().empty());
  EXPECT_TRUE(log.contains("CHTTPDownImg >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>:" + path));

  // The same URL again: the saved file, no request, no new tag, no placeholder.
  const int hitsBefore = server.hits;
  auto second = AddWidget();
  CDownloadImage::getInstance()->downloadImage(url, second);
  EXPECT_EQ(second->getImage().getName(), path);
  EXPECT_FALSE(HasPlaceholder(*second));
  EXPECT_TRUE(CDownloadImage::getInstance()->GetPending().empty());
  // Gives a request sent by mistake the time to reach the server before the hits are compared.
  StepUntilIdle();
  EXPECT_EQ(server.hits, hitsBefore);
  EXPECT_EQ(CDownloadImage::getInstance()->GetLastWidgetTag(), CDownloadImage::kFirstWidgetTag + 1);
}

TEST_F(CDownloadImageTest, PlaceholderTurnsTenTimesThenHides) {
  auto widget = AddWidget();
  // The server has no such picture, so no answer takes the placeholder away while its turns are
  // measured.
  CDownloadImage::getInstance()->downloadImage(server.url("missing.png"), widget);
  auto placeholder = widget->getChildByTag(CDownloadImage::kPlaceholderTag);
  ASSERT_NE(placeholder, nullptr);
  // A turn takes 2 s, so 0.5 s is a quarter of it, 90 degrees. With the 38 steps that follow, 39
  // times 0.5 s makes 19.5 s, still inside the tenth turn.
  engine::Director::getInstance()->step(0.5f);
  EXPECT_NEAR(placeholder->getRotation(), 90.0f, 0.5f);
  for (int i = 0; i < 38; ++i) engine::Director::getInstance()->step(0.5f);  // 19.5 s
  EXPECT_TRUE(placeholder->isVisible());
  engine::Director::getInstance()->step(0.5f);  // 20 s: ten turns done
  EXPECT_FALSE(placeholder->isVisible());
  // The remainder is taken so that the check holds for a summed angle of 3600 as well as for one
  // set back to 0.
  EXPECT_NEAR(std::fmod(placeholder->getRotation(), 360.0f), 0.0f, 0.5f);
}

TEST_F(CDownloadImageTest, AnswersGoToTheirOwnWidgetsInSendingOrder) {
  server.SetBody("a.png", picture);
  server.SetBody("c.png", otherPicture);
  // The request in the middle fails on purpose: if answers were matched to widgets by counting
  // successes, c's picture would end up in b.
  auto a = AddWidget(), b = AddWidget(), c = AddWidget();
  engine::LogCapture log;
  CDownloadImage::getInstance()->downloadImage(server.url("a.png"), a);
  CDownloadImage::getInstance()->downloadImage(server.url("b-missing.png"), b);
  CDownloadImage::getInstance()->downloadImage(server.url("c.png"), c);
  EXPECT_EQ(a->getTag() + 1, b->getTag());
  EXPECT_EQ(b->getTag() + 1, c->getTag());

  StepUntilIdle();
  EXPECT_EQ(a->getImage().getName(), CDownloadImage::PicturePath(server.url("a.png")));
  EXPECT_EQ(c->getImage().getName(), CDownloadImage::PicturePath(server.url("c.png")));
  EXPECT_FALSE(HasPlaceholder(*a));
  EXPECT_FALSE(HasPlaceholder(*c));
  // The failed one keeps its placeholder (it hides after its turns) and saves nothing.
  EXPECT_FALSE(b->getImage().isLoaded());
  EXPECT_TRUE(HasPlaceholder(*b));
  EXPECT_FALSE(FileExists(CDownloadImage::PicturePath(server.url("b-missing.png"))));
  EXPECT_TRUE(log.contains("response failed! error buffer: "));
  EXPECT_TRUE(CDownloadImage::getInstance()->GetPending().empty());
}

TEST_F(CDownloadImageTest, SameUrlTwiceInFlightGivesTwoDownloadsAndNewTag) {
  server.SetBody("twice.png", picture);
  const std::string url = server.url("twice.png");
  auto first = AddWidget(), second = AddWidget();
  // Nothing is saved until the first answer is handled, so the second call finds no file and sends
  // its own request; equal URLs in flight aren't merged.
  CDownloadImage::getInstance()->downloadImage(url, first);
  CDownloadImage::getInstance()->downloadImage(url, second);
  EXPECT_NE(first->getTag(), second->getTag());
  EXPECT_EQ(CDownloadImage::getInstance()->GetPending().size(), 2u);
  const int hitsBefore = server.hits;
  StepUntilIdle();
  EXPECT_EQ(server.hits, hitsBefore + 2);
  EXPECT_EQ(first->getImage().getName(), CDownloadImage::PicturePath(url));
  EXPECT_EQ(second->getImage().getName(), CDownloadImage::PicturePath(url));
}

TEST_F(CDownloadImageTest, WidgetThatLeftTheSceneIsNotTouched) {
  server.SetBody("gone.png", picture);
  server.SetBody("freed.png", otherPicture);
  auto detached = AddWidget();
  auto freed = AddWidget();
  CDownloadImage::getInstance()->downloadImage(server.url("gone.png"), detached);
  CDownloadImage::getInstance()->downloadImage(server.url("freed.png"), freed);
  // Two ways to leave: detached is kept alive by the test's pointer so that its state can be
  // checked, while freed is gone, so its answer must cope with having no widget.
  detached->removeFromParent();
  freed->removeFromParent();
  freed.reset();  // destroyed before its answer comes

  StepUntilIdle();
  // The pictures are saved for later calls, but the widget off the scene keeps its state.
  EXPECT_TRUE(FileExists(CDownloadImage::PicturePath(server.url("gone.png"))));
  EXPECT_TRUE(FileExists(CDownloadImage::PicturePath(server.url("freed.png"))));
  EXPECT_FALSE(detached->getImage().isLoaded());
  EXPECT_TRUE(HasPlaceholder(*detached));
  EXPECT_TRUE(CDownloadImage::getInstance()->GetPending().empty());
}

TEST_F(CDownloadImageTest, BodyThatIsNotAPngIsNotSaved) {
  const std::string png = picture;
  struct Case {
    const char* name;
    std::string body;
  };
  // The server labels all of these as image/png with status 200, so only the bytes can give them
  // away. The truncated one begins like a real PNG, which means that checking the signature alone
  // isn't enough. The explicit length of 11 keeps the zero bytes in the JPEG header.
  const std::vector<Case> cases = {
      {"html.png", "<html><body>not found</body></html>"},
      {"truncated.png", png.substr(0, 60)},
      {"jpeg.png", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetBody(c.name, c.body);
    auto widget = AddWidget();
    // A new capture for each case, so the message from an earlier one can't satisfy the check.
    engine::LogCapture log;
    CDownloadImage::getInstance()->downloadImage(server.url(c.name), widget);
    StepUntilIdle();
    EXPECT_FALSE(FileExists(CDownloadImage::PicturePath(server.url(c.name))));
    EXPECT_FALSE(widget->getImage().isLoaded());
    EXPECT_TRUE(log.contains("not a PNG picture"));
    EXPECT_TRUE(CDownloadImage::getInstance()->GetPending().empty());
  }
}

TEST_F(CDownloadImageTest, EmptyUrlOrNoWidgetDoesNothing) {
  CDownloadImage::getInstance()->downloadImage("", AddWidget());
  CDownloadImage::getInstance()->downloadImage(server.url("x.png"), nullptr);
  // Checked without stepping a frame, since a request sent by mistake would still be pending at
  // this point.
  EXPECT_TRUE(CDownloadImage::getInstance()->GetPending().empty());
  EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
  // A call that does nothing must not use up a tag either, so the counter is still where the reset
  // left it.
  EXPECT_EQ(CDownloadImage::getInstance()->GetLastWidgetTag(), CDownloadImage::kFirstWidgetTag);
}

}  // namespace
