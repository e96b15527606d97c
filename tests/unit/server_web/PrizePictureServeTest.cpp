// The prize pictures: "/res/prop/<digits>.png" is a file of the picture folder, every other
// name under "/res/prop/" is answered 404 with a log line and never reaches the file
// system; the shipped folder holds a picture for every prop the task catalog names.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "server/store/CServerStore.h"
#include "server/store/TaskCatalog.h"
#include "server/web/CWebService.h"
#include "server/web/PrizePictures.h"

namespace {

using namespace ddzserver;
namespace fs = std::filesystem;

// The first eight bytes are the PNG signature, which the last test compares with the start of each
// shipped picture. The rest is filler that makes the served body recognisable.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";

TEST(PrizePictureServeTest, OnlyDigitNamesWithThePngSuffixMapToAFile) {
  for (const char* good : {"1.png", "20.png", "6076.png", "123456789.png"}) {
    // A good name comes back unchanged and a refused one as the empty string. Nine digits are the
    // longest name accepted.
    EXPECT_EQ(PrizePictureFileName(good), good);
  }
  for (const char* bad : {"", ".png", "png", "1", "1.PNG", "1.png.png", "1.pngx", "1234567890.png", "-1.png",
                          "+1.png", " 1.png", "../1.png", "..", "1/2.png", "sub/1.png", "1\\2.png",
                          "%2F1.png", "1%00.png"}) {
    EXPECT_EQ(PrizePictureFileName(bad), "") << bad;
  }
}

TEST(PrizePictureServeTest, ServesThePicturesAndRefusesHostileNamesWithALogLine) {
  std::string pattern = ::testing::TempDir() + "ddz_prizes_XXXXXX";
  // mkdtemp writes the final name over the X characters in place, so from here on pattern holds
  // the path of the new folder.
  ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
  // The served folder lies one level below the temporary one, which leaves room for 5.png beside
  // it as the target of the names that climb out with "..".
  const std::string folder = pattern + "/prop";
  fs::create_directories(folder + "/sub");
  fs::create_directories(folder + "/7.png");  // a folder with a picture's name is no picture
  std::ofstream(folder + "/20.png", std::ios::binary) << kPng;
  std::ofstream(folder + "/sub/1.png", std::ios::binary) << "inside a subfolder";
  std::ofstream(folder + "/secret.png", std::ios::binary) << "not a prize";
  std::ofstream(pattern + "/5.png", std::ios::binary) << "outside the folder";

  CServerStore store;
  ASSERT_TRUE(store.open(":memory:"));
  CWebActions actions(store, WebSettings{});
  CWebService web(actions);
  web.setPrizePictureFolder(folder);
  // Port 0 lets the system pick a free port, so the client must ask the service for the real one
  // after the start.
  ASSERT_TRUE(web.start("127.0.0.1", 0));
  httplib::Client client("127.0.0.1", web.port());

  auto picture = client.Get("/res/prop/20.png");
  // The result is empty when the request itself failed, and reading its status would then be
  // invalid.
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->body, kPng);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

  const std::string longName = "/res/prop/" + std::string(300, '1') + ".png";
  for (const std::string& path :
       {std::string("/res/prop/../5.png"), std::string("/res/prop/%2e%2e/5.png"),
        std::string("/res/prop/..%2F5.png"), std::string("/res/prop/%2E%2E%2F5.png"),
        std::string("/res/prop/sub%2F1.png"), std::string("/res/prop/sub/1.png"),
        std::string("/res/prop/secret.png"), std::string("/res/prop/20.png%00"),
        std::string("/res/prop/20.png/x"), std::string("/res/prop/"), longName}) {
    // A new capture for each path keeps a line logged for an earlier name from satisfying the
    // check for this one.
    engine::LogCapture log;
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_TRUE(log.contains("prize picture name refused")) << path;
    // These words come from the planted files, so finding one in a body would mean that the file
    // had been read.
    for (const char* leaked : {"inside", "not a prize", "outside"}) {
      EXPECT_EQ(res->body.find(leaked), std::string::npos) << path;
    }
  }
  // Well-formed names whose file is missing or is not a file.
  for (const char* path : {"/res/prop/9.png", "/res/prop/7.png", "/res/prop/5.png"}) {
    // 9.png does not exist, 7.png is a folder, and 5.png exists only outside the served folder.
    // Their names are well formed, so they get past the name check and produce the other log line.
    engine::LogCapture log;
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_TRUE(log.contains("is not available")) << path;
  }
  // The service is stopped before its picture folder is removed, so no request can meet a
  // half-deleted folder.
  web.stop();
  fs::remove_all(pattern);
}

TEST(PrizePictureServeTest, TheShippedFolderHasAPictureForEveryPropTheCatalogNames) {
  const TaskCatalog& catalog = TaskCatalog::Default();
  // A set is used because prizes and daily tasks may name the same prop, and each picture needs
  // checking only once.
  std::set<int> ids = {kWheelChargeProp};
  for (const WheelPrize& prize : catalog.prizes) ids.insert(prize.propId);
  for (const DailyTaskDefinition& task : catalog.daily) ids.insert(task.rewardKind);
  const std::string folder = std::string(DDZ_SOURCE_DIR) + "/server/prizepictures";
  for (int id : ids) {
    const std::string name = std::to_string(id) + ".png";
    std::string bytes;
    ASSERT_TRUE(ReadPrizePicture(folder, name, bytes)) << name;
    // Only the signature is compared, and a file shorter than eight bytes fails as well.
    EXPECT_EQ(bytes.compare(0, 8, kPng, 0, 8), 0) << name;
  }
}

}  // namespace
