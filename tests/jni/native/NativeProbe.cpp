// Test-only natives of com.korvane.ddz.test.NativeProbe: they let the Java test watch
// notifications, engine events, the delegate and the running scene, and call the device
// bridge. Linked into libddz_jni.so only when the JNI test is built.
#include <jni.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "JniContext.h"
#include "base/CMessageCenter.h"
#include "base/DeviceBridge.h"
#include "engine/core/Director.h"

namespace {

// Hashes the calling thread's id, so a token is good only for telling whether two calls ran on the
// same thread. The cast to jlong can make it negative. Notify prints it as signed decimal, which
// matches how Java prints the long that threadToken returns.
jlong ThreadToken() {
  return static_cast<jlong>(std::hash<std::thread::id>()(std::this_thread::get_id()));
}

// Records "id@thread" for every notification of the ids it listens to.
class ProbeMonitor : public CNotifyMonitor {
 public:
  // Runs on whichever thread delivers the notification and records that thread's token. The lock
  // is needed because takeDeliveries may swap the log out from another thread. Two notifications
  // of id 5 on a thread with token 77 give "5@77,5@77".
  void Notify(CNotification* n) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (!log.empty()) log += ",";
    log += std::to_string(n->id) + "@" + std::to_string(ThreadToken());
  }
  std::mutex mutex;
  std::string log;
};

// Built on first use and kept until the process ends, so the raw pointer handed to the message
// center stays valid without being removed.
ProbeMonitor& Monitor() {
  static ProbeMonitor monitor;
  return monitor;
}

std::string& EngineEvents() {
  static std::string events;
  return events;
}

// Calls one bridge function chosen by name and turns its result into text, numbers in decimal. An
// unknown name comes back as a message, so a typing error in the Java test is not mistaken for an
// action's empty result.
std::string BridgeCall(const std::string& name, int n, const std::vector<std::string>& a) {
  // An argument the caller left out reads as an empty string instead of indexing past the vector.
  auto arg = [&a](size_t i) { return i < a.size() ? a[i] : std::string(); };
  if (name == "getGetDeviceID") return getGetDeviceID();
  if (name == "getWlanMacAddr") return getWlanMacAddr();
  if (name == "getAndroidID") return getAndroidID();
  if (name == "getVersionName") return getVersionName();
  if (name == "getPackageName") return getPackageName();
  if (name == "getRecommenderID") return getRecommenderID();
  if (name == "getChannelId") return getChannelId();
  if (name == "getWifiRssi") return getWifiRssi();
  if (name == "getCurrentNetworkType") return getCurrentNetworkType();
  if (name == "getProvider") return getProvider();
  if (name == "GetUserEquipmentType") return std::to_string(GetUserEquipmentType());
  if (name == "getAndroidAPILevel") return std::to_string(getAndroidAPILevel());
  // From here on the calls give no value and share the empty return at the end. The number n
  // matters only to openURL and sharedToWX.
  if (name == "openURL")
    openURL(arg(0), n);
  else if (name == "downloadAPK")
    downloadAPK(arg(0));
  else if (name == "makePhoneCall")
    makePhoneCall(arg(0));
  else if (name == "sharedToWX")
    sharedToWX(n, arg(0), arg(1));
  else if (name == "sharedToQQ")
    sharedToQQ(arg(0), arg(1), arg(2), arg(3));
  else
    return "unknown bridge call " + name;
  return "";
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_com_korvane_ddz_test_NativeProbe_threadToken(JNIEnv*, jclass) {
  return ThreadToken();
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_test_NativeProbe_listen(JNIEnv*, jclass, jint id) {
  // One monitor serves every id, so the log keeps the order of deliveries across ids. The id is
  // cast without a range check and must be a real EN_NOTIFY_ID value.
  CMessageCenter::getInstance()->AddListenner(static_cast<EN_NOTIFY_ID>(id), &Monitor());
}

JNIEXPORT jstring JNICALL Java_com_korvane_ddz_test_NativeProbe_takeDeliveries(JNIEnv* env,
                                                                               jclass) {
  std::string log;
  {
    // The swap empties the shared log, so each call returns just what arrived since the one
    // before. The scope ends before the Java string is built, so a notifying thread does not wait
    // on JNI work.
    std::lock_guard<std::mutex> lock(Monitor().mutex);
    log.swap(Monitor().log);
  }
  return jni_context::FromUtf8(env, log);
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_test_NativeProbe_watchEngineEvents(JNIEnv*, jclass) {
  AppDelegate::SetEngineEventListener([](const std::string& event) {
    if (!EngineEvents().empty()) EngineEvents() += ",";
    EngineEvents() += event;
  });
}

JNIEXPORT jstring JNICALL Java_com_korvane_ddz_test_NativeProbe_engineEvents(JNIEnv* env, jclass) {
  // Returns the whole text without clearing it: unlike takeDeliveries, a later call repeats the
  // earlier events.
  return jni_context::FromUtf8(env, EngineEvents());
}

JNIEXPORT jlong JNICALL Java_com_korvane_ddz_test_NativeProbe_delegateToken(JNIEnv*, jclass) {
  // The address serves as an identity: equal tokens mean the same delegate object. It is not meant
  // to be turned back into a pointer.
  return static_cast<jlong>(reinterpret_cast<intptr_t>(AppDelegate::sharedApplication()));
}

JNIEXPORT jlong JNICALL Java_com_korvane_ddz_test_NativeProbe_sceneToken(JNIEnv*, jclass) {
  // The number holds no reference, so it does not keep the scene alive, and a later scene could
  // get the same address. Without a running scene the pointer is null and the token is 0.
  return static_cast<jlong>(
      reinterpret_cast<intptr_t>(engine::Director::getInstance()->getRunningScene().get()));
}

JNIEXPORT jdouble JNICALL Java_com_korvane_ddz_test_NativeProbe_frameInterval(JNIEnv*, jclass) {
  return engine::Director::getInstance()->getAnimationInterval();
}

JNIEXPORT jstring JNICALL Java_com_korvane_ddz_test_NativeProbe_bridge(JNIEnv* env, jclass,
                                                                       jstring name, jint n,
                                                                       jobjectArray args) {
  std::vector<std::string> texts;
  // GetArrayLength needs a real array, so a null one is counted as empty here.
  const jsize count = args ? env->GetArrayLength(args) : 0;
  for (jsize i = 0; i < count; ++i) {
    auto item = static_cast<jstring>(env->GetObjectArrayElement(args, i));
    texts.push_back(jni_context::ToUtf8(env, item));
    // Local references otherwise last until the native method returns, so a long array could fill
    // the reference table. A null element still adds an entry, which keeps the later arguments at
    // their index.
    if (item) env->DeleteLocalRef(item);
  }
  return jni_context::FromUtf8(env, BridgeCall(jni_context::ToUtf8(env, name), n, texts));
}

// The bytes converted by the installed host, or null when it refuses.
JNIEXPORT jbyteArray JNICALL Java_com_korvane_ddz_test_NativeProbe_convert(JNIEnv* env, jclass,
                                                                           jbyteArray bytes,
                                                                           jstring from,
                                                                           jstring to) {
  const jsize length = env->GetArrayLength(bytes);
  std::string text(static_cast<size_t>(length), '\0');
  // Copies the bytes out, so the conversion below rewrites this string and leaves the caller's
  // array as it was.
  env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(text.data()));
  const std::string fromName = jni_context::ToUtf8(env, from);
  const std::string toName = jni_context::ToUtf8(env, to);
  if (!GetDeviceHost()->ConvertCharset(text, fromName.c_str(), toName.c_str())) return nullptr;
  // Sized from the text after conversion, because its length may differ from that of the input.
  jbyteArray out = env->NewByteArray(static_cast<jsize>(text.size()));
  env->SetByteArrayRegion(out, 0, static_cast<jsize>(text.size()),
                          reinterpret_cast<const jbyte*>(text.data()));
  return out;
}

}  // extern "C"
