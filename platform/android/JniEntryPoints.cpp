// The functions the Android host calls: library load, the renderer's folders, surface and
// frame calls, pause and resume, the touches and keys of the engine's glue, and the
// callbacks that report device-service results.
//
// The renderer, touch and key calls arrive on the rendering thread (the glue queues its
// input events there). The result callbacks arrive on the host's own threads;
// CHostCallbacks carries each of them to the rendering thread.
#include <jni.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AppDelegate.h"
#include "CAndroidInput.h"
#include "CAndroidLaunch.h"
#include "CJniDeviceHost.h"
#include "JniContext.h"
#include "base/CHostCallbacks.h"
#include "base/DebugLog.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {

CHostCallbacks* Callbacks() { return CHostCallbacks::getInstance(); }

// Calls `touch` for every pointer of three parallel arrays (the shortest length counts).
template <class Touch>
void ForEachPointer(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, Touch touch) {
  if (!ids || !xs || !ys) return;
  const jsize count = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs),
                                env->GetArrayLength(ys)});
  std::vector<jint> id(static_cast<size_t>(count));
  std::vector<jfloat> x(static_cast<size_t>(count)), y(static_cast<size_t>(count));
  env->GetIntArrayRegion(ids, 0, count, id.data());
  env->GetFloatArrayRegion(xs, 0, count, x.data());
  env->GetFloatArrayRegion(ys, 0, count, y.data());
  for (jsize i = 0; i < count; ++i) touch(id[i], x[i], y[i]);
}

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

// The packaged resources and the writable folder, before the first surface.
JNIEXPORT jboolean JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeSetFolders(
    JNIEnv* env, jobject, jstring resources, jstring writable) {
  return android_launch::SetFolders(jni_context::ToUtf8(env, resources),
                                    jni_context::ToUtf8(env, writable))
             ? JNI_TRUE
             : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeSurfaceCreated(JNIEnv* env,
                                                                                  jobject,
                                                                                  jint width,
                                                                                  jint height) {
  if (!AppDelegate::sharedApplication()) {
    engine::log("nativeSurfaceCreated %d x %d", static_cast<int>(width), static_cast<int>(height));
    engine::log("set Env");
    jni_context::SetRenderEnv(env);
  }
  android_launch::SurfaceCreated(width, height);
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
  android_input::EnterBackground();
  if (AppDelegate* app = AppDelegate::sharedApplication()) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeResume(JNIEnv*, jobject) {
  if (AppDelegate* app = AppDelegate::sharedApplication()) app->applicationWillEnterForeground();
}

// ---- touches (surface pixels, the host's pointer ids) and keys ----

JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeTouchesBegin(JNIEnv*, jobject,
                                                                               jint id, jfloat x,
                                                                               jfloat y) {
  android_input::TouchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeTouchesMove(JNIEnv* env,
                                                                              jobject,
                                                                              jintArray ids,
                                                                              jfloatArray xs,
                                                                              jfloatArray ys) {
  ForEachPointer(env, ids, xs, ys, android_input::TouchMoved);
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeTouchesEnd(JNIEnv*, jobject,
                                                                             jint id, jfloat x,
                                                                             jfloat y) {
  android_input::TouchEnded(id, x, y);
}

JNIEXPORT void JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeTouchesCancel(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
  ForEachPointer(env, ids, xs, ys, android_input::TouchCancelled);
}

// True when the library took the key (the back key); the host handles the others.
JNIEXPORT jboolean JNICALL Java_com_korvane_ddz_host_DdzRenderer_nativeKeyDown(JNIEnv*, jobject,
                                                                              jint keyCode) {
  return android_input::KeyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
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
