/*
 * Keeps the process's virtual machine and one environment pointer in atomics, and turns Java
 * strings into byte texts and back through java.lang.String's own charset code. StringToBytes and
 * BytesToString do the JNI work; ToUtf8, FromUtf8 and ConvertThroughJava are built on them. A
 * pending exception from a lookup or conversion is cleared and becomes a failure result, because
 * few JNI calls may be made while one is pending.
 */
#include "JniContext.h"

#include <atomic>

#include "engine/core/Log.h"

namespace jni_context {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};
// A JNIEnv belongs to the thread it was handed to, so this pointer must not be used from another
// one.
std::atomic<JNIEnv*> g_renderEnv{nullptr};

// RAII for one local reference.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  // A copy would delete the same local reference twice.
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  jobject get() const { return ref_; }

 private:
  JNIEnv* env_;
  jobject ref_;
};

// java.lang.String, kept as a global reference once found.
jclass StringClass(JNIEnv* env) {
  static jclass cls = [env] {
    jclass local = env->FindClass("java/lang/String");
    if (ClearPendingException(env) || !local) return static_cast<jclass>(nullptr);
    // A local reference ends with the native call that made it; the cached class outlives that
    // call, so it needs a global one.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
  }();
  return cls;
}

}  // namespace

void SetJavaVM(JavaVM* vm) { g_vm = vm; }
JavaVM* GetJavaVM() { return g_vm; }
void SetRenderEnv(JNIEnv* env) { g_renderEnv = env; }
JNIEnv* GetRenderEnv() { return g_renderEnv; }

JNIEnv* CurrentEnv() {
  JavaVM* vm = g_vm;
  if (!vm) return nullptr;
  void* env = nullptr;
  // A detached thread gets JNI_EDETACHED here and so null; it is not attached on its behalf.
  if (vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) return nullptr;
  return static_cast<JNIEnv*>(env);
}

bool ClearPendingException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

bool StringToBytes(JNIEnv* env, jstring value, const char* charset, std::string& out) {
  out.clear();
  if (!value) return true;
  jclass cls = StringClass(env);
  if (!cls) return false;
  jmethodID getBytes = env->GetMethodID(cls, "getBytes", "(Ljava/lang/String;)[B");
  if (ClearPendingException(env) || !getBytes) return false;
  LocalRef name(env, env->NewStringUTF(charset));
  if (ClearPendingException(env) || !name.get()) return false;
  LocalRef bytes(env, env->CallObjectMethod(value, getBytes, name.get()));
  if (ClearPendingException(env) || !bytes.get()) return false;  // unknown charset
  auto array = static_cast<jbyteArray>(bytes.get());
  const jsize length = env->GetArrayLength(array);
  out.resize(static_cast<size_t>(length));
  if (length > 0) env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(out.data()));
  return !ClearPendingException(env);
}

jstring BytesToString(JNIEnv* env, const std::string& bytes, const char* charset) {
  jclass cls = StringClass(env);
  if (!cls) return nullptr;
  jmethodID ctor = env->GetMethodID(cls, "<init>", "([BLjava/lang/String;)V");
  if (ClearPendingException(env) || !ctor) return nullptr;
  const auto length = static_cast<jsize>(bytes.size());
  LocalRef array(env, env->NewByteArray(length));
  if (ClearPendingException(env) || !array.get()) return nullptr;
  env->SetByteArrayRegion(static_cast<jbyteArray>(array.get()), 0, length,
                          reinterpret_cast<const jbyte*>(bytes.data()));
  LocalRef name(env, env->NewStringUTF(charset));
  if (ClearPendingException(env) || !name.get()) return nullptr;
  // Not held in a LocalRef, as the reference passes to the caller.
  jobject result = env->NewObject(cls, ctor, array.get(), name.get());
  if (ClearPendingException(env)) {
    if (result) env->DeleteLocalRef(result);
    return nullptr;
  }
  return static_cast<jstring>(result);
}

std::string ToUtf8(JNIEnv* env, jstring value) {
  std::string out;
  if (!StringToBytes(env, value, "UTF-8", out)) {
    engine::log("JNI: a Java string could not be read as UTF-8");
    out.clear();
  }
  return out;
}

jstring FromUtf8(JNIEnv* env, const std::string& text) { return BytesToString(env, text, "UTF-8"); }

// The new bytes are built in `out` first, so a failure at either step leaves `text` as it was. For
// example, the GBK bytes D6 D0 become the one character U+4E2D, then E4 B8 AD in UTF-8.
bool ConvertThroughJava(JNIEnv* env, std::string& text, const char* from, const char* to) {
  if (text.empty()) return true;
  LocalRef decoded(env, BytesToString(env, text, from));
  if (!decoded.get()) return false;
  std::string out;
  if (!StringToBytes(env, static_cast<jstring>(decoded.get()), to, out)) return false;
  text = std::move(out);
  return true;
}

}  // namespace jni_context
