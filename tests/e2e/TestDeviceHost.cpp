/*
 * Answers the client's device calls from a table of texts and a few fixed numbers. The constructor
 * fills the table from a digest of the seed, so equal seeds give equal identifiers. Void calls are
 * only recorded.
 */
#include "TestDeviceHost.h"

#include "base/Utils.h"

namespace e2e {

TestDeviceHost::TestDeviceHost(const std::string& seed, const std::string& versionName) {
  const std::string digest = getMD5(seed);
  // The prefix 02 marks a locally administered address. The IMEI text is 2 + 13 = 15 characters
  // long.
  texts_ = {{"getWlanMac", "02:00:" + digest.substr(0, 2) + ":" + digest.substr(2, 2) + ":" +
                               digest.substr(4, 2) + ":" + digest.substr(6, 2)},
            {"getIMEI", "86" + digest.substr(8, 13)},
            {"getAndroidID", digest.substr(16, 16)},
            {"GetPackageName", "com.korvane.ddz"},
            {"GetChannelId", "1007"}};
  if (!versionName.empty()) texts_["getVersionName"] = versionName;
}

bool TestDeviceHost::CallStaticString(const std::string& method, std::string& out) {
  auto it = texts_.find(method);
  // An unknown method returns false and leaves out untouched.
  if (it == texts_.end()) return false;
  out = it->second;
  return true;
}

bool TestDeviceHost::CallStaticInt(const std::string& method, int& out) {
  if (method == "getAPILevel") {
    out = apiLevel_;
  } else if (method == "GetEquipmentType") {
    out = 2;
  } else {
    return false;
  }
  return true;
}

bool TestDeviceHost::CallStaticVoid(const std::string& method, const std::string&,
                                    const std::vector<CHostArg>& args) {
  // Only the first argument's text is kept; a call without arguments is recorded as "name()".
  voidCalls_.push_back(method + "(" + (args.empty() ? std::string() : args.front().text) + ")");
  return true;
}

}  // namespace e2e
