/*
 * Checks the device bridge from both ends: free functions such as getChannelId or openURL are
 * called, and a fake host records or answers what reaches it. The fixture installs a new FakeHost
 * per test and keeps a plain pointer to it, through which tests fill its tables and read its
 * recorded calls. Further tests cover the default host, the charset conversion inherited from
 * CDeviceHost, and the share texts, which come from configuration files and not from the host.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/CGlobal.h"
#include "base/DeviceBridge.h"
#include "base/ShareInfo.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

// One recorded void call, stored by value so that it can be inspected after the bridge function
// has returned.
struct VoidCall {
  std::string method;
  std::string signature;
  std::vector<CHostArg> args;
};

// Answers from fixed tables; a method missing from a table is "not found".
class FakeHost : public CDeviceHost {
 public:
  // Both tables are keyed by the host's method name, not by the name of the C++ getter.
  std::map<std::string, std::string> texts;
  std::map<std::string, int> ints;
  std::vector<VoidCall> calls;

  bool CallStaticString(const std::string& method, std::string& out) override {
    auto it = texts.find(method);
    if (it == texts.end()) return false;
    out = it->second;
    return true;
  }
  bool CallStaticInt(const std::string& method, int& out) override {
    auto it = ints.find(method);
    if (it == ints.end()) return false;
    out = it->second;
    return true;
  }
  bool CallStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<CHostArg>& args) override {
    // Accepts any method name, so a wrong one shows up in the recorded call, not as a failed
    // return.
    calls.push_back({method, signature, args});
    return true;
  }
};

class DeviceBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeHost>();
    // The pointer must be taken before std::move empties `fake`. The bridge owns the host from
    // then on; `host` is for use only while it stays installed.
    host = fake.get();
    SetDeviceHost(std::move(fake));
  }
  void TearDown() override { SetDeviceHost(nullptr); }
  FakeHost* host = nullptr;
};

using Getter = std::string (*)();
struct TextCase {
  const char* hostMethod;
  Getter getter;
  // True where the getter turns the host's "-" into an empty text; otherwise "-" is passed on.
  bool dashMeansEmpty;
};

const TextCase kTextCases[] = {
    {"getIMEI", getGetDeviceID, true},
    {"getWlanMac", getWlanMacAddr, true},
    {"getAndroidID", getAndroidID, true},
    {"getVersionName", getVersionName, false},
    {"GetPackageName", getPackageName, false},
    {"GetRecommenderID", getRecommenderID, false},
    {"GetChannelId", getChannelId, false},
    {"getWifiRssi", getWifiRssi, true},
    {"getCurrentNetworkType", getCurrentNetworkType, true},
    {"getProvider", getProvider, true},
};

TEST_F(DeviceBridgeTest, TextGettersAskTheirHostMethodAndReadDashAsEmptyWhereDue) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.hostMethod);
    // Leaves no answers from the previous round, so a getter that asks for another method name
    // gets "" and fails the second check.
    host->texts.clear();
    EXPECT_EQ(c.getter(), "") << "missing method yields the empty text";
    host->texts[c.hostMethod] = "中国 value";
    EXPECT_EQ(c.getter(), "中国 value");
    host->texts[c.hostMethod] = "-";
    // For example "-" from getIMEI reads as "", but "-" from getVersionName stays "-".
    EXPECT_EQ(c.getter(), c.dashMeansEmpty ? "" : "-");
  }
}

TEST_F(DeviceBridgeTest, IntegerGettersYieldTheirDefaultsWhenTheMethodIsMissing) {
  EXPECT_EQ(GetUserEquipmentType(), -1);
  EXPECT_EQ(getAndroidAPILevel(), 0);
  // The 0 for GetEquipmentType shows that a zero the host really returned is not mistaken for a
  // missing method, which gives -1.
  host->ints = {{"GetEquipmentType", 0}, {"getAPILevel", 19}};
  EXPECT_EQ(GetUserEquipmentType(), 0);
  EXPECT_EQ(getAndroidAPILevel(), 19);
}

TEST_F(DeviceBridgeTest, VoidCallsUseTheHostSignaturesAndArguments) {
  // The number travels as text: the host receives "42" as a second String, not as an int.
  openURL("http://a/b", 42);
  downloadAPK("http://a/c.apk");
  makePhoneCall("10086");
  setnumcont("7788");
  sharedToWX(1, "内容", "http://l/1");
  sharedToQQ("t", "c", "http://l/2", "http://i");

  // JNI type descriptor of a Java String; "I" below is an int and ")V" a void return. One argument
  // gives "(Ljava/lang/String;)V".
  const std::string s = "Ljava/lang/String;";
  struct Expected {
    const char* method;
    std::string signature;
    // In the SharedToWX row the first "" only holds the place of the int argument, which is
    // checked separately; the last "" is a real empty string that must arrive.
    std::vector<std::string> texts;
  };
  const std::vector<Expected> expected = {
      {"openURL", "(" + s + s + ")V", {"http://a/b", "42"}},
      {"downloadAPK", "(" + s + ")V", {"http://a/c.apk"}},
      {"makePhoneCall", "(" + s + ")V", {"10086"}},
      {"setnumcont", "(" + s + ")V", {"7788"}},
      {"SharedToWX", "(I" + s + s + s + ")V", {"", "内容", "http://l/1", ""}},
      {"SharedToQQ", "(" + s + s + s + s + ")V", {"t", "c", "http://l/2", "http://i"}},
  };
  // Must be an ASSERT: the loop indexes host->calls by the same positions, and calls are expected
  // in the order made above.
  ASSERT_EQ(host->calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].method);
    const VoidCall& call = host->calls[i];
    EXPECT_EQ(call.method, expected[i].method);
    EXPECT_EQ(call.signature, expected[i].signature);
    ASSERT_EQ(call.args.size(), expected[i].texts.size());
    for (size_t a = 0; a < call.args.size(); ++a) {
      if (call.method == "SharedToWX" && a == 0) {
        EXPECT_EQ(call.args[a].kind, CHostArg::Kind::Int);
        EXPECT_EQ(call.args[a].intValue, 1);
      } else {
        EXPECT_EQ(call.args[a].kind, CHostArg::Kind::String);
        EXPECT_EQ(call.args[a].text, expected[i].texts[a]);
      }
    }
  }
}

TEST(DeviceBridgeDefaultHost, FindsNoMethodSoEveryCallYieldsItsDefault) {
  // Null does not leave the bridge without a host: GetDeviceHost() below still returns one that
  // can be called and reports false.
  SetDeviceHost(nullptr);
  EXPECT_EQ(getGetDeviceID(), "");
  EXPECT_EQ(getChannelId(), "");
  EXPECT_EQ(GetUserEquipmentType(), -1);
  EXPECT_EQ(getAndroidAPILevel(), 0);
  openURL("http://a", 1);  // nothing to observe but that it returns
  std::string out;
  EXPECT_FALSE(GetDeviceHost()->CallStaticString("getIMEI", out));
}

// The charset conversion of the base host (iconv), as the desktop uses it.
TEST(DeviceHostConvertCharset, ConvertsChineseBothWaysAndKeepsInvalidInput) {
  FakeHost host;
  const std::string utf8 = "斗地主 ok";
  const std::string gbk = "\xB6\xB7\xB5\xD8\xD6\xF7 ok";

  // The conversion works in place, so the second call starts from the GBK bytes the first one left
  // in `text`.
  std::string text = utf8;
  ASSERT_TRUE(host.ConvertCharset(text, "UTF-8", "GB2312"));
  EXPECT_EQ(text, gbk);
  ASSERT_TRUE(host.ConvertCharset(text, "GBK", "UTF-8"));
  EXPECT_EQ(text, utf8);

  // A character in GBK but not in GB2312 survives the "GB2312" name (read as GBK).
  text = "\xE4\xB8\x80\xE5\x96\x86";  // a common and a GBK-only character
  ASSERT_TRUE(host.ConvertCharset(text, "UTF-8", "GB2312"));
  std::string back = text;
  ASSERT_TRUE(host.ConvertCharset(back, "GB2312", "UTF-8"));
  EXPECT_EQ(back, "\xE4\xB8\x80\xE5\x96\x86");

  std::string empty;
  // An empty text counts as converted here, unlike in GBKToUTF8 and UTF8ToGBK, which report -1 for
  // it.
  EXPECT_TRUE(host.ConvertCharset(empty, "UTF-8", "GBK"));
  EXPECT_EQ(empty, "");

  struct Bad {
    std::string text;
    const char* from;
    const char* to;
  };
  const Bad bad[] = {
      {"ab\xFF\xFE", "UTF-8", "GBK"},  // not UTF-8
      {"ab\xE6\x96", "UTF-8", "GBK"},  // cut UTF-8 sequence
      {"ab\xB6", "GBK", "UTF-8"},      // cut GBK pair
      {"abc", "NO-SUCH-CHARSET", "UTF-8"},
  };
  for (const Bad& b : bad) {
    // Works on a copy so that the original bytes remain for comparison after the failed call.
    std::string t = b.text;
    EXPECT_FALSE(host.ConvertCharset(t, b.from, b.to)) << b.from << " -> " << b.to;
    EXPECT_EQ(t, b.text) << "an unconvertible text stays as it was";
  }
}

TEST(DeviceBridgeShareInfo, TakesTheShareTextsAndAppendsTheUserId) {
  engine::Director::resetForTests();
  engine::FileUtils::getInstance()->setSearchPaths({DDZ_SOURCE_DIR "/tests/fixtures/app/"});
  CGlobal::ResetForTests();

  // The largest 32-bit id; formatted as a signed number it would end the link in "-1".
  ShareInfo info = GetShareInfo(4294967295u);
  EXPECT_EQ(info.title, "斗地主");
  EXPECT_EQ(info.content, "一起来玩");
  EXPECT_EQ(info.link, "http://share.example/u?id=4294967295");
  EXPECT_EQ(info.icon, "http://share.example/icon.png");
  // An id of 0 is appended like any other, not left out.
  EXPECT_EQ(GetShareLink(0), "http://share.example/u?id=0");

  // The file utilities are reset before CGlobal, so that its reload cannot pick up the fixture
  // texts again.
  engine::FileUtils::resetForTests();
  engine::LogCapture quiet;  // the reload without search paths finds no file
  CGlobal::ResetForTests();
}

}  // namespace
