/*
 * Checks over real HTTP that a voice pack in the configured folder is served byte for byte as a
 * zip, and that a missing pack, other files and paths leading out of the folder get 404.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/store/CServerStore.h"
#include "server/web/CWebService.h"

namespace {

using namespace ddzserver;
namespace fs = std::filesystem;

TEST(CWebServiceVoicePackTest, ServesTheTwoPacksAndNothingElseOfTheFolder) {
  std::string pattern = ::testing::TempDir() + "ddz_packs_XXXXXX";
  // mkdtemp writes the real name over the six X characters, so it needs a writable buffer, and
  // pattern holds the created folder afterwards.
  ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
  const std::string folder = pattern + "/packs";
  fs::create_directories(folder);
  // The explicit length of 12 keeps the zero byte in the body; without it the string would end
  // after "one".
  std::ofstream(folder + "/1.zip", std::ios::binary) << std::string("PK\x03\x04one\0pack", 12);
  std::ofstream(folder + "/secret.txt") << "not for download";
  std::ofstream(pattern + "/outside.zip") << "outside";

  CServerStore store;
  ASSERT_TRUE(store.open(":memory:"));
  CWebActions actions(store, WebSettings{});
  CWebService web(actions);
  web.setVoicePackFolder(folder);
  ASSERT_TRUE(web.start("127.0.0.1", 0));
  httplib::Client client("127.0.0.1", web.port());

  auto pack = client.Get("/voice/1.zip");
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->status, 200);
  EXPECT_EQ(pack->body, std::string("PK\x03\x04one\0pack", 12));
  EXPECT_EQ(pack->get_header_value("Content-Type"), "application/zip");

  // Pack 2 is not in the folder; the other names match no route at all.
  for (const char* path :
       {"/voice/2.zip", "/voice/3.zip", "/voice/secret.txt", "/voice/../outside.zip",
        "/voice/%2e%2e/outside.zip", "/voice/1.zip/x", "/voice/11.zip"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    // Both marker texts are searched for, so file contents sent along with a 404 would fail too.
    EXPECT_EQ(res->body.find("not for download"), std::string::npos) << path;
    EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
  }
  web.stop();
  fs::remove_all(pattern);
}

}  // namespace
