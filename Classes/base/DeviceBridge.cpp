/*
 * Routes device calls to the installed host and supplies a default when the host does not find the
 * method. The free functions at the end name a method, and the small helpers turn the host's
 * answer into a text, a number or nothing. The host is fetched anew for each call, so a newly
 * installed one serves the next call. Method names and signatures are a contract with the host
 * class and have to change on both sides together.
 */
#include "base/DeviceBridge.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "base/SoundSwitches.h"

namespace {

// Finds no method: every bridge call yields its default until a real host is installed.
class CNoDeviceHost : public CDeviceHost {
 public:
  bool CallStaticString(const std::string&, std::string&) override { return false; }
  bool CallStaticInt(const std::string&, int&) override { return false; }
  bool CallStaticVoid(const std::string&, const std::string&,
                      const std::vector<CHostArg>&) override {
    return false;
  }
};

std::unique_ptr<CDeviceHost>& InstalledHost() {
  static std::unique_ptr<CDeviceHost> host = std::make_unique<CNoDeviceHost>();
  return host;
}

// GB2312 is a subset of GBK; converting through GBK also accepts the GBK-only
// characters that servers and hosts send under the older name.
const char* IconvName(const char* charset) {
  return std::strcmp(charset, "GB2312") == 0 ? "GBK" : charset;
}

std::string HostText(const char* method) {
  std::string value;
  // On failure the default is returned whatever the host may have left in `value`.
  if (!GetDeviceHost()->CallStaticString(method, value)) return "";
  return value;
}

// The host answers "-" when it has no value.
std::string HostTextOrEmpty(const char* method) {
  std::string value = HostText(method);
  return value == "-" ? "" : value;
}

int HostInt(const char* method, int fallback) {
  int value = 0;
  return GetDeviceHost()->CallStaticInt(method, value) ? value : fallback;
}

void HostVoid(const char* method, const char* signature, std::vector<CHostArg> args) {
  // The result is dropped, so callers cannot tell a missing method from a completed call.
  GetDeviceHost()->CallStaticVoid(method, signature, args);
}

constexpr const char* kOneString = "(Ljava/lang/String;)V";

}  // namespace

// Converts into a separate buffer that grows on demand, and replaces `text` only after both the
// conversion and the final flush succeeded; each failure path leaves it unchanged.
bool CDeviceHost::ConvertCharset(std::string& text, const char* from, const char* to) {
  if (text.empty()) return true;
  iconv_t cd = iconv_open(IconvName(to), IconvName(from));
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;

  // A first guess that usually avoids growing: 10 bytes of GBK hold 5 two-byte characters, which
  // take 15 bytes in UTF-8, and the buffer has 36.
  std::string out(text.size() * 2 + 16, '\0');
  char* in = text.data();
  size_t inLeft = text.size();
  size_t used = 0;
  bool ok = true;
  while (inLeft > 0) {
    // Worked out again on each pass, because a resize may move the buffer; `used` is the offset
    // that survives it.
    char* dst = out.data() + used;
    size_t dstLeft = out.size() - used;
    size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    // Updated before the result is checked, since iconv may have written part of the output before
    // it reports an error.
    used = out.size() - dstLeft;
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) {
      // iconv has advanced `in` and `inLeft` past what it converted, so the next pass resumes
      // there with more room.
      out.resize(out.size() * 2);
      continue;
    }
    ok = false;  // EILSEQ (invalid byte) or EINVAL (cut multibyte sequence)
    break;
  }
  if (ok) {
    // Flush any shift state of stateful encodings.
    for (;;) {
      char* dst = out.data() + used;
      size_t dstLeft = out.size() - used;
      // A null input asks iconv to write the closing sequence, which can also run out of room and
      // is then repeated in a larger buffer.
      size_t rc = iconv(cd, nullptr, nullptr, &dst, &dstLeft);
      used = out.size() - dstLeft;
      if (rc != static_cast<size_t>(-1)) break;
      if (errno != E2BIG) {
        ok = false;
        break;
      }
      out.resize(out.size() * 2);
    }
  }
  iconv_close(cd);
  if (!ok) return false;
  out.resize(used);
  // Only now may `text` change: `in` pointed into it during the whole conversion.
  text = std::move(out);
  return true;
}

CDeviceHost* GetDeviceHost() { return InstalledHost().get(); }

std::unique_ptr<CDeviceHost> SetDeviceHost(std::unique_ptr<CDeviceHost> host) {
  // Replaced before the swap, so GetDeviceHost never yields null and the helpers can call through
  // it unchecked.
  if (!host) host = std::make_unique<CNoDeviceHost>();
  std::unique_ptr<CDeviceHost> previous = std::move(InstalledHost());
  InstalledHost() = std::move(host);
  return previous;
}

// Getters built on HostTextOrEmpty read "-" as empty; those built on HostText pass it on as it is.
std::string getGetDeviceID() { return HostTextOrEmpty("getIMEI"); }
std::string getWlanMacAddr() { return HostTextOrEmpty("getWlanMac"); }
std::string getAndroidID() { return HostTextOrEmpty("getAndroidID"); }
std::string getVersionName() { return HostText("getVersionName"); }
std::string getPackageName() { return HostText("GetPackageName"); }
std::string getRecommenderID() { return HostText("GetRecommenderID"); }
std::string getChannelId() { return HostText("GetChannelId"); }
std::string getWifiRssi() { return HostTextOrEmpty("getWifiRssi"); }
std::string getCurrentNetworkType() { return HostTextOrEmpty("getCurrentNetworkType"); }
std::string getProvider() { return HostTextOrEmpty("getProvider"); }
// The fallback -1 can be told apart from a host that answers 0; the API level below uses 0
// instead.
int GetUserEquipmentType() { return HostInt("GetEquipmentType", -1); }
int getAndroidAPILevel() { return HostInt("getAPILevel", 0); }

void openURL(const std::string& address, int n) {
  // The number travels as text because the signature declares two strings: 3 is sent as "3".
  HostVoid("openURL", "(Ljava/lang/String;Ljava/lang/String;)V",
           {CHostArg::String(address), CHostArg::String(std::to_string(n))});
}

void downloadAPK(const std::string& address) {
  HostVoid("downloadAPK", kOneString, {CHostArg::String(address)});
}

void makePhoneCall(const std::string& number) {
  HostVoid("makePhoneCall", kOneString, {CHostArg::String(number)});
}

void setnumcont(const std::string& text) {
  HostVoid("setnumcont", kOneString, {CHostArg::String(text)});
}

void Vibrator(int ms) {
  // The switch is read on each call, so turning it off takes effect at once and the host is not
  // asked.
  if (!g_Vibrator) return;
  HostVoid("vibrate", "(I)V", {CHostArg::Int(ms)});
}

void sharedToWX(int target, const std::string& content, const std::string& link,
                const std::string& extra) {
  // The arguments must follow the signature in number, order and type: one int, then three
  // strings.
  HostVoid("SharedToWX", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           {CHostArg::Int(target), CHostArg::String(content), CHostArg::String(link),
            CHostArg::String(extra)});
}

void sharedToQQ(const std::string& title, const std::string& content, const std::string& link,
                const std::string& icon) {
  HostVoid("SharedToQQ",
           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           {CHostArg::String(title), CHostArg::String(content), CHostArg::String(link),
            CHostArg::String(icon)});
}
