/*
 * Checks how the desktop program answers the device calls a phone would serve: by method name,
 * from the command line first, then a settings file, then built-in values. Calls that would leave
 * the program are only logged. The device id and the settings live in a folder handed to the host,
 * so each test gets its own and builds several hosts on it to see what survives between runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CDesktopDeviceHost.h"
#include "engine/core/Log.h"

namespace {

// A fresh writable folder per test, removed afterwards.
class CDesktopDeviceHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs apart. The closing slash is needed
    // because file names are appended directly.
    folder = ::testing::TempDir() + "ddz_desktop_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // Clears what an aborted run with the same process id may have left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // host is built. Binary mode keeps the line ends as given.
    std::ofstream(folder + name, std::ios::binary) << text;
  }
  std::string Text(CDesktopDeviceHost& host, const std::string& method) {
    std::string out;
    // The marker tells a method without an answer from one that answers with an empty string.
    return host.CallStaticString(method, out) ? out : "<missing>";
  }
  std::string folder;
};

TEST_F(CDesktopDeviceHostTest, DeviceIdIsMadeOnceAndKeptInTheWritableFolder) {
  std::string first;
  {
    // This host is gone before the next one is made, so an equal id can only have come through the
    // folder.
    CDesktopDeviceHost host(folder, {});
    first = host.DeviceId();
  }
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  CDesktopDeviceHost again(folder, {});
  EXPECT_EQ(again.DeviceId(), first);
  EXPECT_EQ(Text(again, "getIMEI"), first);
  // The Wi-Fi MAC the guest account is derived from follows the id, so it is kept too.
  EXPECT_EQ(Text(again, "getWlanMac"), "02:" + first.substr(0, 2) + ":" + first.substr(2, 2) +
                                           ":" + first.substr(4, 2) + ":" + first.substr(6, 2) +
                                           ":" + first.substr(8, 2));
  EXPECT_NE(CDesktopDeviceHost::MakeDeviceId(), CDesktopDeviceHost::MakeDeviceId());

  // A damaged file is replaced by a new id.
  Write(CDesktopDeviceHost::kDeviceIdFile, "not an id\n");
  CDesktopDeviceHost replaced(folder, {});
  EXPECT_NE(replaced.DeviceId(), first);
  // A third host gets the same id, which shows that the new id was written over the damaged file
  // and not just kept in memory.
  EXPECT_EQ(CDesktopDeviceHost(folder, {}).DeviceId(), replaced.DeviceId());
}

TEST_F(CDesktopDeviceHostTest, CommandLineOverridesSettingsFileOverridesDefaults) {
  Write(CDesktopDeviceHost::kSettingsFile,
        "# device answers\n"
        "GetChannelId = 12\n"
        "getVersionName=2.0.0\n"
        "GetEquipmentType=3\n"
        "getAPILevel=abc\n"
        "no separator here\n");
  engine::LogCapture capture;
  // getVersionName is set in both places, and 9.9.9 from the command line wins over 2.0.0 from the
  // file.
  CDesktopDeviceHost host(folder, {{"getVersionName", "9.9.9"}, {"getProvider", "中国移动"}});

  EXPECT_EQ(Text(host, "GetChannelId"), "12");
  EXPECT_EQ(Text(host, "getVersionName"), "9.9.9");
  EXPECT_EQ(Text(host, "getProvider"), "中国移动");
  EXPECT_EQ(Text(host, "GetPackageName"), "com.korvane.ddz");
  EXPECT_EQ(Text(host, "noSuchMethod"), "<missing>");
  EXPECT_TRUE(capture.contains(":6 is not \"method=value\""));

  // The odd start value proves that the first call writes its result; the 3 still there at the end
  // proves that a refused call leaves the output alone.
  int value = -7;
  EXPECT_TRUE(host.CallStaticInt("GetEquipmentType", value));
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(host.CallStaticInt("getAPILevel", value)) << "not an integer";
  EXPECT_FALSE(host.CallStaticInt("noSuchMethod", value));
  EXPECT_EQ(value, 3);
}

TEST_F(CDesktopDeviceHostTest, OutsideCallsAreOnlyLoggedWithControlCharactersEscaped) {
  CDesktopDeviceHost host(folder, {});
  engine::LogCapture capture;
  EXPECT_TRUE(
      host.CallStaticVoid("openURL", "(Ljava/lang/String;Ljava/lang/String;)V",
                          {CHostArg::String("http://x/\n; rm -rf ~"), CHostArg::String("1")}));
  // The newline in the address is written as \x0A, so one call stays one log line.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("openURL(\"http://x/\\x0A; rm -rf ~\", \"1\")"),
            std::string::npos);
}

}  // namespace
