/*
 * Downloads voice packs from a small HTTP server running inside the test and checks the unpacked
 * files, the progress, the reported errors and what is left on disk. A download does its work
 * beside the main thread, and its outcome arrives through a callback while frames are stepped, so
 * the tests step until that callback or a time limit. Server paths stand for single situations
 * such as slow delivery, oversized bodies, redirects and a stalled transfer. Each test has its own
 * folder and server, and the downloader is reset before either of them goes away.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ZipFixture.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "web/CVoicePackDownload.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string NoisyBytes(size_t size) {
  // The fixed seed gives the same bytes on each call, which lets a test rebuild the expected file
  // content. Noise hardly compresses, so the zip stays about as large as its content.
  std::mt19937 random(7);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random());
  return out;
}

std::string ZipBytes(const std::string& folder, const std::vector<ZipEntrySpec>& entries) {
  const std::string path = folder + "/built.zip";
  // EXPECT is used since ASSERT cannot stand in a function that returns a value. The file is
  // removed afterwards so that only the bytes remain.
  EXPECT_TRUE(WriteZip(path, entries));
  std::string bytes = ReadWholeFile(path);
  fs::remove(path);
  return bytes;
}

// A resource server on a free loopback port, on its own thread.
class PackServer {
 public:
  explicit PackServer(const std::string& scratch) {
    goodZip = ZipBytes(scratch, {{"sound/voice/man/call.ogg", NoisyBytes(48 * 1024)},
                                 {"sound/voice/woman/call.ogg", "OggS-woman"},
                                 {"config/main_config.xml", "<config/>"}});
    // The ordinary entry comes before the one with "..", so refusing the pack must also leave
    // nothing of the first entry behind.
    hostileZip = ZipBytes(scratch, {{"sound/voice/man/call.ogg", "OggS"}, {"../x.ogg", "up"}});

    // The good pack in 2 KiB pieces with a pause between them, so that the progress has
    // values to show on the way.
    server_.Get("/voice/1.zip", [this](const httplib::Request&, httplib::Response& res) {
      // The provider is called again with the offset reached so far until the declared size is
      // sent. Each call writes at most 2048 bytes, so 48 KiB of noise takes at least 24 calls with
      // a pause in each. The size is known in advance, which a percentage needs.
      res.set_content_provider(goodZip.size(), "application/zip",
                               [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                 std::this_thread::sleep_for(2ms);
                                 sink.write(goodZip.data() + offset,
                                            std::min<size_t>(length, 2048));
                                 return true;
                               });
    });
    server_.Get("/voice/2.zip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(hostileZip, "application/zip");
    });
    server_.Get("/missing.zip", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/big-declared.zip", [](const httplib::Request&, httplib::Response& res) {
      // This body is announced with its full length of 50000, so its size can be known from the
      // header alone.
      res.set_content(std::string(50000, 'z'), "application/zip");
    });
    server_.Get("/big-chunked.zip", [](const httplib::Request&, httplib::Response& res) {
      // Chunked sending announces no total, so a size limit can act only on the bytes that have
      // arrived. The counter lives in the lambda, and ten pieces of 5000 reach the end.
      res.set_chunked_content_provider("application/zip",
                                       [sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                         if (sent >= 50000) {
                                           sink.done();
                                           return true;
                                         }
                                         sink.write(std::string(5000, 'z').data(), 5000);
                                         sent += 5000;
                                         return true;
                                       });
    });
    server_.Get("/to-file.zip", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server_.Get("/to-ftp.zip", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1/1.zip");
    });
    // "/hop/N" redirects N more times before reaching the good pack.
    server_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // "/hop/3" leads to "/hop/2", "/hop/1" and then the pack, which makes three redirects;
      // "/hop/4" makes four.
      const int left = std::stoi(req.matches[1].str());
      res.set_redirect(left <= 1 ? "/voice/1.zip" : "/hop/" + std::to_string(left - 1));
    });
    // Sends a first piece, then nothing until released.
    server_.Get("/stall.zip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "application/zip",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) {
                                   sink.write(goodZip.data(), 1000);
                                   return true;
                                 }
                                 // The wait is at most 1000 times 5 ms, about five seconds, so a
                                 // stuck test still ends. Returning false breaks the transfer off
                                 // with most of the declared 100000 bytes unsent.
                                 for (int i = 0; i < 1000 && !release_; ++i)
                                   std::this_thread::sleep_for(5ms);
                                 return false;
                               });
    });
    // Binding happens before the thread starts, so the port is known here. The loop after it waits
    // up to a second for the server to run, and running() tells the fixture if it did not.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(2ms);
  }
  ~PackServer() {
    // The flag is set first so that a stalled handler returns; otherwise stopping and joining
    // would have to wait for it. The thread must be joined before its member is destroyed.
    release_ = true;
    server_.stop();
    thread_.join();
  }
  bool running() const { return port_ > 0 && server_.is_running(); }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Declared before the server because the handlers read these strings through this object;
  // members are destroyed in reverse order, so the strings outlast the server.
  std::string goodZip, hostileZip;

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  // Atomic because the test thread sets it while a server thread polls it.
  std::atomic<bool> release_{false};
};

struct Outcome {
  // Tells a callback that never came from one that reported failure, as both leave ok false.
  bool called = false;
  bool ok = false;
  std::string error;
  bool onMainThreadInAFrame = false;
};

class CVoicePackDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "ddz_voicepack_XXXXXX";
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    root_ = pattern + "/";
    engine::Director::resetForTests();
    CVoicePackDownload::ResetForTests();
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(root_ + "writable/"));
    server_ = std::make_unique<PackServer>(root_);
    ASSERT_TRUE(server_->running());
  }
  void TearDown() override {
    // The downloader goes first, as its worker may still be reading from the server and writing
    // under the folder. The folder is removed last, when nothing uses it.
    CVoicePackDownload::ResetForTests();
    server_.reset();
    engine::Director::resetForTests();
    fs::remove_all(root_);
  }

  static CVoicePackDownload* packs() { return CVoicePackDownload::getInstance(); }

  // Starts a download whose outcome lands in `out`.
  bool Start(int packId, const std::string& url, Outcome& out) {
    const auto mainThread = std::this_thread::get_id();
    // The callback writes through a reference, so the outcome must live until the call comes or
    // the download is cancelled. The thread is compared first, and stepping_ is then read only on
    // the main thread, so the plain bool needs no lock.
    return packs()->Start(packId, url, [&out, mainThread, this](bool ok, const std::string& error) {
      out.called = true;
      out.ok = ok;
      out.error = error;
      out.onMainThreadInAFrame = std::this_thread::get_id() == mainThread && stepping_;
    });
  }

  // Steps frames until `done` or a wall-clock bound: the transfer is real loopback I/O.
  template <typename Pred>
  bool StepUntil(Pred done, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before each frame, so one that already holds steps nothing. A
    // condition may also gather values, as it runs once per frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // The flag is up only during step, so a callback that ran directly from Start or Cancel
      // would be noticed even on the main thread.
      stepping_ = true;
      engine::Director::getInstance()->step(1.0f / 60.0f);
      stepping_ = false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  Outcome Fetch(int packId, const std::string& path) {
    Outcome out;
    EXPECT_TRUE(Start(packId, server_->url(path), out));
    EXPECT_TRUE(StepUntil([&] { return out.called; }));
    EXPECT_TRUE(out.onMainThreadInAFrame);
    // By the time the outcome is reported the downloader must be free again, which lets the
    // failure cases below run one after another.
    EXPECT_FALSE(packs()->IsRunning());
    return out;
  }

  std::string NewSound() const { return root_ + "writable/newsound"; }

  std::string root_;
  std::unique_ptr<PackServer> server_;
  bool stepping_ = false;
};

TEST_F(CVoicePackDownloadTest, DownloadsWithRisingProgressAndUnpacksOnlySounds) {
  Outcome out;
  ASSERT_TRUE(Start(1, server_->url("/voice/1.zip"), out));
  EXPECT_TRUE(packs()->IsRunning());
  std::vector<float> seen;
  ASSERT_TRUE(StepUntil([&] {
    // A sample is taken before each frame and once more after the callback. Equal neighbours still
    // count as sorted, so frames without new data do no harm, but a step backwards fails.
    seen.push_back(packs()->Progress());
    return out.called;
  }));
  EXPECT_TRUE(out.ok) << out.error;
  EXPECT_TRUE(out.onMainThreadInAFrame);
  EXPECT_FLOAT_EQ(packs()->Progress(), 100.0f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 100; }))
      << "no progress between 0 and 100 was ever shown";

  EXPECT_TRUE(packs()->IsInstalled(1));
  EXPECT_FALSE(packs()->IsInstalled(2));
  EXPECT_EQ(packs()->PackFolder(1), root_ + "writable/newsound/1/");
  // Only the pack folder stays: no downloaded zip, no temporary folder.
  EXPECT_EQ(ListTree(NewSound()),
            (std::set<std::string>{"1/", "1/sound/", "1/sound/voice/", "1/sound/voice/man/",
                                   "1/sound/voice/man/call.ogg", "1/sound/voice/woman/",
                                   "1/sound/voice/woman/call.ogg"}));
  EXPECT_EQ(ReadWholeFile(packs()->PackFolder(1) + "sound/voice/man/call.ogg"),
            NoisyBytes(48 * 1024));
}

TEST_F(CVoicePackDownloadTest, StartRefusesBadRequestsAndASecondDownload) {
  Outcome unused;
  // In turn: two schemes that are not accepted, no host, no scheme, and a space inside the path.
  // Pack numbers 0 and 3 below lie just outside the accepted 1 and 2.
  for (const std::string& url :
       {std::string("ftp://127.0.0.1/1.zip"), std::string("file:///etc/hostname"),
        std::string("http://"), std::string("1.zip"), server_->url("/voice/1 .zip")}) {
    EXPECT_FALSE(Start(1, url, unused)) << url;
  }
  EXPECT_FALSE(Start(0, server_->url("/voice/1.zip"), unused));
  EXPECT_FALSE(Start(3, server_->url("/voice/1.zip"), unused));
  EXPECT_FALSE(packs()->IsRunning());

  Outcome first;
  ASSERT_TRUE(Start(1, server_->url("/voice/1.zip"), first));
  EXPECT_FALSE(Start(2, server_->url("/voice/1.zip"), unused));
  ASSERT_TRUE(StepUntil([&] { return first.called; }));
  EXPECT_TRUE(first.ok) << first.error;
  // A refusal is told by the return value alone; the callback of a refused start must not run
  // later.
  EXPECT_FALSE(unused.called);
}

// Every failure reports once on the main thread and leaves nothing under "newsound".
TEST_F(CVoicePackDownloadTest, FailuresReportAndLeaveNothingBehind) {
  CVoicePackDownload::Limits limits;
  // Both 50000-byte bodies exceed this limit. The good pack does as well, so "/hop/4" has to fail
  // on its redirects before any body is judged by size.
  limits.maxDownloadBytes = 20000;
  packs()->SetLimits(limits);
  struct Case {
    const char* path;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"/missing.zip", "404"},
      {"/big-declared.zip", "larger than 20000"},
      {"/big-chunked.zip", "larger than 20000"},
      {"/to-file.zip", "is not http or https"},
      {"/to-ftp.zip", "is not http or https"},
      {"/hop/4", "redirect"},
      {"/voice/2.zip", "\"..\" path part"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Outcome out = Fetch(2, c.path);
    EXPECT_FALSE(out.ok);
    // Only a part of the message is compared, enough to show that each case failed for its own
    // reason.
    EXPECT_NE(out.error.find(c.why), std::string::npos) << out.error;
    EXPECT_FALSE(packs()->IsInstalled(2));
    EXPECT_EQ(ListTree(NewSound()), std::set<std::string>{});
  }
  // From the pack's folder "newsound/2/", "../x.ogg" would land in "newsound"; from a folder one
  // level higher it would land in "writable". Both places are checked.
  EXPECT_FALSE(fs::exists(root_ + "writable/x.ogg"));
  EXPECT_FALSE(fs::exists(root_ + "writable/newsound/x.ogg"));

  // Three redirects are still followed.
  limits.maxDownloadBytes = CVoicePackDownload::Limits{}.maxDownloadBytes;
  // The usual limit has to be back first, since the good pack is larger than 20000 bytes and would
  // fail here for its size.
  packs()->SetLimits(limits);
  const Outcome hops = Fetch(2, "/hop/3");
  EXPECT_TRUE(hops.ok) << hops.error;
  EXPECT_TRUE(packs()->IsInstalled(2));
}

TEST_F(CVoicePackDownloadTest, CancelDropsTheCallbackAndCleansUp) {
  Outcome out;
  ASSERT_TRUE(Start(1, server_->url("/stall.zip"), out));
  // Waiting for the first progress makes the cancel fall in the middle of a transfer, after the
  // 1000 bytes and before the stall ends.
  ASSERT_TRUE(StepUntil([&] { return packs()->Progress() > 0; }));
  packs()->Cancel();
  EXPECT_FALSE(packs()->IsRunning());
  packs()->Cancel();  // a second cancel is harmless

  // A new download may start at once; the old worker is waited for first.
  Outcome next;
  ASSERT_TRUE(Start(1, server_->url("/voice/1.zip"), next));
  ASSERT_TRUE(StepUntil([&] { return next.called; }));
  EXPECT_TRUE(next.ok) << next.error;
  // The extra frames give a late callback of the cancelled download a chance to show itself before
  // its absence is checked.
  engine::Director::getInstance()->stepFrames(3);
  EXPECT_FALSE(out.called);
  EXPECT_EQ(ListTree(NewSound()).count("1/sound/voice/man/call.ogg"), 1u);

  // Cancelled, then the whole instance reset (the start scene is gone): still no call.
  Outcome late;
  ASSERT_TRUE(Start(2, server_->url("/stall.zip"), late));
  ASSERT_TRUE(StepUntil([&] { return packs()->Progress() > 0; }));
  packs()->Cancel();
  CVoicePackDownload::ResetForTests();  // waits for the worker
  engine::Director::getInstance()->stepFrames(3);
  EXPECT_FALSE(late.called);
  for (const std::string& path : ListTree(NewSound())) {
    // Pack 1 was installed by the second download and must survive, so the tree is not expected to
    // be empty.
    EXPECT_EQ(path.rfind("1/", 0), 0u) << path;  // no download file or half pack of 2
  }
}

TEST_F(CVoicePackDownloadTest, AStalledTransferTimesOut) {
  CVoicePackDownload::Limits limits;
  // One second is well below the roughly five for which the server holds the stalled transfer, so
  // the client's limit ends it and not the server.
  limits.totalTimeoutSeconds = 1;
  packs()->SetLimits(limits);
  const Outcome out = Fetch(1, "/stall.zip");
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.error.find("Timeout"), std::string::npos) << out.error;
  EXPECT_EQ(ListTree(NewSound()), std::set<std::string>{});
}

}  // namespace
