// Test-only natives of com.korvane.ddz.test.NativeProbe: they let the Java test watch
// notifications, engine events, the delegate and the running scene, find where a control
// is on the surface, read the last frame as pixels, look at the session, and call the
// device bridge. Linked into libddz_jni.so only when the JNI test is built. Nothing here
// installs a handler or wires a part of the client: the library must do that itself.
#include <jni.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "AppDelegate.h"
#include "CAndroidSurface.h"
#include "JniContext.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/DeviceBridge.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "dialogs/DialogTags.h"
#include "dialogs/MessageLayer.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/TextureCache.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "game/UIPoker.h"
#include "lobby/CLobbyScene.h"
#include "lobby/CStartScene.h"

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

// The running scene once no transition is left, or null.
std::shared_ptr<engine::SceneNode> SettledScene() {
  auto scene = engine::SceneNode::getRunning();
  if (!scene || engine::Director::getInstance()->getRunningScene() != scene) return nullptr;
  return scene;
}

template <class T>
T* SceneLayer() {
  auto scene = SettledScene();
  if (!scene) return nullptr;
  for (const auto& child : scene->getChildren()) {
    if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
  }
  return nullptr;
}

// The first widget named `name` below `node` that a touch at its centre would reach.
engine::ui::Widget* ReachableWidget(const engine::Node& node, const std::string& name) {
  for (const auto& child : node.getChildren()) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(child.get());
    if (widget && widget->getName() == name && widget->isTouchable()) {
      const engine::Rect box = widget->getWorldBoundingBox();
      if (widget->hitTest(engine::Vec2(box.getMidX(), box.getMidY()))) return widget;
    }
    if (engine::ui::Widget* found = ReachableWidget(*child, name)) return found;
  }
  return nullptr;
}

// A design point as surface pixels (origin top left, y down).
jfloatArray SurfacePoint(JNIEnv* env, const engine::Vec2& design) {
  const engine::Director* director = engine::Director::getInstance();
  const engine::DesignFit fit = director->getDesignFit();
  const engine::Size win = director->getWinSize();
  const jfloat xy[2] = {fit.x + design.x * fit.width / win.width,
                        fit.y + (win.height - design.y) * fit.height / win.height};
  jfloatArray out = env->NewFloatArray(2);
  env->SetFloatArrayRegion(out, 0, 2, xy);
  return out;
}

}  // namespace

extern "C" {

// Points the client at the servers of the test, as the desktop program's options do.
JNIEXPORT void JNICALL Java_com_korvane_ddz_test_NativeProbe_useServers(JNIEnv* env, jclass,
                                                                        jstring loginHost,
                                                                        jint loginPort,
                                                                        jstring webHost,
                                                                        jint webPort) {
  CGlobal* global = CGlobal::getInstance();
  const std::string login = jni_context::ToUtf8(env, loginHost);
  const std::string web = jni_context::ToUtf8(env, webHost);
  global->SetMainConfig("login_ip", login);
  global->SetMainConfig("login_port", std::to_string(loginPort));
  CGameConfigFlags::getInstance()->setLoginSvrAddrPort(login + ":" + std::to_string(loginPort));
  global->SetMainConfig("webservice_ip", web);
  global->SetMainConfig("webservice_url", web);
  global->SetMainConfig("webservice_port", std::to_string(webPort));
}

// "start", "lobby" or "table" for the settled scene; "other" or "none".
JNIEXPORT jstring JNICALL Java_com_korvane_ddz_test_NativeProbe_screen(JNIEnv* env, jclass) {
  const char* name = "none";
  if (SceneLayer<CStartScene>()) {
    name = "start";
  } else if (SceneLayer<CLobbyScene>()) {
    name = "lobby";
  } else if (SceneLayer<GameScene>()) {
    name = "table";
  } else if (SettledScene()) {
    name = "other";
  }
  return jni_context::FromUtf8(env, name);
}

// The surface point of the centre of the first widget named `name` in the settled scene
// that a touch there would reach; null when there is none.
JNIEXPORT jfloatArray JNICALL Java_com_korvane_ddz_test_NativeProbe_touchPoint(JNIEnv* env, jclass,
                                                                              jstring name) {
  auto scene = SettledScene();
  if (!scene) return nullptr;
  engine::ui::Widget* widget = ReachableWidget(*scene, jni_context::ToUtf8(env, name));
  if (!widget) return nullptr;
  const engine::Rect box = widget->getWorldBoundingBox();
  return SurfacePoint(env, engine::Vec2(box.getMidX(), box.getMidY()));
}

// The text of the toast the running scene shows now, "" when none.
JNIEXPORT jstring JNICALL Java_com_korvane_ddz_test_NativeProbe_toast(JNIEnv* env, jclass) {
  auto scene = engine::SceneNode::getRunning();
  auto toast = scene ? std::dynamic_pointer_cast<MessageLayer>(
                           scene->getChildByTag(dialog::kTagMessageLayer))
                     : nullptr;
  return jni_context::FromUtf8(env, toast ? toast->getMessage() : std::string());
}

JNIEXPORT jint JNICALL Java_com_korvane_ddz_test_NativeProbe_handCardCount(JNIEnv*, jclass) {
  GameScene* table = SceneLayer<GameScene>();
  UIPoker* hand = table ? table->handView() : nullptr;
  return hand ? static_cast<jint>(hand->getCardCount()) : 0;
}

// A surface point on the face of the first (leftmost) card of the own hand: near its left
// edge, half-way up, where the next card does not cover it. Null without a hand.
JNIEXPORT jfloatArray JNICALL Java_com_korvane_ddz_test_NativeProbe_handCardPoint(JNIEnv* env,
                                                                                 jclass) {
  GameScene* table = SceneLayer<GameScene>();
  UIPoker* hand = table ? table->handView() : nullptr;
  if (!hand || hand->cards().empty() || !hand->cards().front().background) return nullptr;
  const engine::Rect box = hand->cards().front().background->getWorldBoundingBox();
  return SurfacePoint(env, engine::Vec2(box.getMinX() + 0.1f * box.size.width, box.getMidY()));
}

JNIEXPORT jlong JNICALL Java_com_korvane_ddz_test_NativeProbe_userId(JNIEnv*, jclass) {
  return static_cast<jlong>(CGamePlayer::getInstance()->CurrentUserID());
}

JNIEXPORT jlong JNICALL Java_com_korvane_ddz_test_NativeProbe_rememberedUserId(JNIEnv*, jclass) {
  return static_cast<jlong>(static_cast<uint32_t>(
      engine::KeyValueStore::getInstance()->getIntegerForKey(CGamePlayer::kKeyUserID, 0)));
}

// {width, height} of the surface drawn into, then its pixels row by row from the top, as
// ARGB integers; null before the first surface.
JNIEXPORT jintArray JNICALL Java_com_korvane_ddz_test_NativeProbe_lastFrame(JNIEnv* env, jclass) {
  engine::RenderTarget* target = CAndroidSurface::instance().Target();
  if (!target) return nullptr;
  SDL_Surface* rgba = target->readPixels();
  if (!rgba) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rgba);
  if (!argb) return nullptr;
  const int w = argb->w, h = argb->h;
  std::vector<jint> out(2 + static_cast<size_t>(w) * static_cast<size_t>(h));
  out[0] = w;
  out[1] = h;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        y * argb->pitch);
    for (int x = 0; x < w; ++x) out[2 + static_cast<size_t>(y) * w + x] = static_cast<jint>(row[x]);
  }
  SDL_FreeSurface(argb);
  jintArray array = env->NewIntArray(static_cast<jsize>(out.size()));
  env->SetIntArrayRegion(array, 0, static_cast<jsize>(out.size()), out.data());
  return array;
}

// "texture@pixels" for a cached picture: the texture object and the pixel memory it holds
// now ("" when the picture is not cached). A reload keeps the first and changes the second.
JNIEXPORT jstring JNICALL Java_com_korvane_ddz_test_NativeProbe_textureToken(JNIEnv* env, jclass,
                                                                            jstring file) {
  const std::string name = jni_context::ToUtf8(env, file);
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  const size_t before = cache->size();
  engine::Texture* texture = cache->getTexture(name);
  if (!texture || cache->size() != before) return jni_context::FromUtf8(env, "");
  const std::string token = std::to_string(reinterpret_cast<uintptr_t>(texture)) + "@" +
                            std::to_string(reinterpret_cast<uintptr_t>(texture->getSurface()));
  return jni_context::FromUtf8(env, token);
}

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
