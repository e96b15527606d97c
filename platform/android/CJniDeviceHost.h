// The device host reached through JNI: static methods of the host class, looked up by
// name and signature on every call. A method that is not there (or that throws) makes
// the call yield its default; the pending Java exception is cleared.
//
// Threads: the rendering thread (the bridge's only caller).
#pragma once

#include <jni.h>

#include "base/DeviceBridge.h"

class CJniDeviceHost : public CDeviceHost {
 public:
  static constexpr const char* kHostClass = "com/korvane/ddz/pelgo";

  bool CallStaticString(const std::string& method, std::string& out) override;
  bool CallStaticInt(const std::string& method, int& out) override;
  bool CallStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<CHostArg>& args) override;
  // Through java.lang.String: new String(bytes, from).getBytes(to).
  bool ConvertCharset(std::string& text, const char* from, const char* to) override;

 private:
  // The environment of the calling thread, or null (logged) when there is none.
  static JNIEnv* Env(const char* method);
  // The host class (a global reference kept once found), or null.
  static jclass HostClass(JNIEnv* env);
  static jmethodID FindMethod(JNIEnv* env, jclass cls, const std::string& method,
                              const char* signature);
};
