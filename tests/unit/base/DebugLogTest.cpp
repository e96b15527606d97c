/*
 * Checks the debug log by writing through FileLogEx or OutDeviceLogStringEx and reading
 * LandLog.txt back from a temporary folder. The fixture points the log at its folder before each
 * test, LinesOf cuts the file into lines and MessageOf strips the stamp, so the tests compare bare
 * messages. Log folder, file utilities and device host outlive a test, so teardown resets all
 * three.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "base/DebugLog.h"
#include "base/DeviceBridge.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

// True when `text` starts with a time stamp "[yy-mm-dd hh:mm:ss]".
bool StartsWithStamp(const std::string& text) {
  // A '0' stands for one digit and other characters for themselves. Ranges are not checked:
  // "[99-99-99 99:99:99]" matches too.
  const std::string pattern = "[00-00-00 00:00:00]";
  if (text.size() < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == '0' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}
// 17 characters of date, space and time plus the two brackets.
constexpr size_t kStampLength = 19;

// Splits the log file into its lines, each without its "\r\n" ending.
std::vector<std::string> LinesOf(const std::string& content) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(content.substr(start, end - start));
  }
  // After the last "\r\n", `start` lies just behind it. "ab\r\ncd" leaves start 4 against size 6
  // and fails; an empty file gives no lines and passes.
  EXPECT_EQ(start, content.size()) << "the file ends inside a line";
  return lines;
}

// The message of a file line: behind the stamp and two spaces.
std::string MessageOf(const std::string& line) {
  // The stamp check must come first: it guarantees 19 characters, without which compare() could
  // throw for a position past the end.
  EXPECT_TRUE(StartsWithStamp(line) && line.compare(kStampLength, 2, "  ") == 0)
      << line.substr(0, 40);
  // EXPECT_TRUE does not stop the test, so a short line has to be handled here or substr() could
  // throw.
  return line.size() < kStampLength + 2 ? "" : line.substr(kStampLength + 2);
}

class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDebugLogFolder(folder_.path()); }
  void TearDown() override {
    // Runs before folder_ is destroyed, so the log no longer points at the folder when that is
    // deleted.
    SetDebugLogFolder("");
    engine::FileUtils::resetForTests();
    SetDeviceHost(nullptr);
  }
  std::vector<std::string> Lines() const { return LinesOf(folder_.Read("LandLog.txt")); }
  TempFolder folder_;
};

TEST_F(DebugLogTest, AppendsOneStampedLinePerCall) {
  EXPECT_EQ(GetDebugLogFilePath(), folder_.path() + "LandLog.txt");
  FileLogEx("connect %s:%d", "127.0.0.1", 8100);
  FileLogEx("%s", "second");
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(MessageOf(lines[0]), "connect 127.0.0.1:8100");
  EXPECT_EQ(MessageOf(lines[1]), "second");
}

TEST_F(DebugLogTest, MessagesAreCutAt16384Characters) {
  const std::string exact(16384, 'a');
  FileLogEx("%s", exact.c_str());
  // 16386 characters go in; the trailing "bc" is dropped, while a message of exactly 16384 is kept
  // whole.
  FileLogEx("%s", (exact + "bc").c_str());
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(MessageOf(lines[0]), exact);
  EXPECT_EQ(MessageOf(lines[1]), exact);
}

TEST_F(DebugLogTest, DefaultsToTheWritableFolder) {
  TempFolder writable;
  ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(writable.path()));
  // An empty folder selects the fallback, here the writable path set above.
  SetDebugLogFolder("");
  EXPECT_EQ(GetDebugLogFilePath(), writable.path() + "LandLog.txt");
  FileLogEx("on desktop");
  EXPECT_EQ(LinesOf(writable.Read("LandLog.txt")).size(), 1u);
}

TEST_F(DebugLogTest, AnUnwritableFolderDropsTheLineSilently) {
  folder_.Write("not_a_folder", "x");
  // Two ways to fail: the parent folders do not exist, or a component of the path is a regular
  // file.
  for (const std::string& folder :
       {folder_.path() + "missing/deeper/", folder_.path() + "not_a_folder/"}) {
    SetDebugLogFolder(folder);
    // A fresh capture per folder shows that the failure is not reported to the engine log either.
    engine::LogCapture log;
    FileLogEx("lost %d", 1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(folder + "LandLog.txt"));
  }
  SetDebugLogFolder(folder_.path());
  FileLogEx("kept");
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(DebugLogTest, TwoThreadsAppendWholeLines) {
  constexpr int kPerThread = 200;
  auto writer = [](const char* who) {
    for (int i = 0; i < kPerThread; ++i) FileLogEx("%s line %d", who, i);
  };
  std::thread network(writer, "network");
  // The main thread is the second writer; join() must precede reading, or lines could still be
  // missing.
  writer("main");
  network.join();

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u * kPerThread);
  // Number expected next from each writer. The two may interleave freely, but a torn, lost or
  // reordered line breaks the comparison below.
  int next[2] = {0, 0};
  for (const std::string& line : lines) {
    const std::string message = MessageOf(line);
    const int who = message.rfind("main line ", 0) == 0 ? 0 : 1;
    const std::string prefix = who == 0 ? "main line " : "network line ";
    ASSERT_EQ(message, prefix + std::to_string(next[who])) << "lines of one thread in order";
    ++next[who];
  }
}

// Answers every string call with a text named after the method.
class NamedAnswerHost : public CDeviceHost {
 public:
  bool CallStaticString(const std::string& method, std::string& out) override {
    // Distinct answers make swapped fields visible in the status line.
    out = "v_" + method;
    return true;
  }
  bool CallStaticInt(const std::string&, int&) override { return false; }
  bool CallStaticVoid(const std::string&, const std::string&,
                      const std::vector<CHostArg>&) override {
    return false;
  }
};

TEST_F(DebugLogTest, DeviceStatusLineGoesToConsoleAndFile) {
  SetDeviceHost(std::make_unique<NamedAnswerHost>());
  const std::string status = "UserID:42 , ChannleID:" + getChannelId() +
                             " , NetWork:" + getCurrentNetworkType() +
                             " , ProviderID:" + getProvider() + " , Wifi:" + getWifiRssi();
  engine::LogCapture log;
  OutDeviceLogStringEx(42);

  // The console line is "[stamp] status"; the file line carries it as its message.
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string console = log.lines()[0];
  EXPECT_TRUE(StartsWithStamp(console)) << console;
  // One space follows the stamp on the console, two in the file.
  EXPECT_EQ(console.substr(kStampLength), " " + status);

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The file line therefore holds two stamps: its own, removed by MessageOf, and the console's.
  EXPECT_EQ(MessageOf(lines[0]), log.lines()[0]);
}

}  // namespace
