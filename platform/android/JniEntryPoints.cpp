// The functions the Android host calls: library load, the renderer's surface and frame
// calls, pause and resume, and the callbacks that report device-service results.
//
// The renderer calls arrive on the rendering thread. The result callbacks arrive on the
// host's own threads; CHostCallbacks carries each of them to the rendering thread.
#include <jni.h>

#include <cmath>
#include <memory>

#include "AppDelegate.h"
#include "CJniDeviceHost.h"
#include "JniContext.h"
#include "base/CHostCallbacks.h"
#include "base/DebugLog.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {

CHostCallbacks* Callbacks() { return CHostCallbacks::getInstance(); }

}  // namespace

extern "C" {

// The virtual machine calls this while loading the library, before Java code can reach the other
// entry points through it. The VM pointer and the device host are thus in place for them.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  jni_context::SetJavaVM(vm);
  SetDeviceHost(std::make_unique<CJniDeviceHost>());
  // On the device the debug log goes to the shared storage, where it can be collected.
  SetDebugLogFolder("/sdcard/");
  // CurrentEnv asks GetEnv for this same version; a version the VM does not support would make the
  // load fail.
  return JNI_VERSION_1_4;
}

// ---- the renderer (our host class com.korvane.ddz.host.DdzRenderer) ----

JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeSurfaceCreated(JNIEnv* env,
                                                                                  jobject,
                                                                                  jint width,
                                                                                  jint height) {
  // Without an application object the environment is stored first, before SurfaceCreated, so that
  // code reached from there can already read it.
  if (!AppDelegate::sharedApplication()) {
    engine::log("nativeSurfaceCreated %d x %d", static_cast<int>(width), static_cast<int>(height));
    engine::log("set Env");
    jni_context::SetRenderEnv(env);
  }
  AppDelegate::SurfaceCreated(width, height);
}

// One frame of `seconds` (the frame interval when not positive).
JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeDrawFrame(JNIEnv*, jobject,
                                                                             jfloat seconds) {
  engine::Director* director = engine::Director::getInstance();
  // Zero, negative, NaN and infinite times are replaced by the animation interval: 0.02 is stepped
  // as given, 0 or -1 is not. The isfinite test is what stops infinity, which would pass the > 0
  // test alone.
  const float dt = std::isfinite(seconds) && seconds > 0
                       ? seconds
                       : static_cast<float>(director->getAnimationInterval());
  director->step(dt);
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativePause(JNIEnv*, jobject) {
  // A pause that comes before the application object exists is dropped.
  if (AppDelegate* app = AppDelegate::sharedApplication()) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeResume(JNIEnv*, jobject) {
  if (AppDelegate* app = AppDelegate::sharedApplication()) app->applicationWillEnterForeground();
}

// ---- device-service results ----

JNIEXPORT void JNICALL Java_com_korvane_ddz_pelgo_JavaDatingLoginFinish(JNIEnv* env, jobject,
                                                                        jstring text) {
  // The text is copied into a std::string on the calling thread, since `env` is valid only on this
  // thread and the local reference `text` only during this call. A null or unreadable Java string
  // arrives as an empty text.
  Callbacks()->OnDatingLoginFinished(jni_context::ToUtf8(env, text));
}

// The exported name spells package, class and method, which is how the VM finds a native method,
// so it must change together with the Java declaration.
JNIEXPORT void JNICALL Java_com_korvane_ddz_qihoolib_qihooManager_JavaqihooLoginFinished(
    JNIEnv* env, jobject, jstring text) {
  // Seven entry points end in this same OnThirdLoginFinished call, which is not told which of them
  // reported; only the text could tell them apart.
  Callbacks()->OnThirdLoginFinished(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_jiuyoulib_JiuYouLibManager_JavaLoginFinished(
    JNIEnv* env, jobject, jstring text) {
  Callbacks()->OnThirdLoginFinished(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL
Java_com_korvane_ddz_baidu_BaiduManager_JavaBaiduLoginFinished(JNIEnv* env, jobject, jstring text) {
  Callbacks()->OnThirdLoginFinished(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_uc_UcManager_JavaUCLoginFinished(JNIEnv* env, jobject,
                                                                             jstring text) {
  Callbacks()->OnThirdLoginFinished(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_huawei_HuaweiManager_JavaHuaweiLoginFinished(
    JNIEnv* env, jobject, jstring text) {
  Callbacks()->OnThirdLoginFinished(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_lib_aiyouxi_aiyouxiManager_JavaAXYLoginFinished(
    JNIEnv* env, jobject, jstring text) {
  Callbacks()->OnThirdLoginFinished(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_lib_xiaomi_XiaoMiManager_JavaXiaoMiLoginFinished(
    JNIEnv* env, jobject, jstring text) {
  Callbacks()->OnThirdLoginFinished(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_baidu_BaiduManager_JavaBaiduLogoutFinished(
    JNIEnv* env, jobject, jstring text) {
  Callbacks()->OnThirdLogoutFinished(jni_context::ToUtf8(env, text));
}

// The method part of this name says Baidu although the class is in the huawei package. The VM
// matches the name as it stands, so it must stay equal to the Java side.
JNIEXPORT void JNICALL Java_com_korvane_ddz_huawei_ChangerUserReceiver_JavaBaiduLogoutFinished(
    JNIEnv* env, jobject, jstring text) {
  Callbacks()->OnThirdLogoutFinished(jni_context::ToUtf8(env, text));
}

// This text goes to its own callback, not to the OnThirdLoginFinished that the same Java class
// reaches through JavaUCLoginFinished.
JNIEXPORT void JNICALL Java_com_korvane_ddz_uc_UcManager_JavaUCLoginNum(JNIEnv* env, jobject,
                                                                        jstring text) {
  Callbacks()->OnUCLoginNum(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_lib_weixin_WXEntryActivityBase_SharedSuccess(
    JNIEnv* env, jobject, jstring text) {
  Callbacks()->OnShareSucceeded(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_lib_qq_QQManager_SharedSuccess(JNIEnv* env, jobject,
                                                                           jstring text) {
  Callbacks()->OnShareSucceeded(jni_context::ToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_libwinflow_WinflowManager_SMSPayFinishOrder(
    JNIEnv* env, jobject, jstring text) {
  Callbacks()->OnPayFinished(jni_context::ToUtf8(env, text));
}

// Declared by the class that CJniDeviceHost calls into (kHostClass). No text comes with it, so
// there is nothing to convert.
JNIEXPORT void JNICALL Java_com_korvane_ddz_pelgo_nativeOnWebClose(JNIEnv*, jobject) {
  Callbacks()->OnWebClosed();
}

}  // extern "C"
