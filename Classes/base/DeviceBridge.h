// Device bridge: the library's only way to reach the device host. Every call goes to a
// static method of the host class, looked up by name and JNI signature; when the lookup
// fails the call does nothing and yields its default.
//
// The free functions below implement the library's side (defaults, "-" read as empty);
// a CDeviceHost implements the host's side: JNI on Android, settings on the desktop.
//
// Threads: main (rendering) thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One argument of a host call: a Java int or a Java string (UTF-8 here).
struct CHostArg {
  enum class Kind { Int, String };
  Kind kind;
  int intValue = 0;
  std::string text;
  static CHostArg Int(int v) { return {Kind::Int, v, {}}; }
  static CHostArg String(std::string s) { return {Kind::String, 0, std::move(s)}; }
};

class CDeviceHost {
 public:
  virtual ~CDeviceHost() = default;
  // Static methods of the host class. Each returns false when the method is not found
  // (nothing is called then).
  virtual bool CallStaticString(const std::string& method,
                                std::string& out) = 0;                  // ()Ljava/lang/String;
  virtual bool CallStaticInt(const std::string& method, int& out) = 0;  // ()I
  virtual bool CallStaticVoid(const std::string& method, const std::string& signature,
                              const std::vector<CHostArg>& args) = 0;
  // Converts `text` from one charset to the other ("UTF-8", "GB2312" or "GBK"); false
  // when it cannot (invalid or cut input, unknown charset; the text is then unchanged).
  // An empty text converts to the empty text. The default goes through iconv and reads
  // "GB2312" as "GBK", its superset.
  virtual bool ConvertCharset(std::string& text, const char* from, const char* to);
};

// The installed host; a host that finds no method (every call yields its default) until
// one is installed. SetDeviceHost returns the previous one; installing null restores the
// host that finds no method (test fixtures do that in TearDown).
CDeviceHost* GetDeviceHost();
std::unique_ptr<CDeviceHost> SetDeviceHost(std::unique_ptr<CDeviceHost> host);

std::string getGetDeviceID();
std::string getWlanMacAddr();
std::string getAndroidID();
std::string getVersionName();
std::string getPackageName();
std::string getRecommenderID();
std::string getChannelId();
std::string getWifiRssi();
std::string getCurrentNetworkType();
std::string getProvider();
int GetUserEquipmentType();
int getAndroidAPILevel();
void openURL(const std::string& address, int n);
void downloadAPK(const std::string& address);
void makePhoneCall(const std::string& number);
void setnumcont(const std::string& text);
// Asks the host to vibrate for `ms` milliseconds, only while the switch g_Vibrator is set.
void Vibrator(int ms);
// `extra` stays "" for every share the client makes.
void sharedToWX(int target, const std::string& content, const std::string& link,
                const std::string& extra = "");
void sharedToQQ(const std::string& title, const std::string& content, const std::string& link,
                const std::string& icon);
