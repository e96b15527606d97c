/*
 * Calls static methods of one Java host class through JNI and reports failure as false plus a log
 * line. Each call takes the thread's environment, then the cached class, then the method id, and
 * stops at the first step that fails. Java exceptions are cleared right after the call that may
 * raise them, because most JNI functions must not be called while one is pending.
 */
#include "CJniDeviceHost.h"

#include "JniContext.h"
#include "engine/core/Log.h"

using jni_context::ClearPendingException;

namespace {

// The argument kinds a signature declares: 'I' for int, 'S' for java.lang.String, '?'
// for anything else.
std::string ArgumentKinds(const std::string& signature) {
  std::string kinds;
  const std::string stringType = "Ljava/lang/String;";
  // Starts after '(' and stops at ')'. "(ILjava/lang/String;)V" gives "IS". Other types give one
  // '?' per character, so "([I)V" gives "?I", which no argument list can match.
  for (size_t i = 1; i < signature.size() && signature[i] != ')';) {
    if (signature[i] == 'I') {
      kinds += 'I';
      ++i;
    } else if (signature.compare(i, stringType.size(), stringType) == 0) {
      kinds += 'S';
      i += stringType.size();
    } else {
      kinds += '?';
      ++i;
    }
  }
  return kinds;
}

}  // namespace

JNIEnv* CJniDeviceHost::Env(const char* method) {
  JNIEnv* env = jni_context::CurrentEnv();
  if (!env) engine::log("JNI: no environment on this thread for host method %s", method);
  return env;
}

jclass CJniDeviceHost::HostClass(JNIEnv* env) {
  // Filled without a lock, which relies on the single thread. A failed lookup is not stored, so
  // the next call tries again.
  static jclass cached = nullptr;  // rendering thread only
  if (cached) return cached;
  jclass local = env->FindClass(kHostClass);
  if (ClearPendingException(env) || !local) {
    engine::log("JNI: host class %s not found", kHostClass);
    return nullptr;
  }
  // FindClass returns a local reference that dies when control returns to Java; only a global one
  // may be kept in a static.
  cached = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return cached;
}

jmethodID CJniDeviceHost::FindMethod(JNIEnv* env, jclass cls, const std::string& method,
                                     const char* signature) {
  jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature);
  // A missing method raises NoSuchMethodError; the call then just yields its default.
  if (ClearPendingException(env) || !id) {
    engine::log("JNI: host method %s%s not found", method.c_str(), signature);
    return nullptr;
  }
  return id;
}

// `out` is written only on success, so a caller can set its default beforehand.
bool CJniDeviceHost::CallStaticString(const std::string& method, std::string& out) {
  JNIEnv* env = Env(method.c_str());
  if (!env) return false;
  jclass cls = HostClass(env);
  if (!cls) return false;
  jmethodID id = FindMethod(env, cls, method, "()Ljava/lang/String;");
  if (!id) return false;
  auto result = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
  if (ClearPendingException(env)) {
    engine::log("JNI: host method %s threw", method.c_str());
    if (result) env->DeleteLocalRef(result);
    return false;
  }
  out = jni_context::ToUtf8(env, result);
  if (result) env->DeleteLocalRef(result);
  return true;
}

// Follows the same steps as CallStaticString, and `out` again stays untouched on failure.
bool CJniDeviceHost::CallStaticInt(const std::string& method, int& out) {
  JNIEnv* env = Env(method.c_str());
  if (!env) return false;
  jclass cls = HostClass(env);
  if (!cls) return false;
  jmethodID id = FindMethod(env, cls, method, "()I");
  if (!id) return false;
  jint result = env->CallStaticIntMethod(cls, id);
  if (ClearPendingException(env)) {
    engine::log("JNI: host method %s threw", method.c_str());
    return false;
  }
  out = result;
  return true;
}

bool CJniDeviceHost::CallStaticVoid(const std::string& method, const std::string& signature,
                                    const std::vector<CHostArg>& args) {
  // The arguments must match the signature exactly, or the VM would read garbage.
  std::string kinds;
  for (const CHostArg& arg : args) kinds += arg.kind == CHostArg::Kind::Int ? 'I' : 'S';
  // "()V" is the shortest form accepted; the size test also keeps size() - 2 from wrapping. Only
  // void methods pass, as the call below is the void variant.
  const bool returnsVoid = signature.size() >= 3 && signature.front() == '(' &&
                           signature.compare(signature.size() - 2, 2, ")V") == 0;
  if (!returnsVoid || kinds != ArgumentKinds(signature)) {
    engine::log("JNI: arguments of host method %s do not match %s", method.c_str(),
                signature.c_str());
    return false;
  }
  JNIEnv* env = Env(method.c_str());
  if (!env) return false;
  jclass cls = HostClass(env);
  if (!cls) return false;
  jmethodID id = FindMethod(env, cls, method, signature.c_str());
  if (!id) return false;

  std::vector<jvalue> values(args.size());
  // Holds the strings made here, so they can be released whether or not the call takes place.
  std::vector<jobject> locals;
  bool ok = true;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].kind == CHostArg::Kind::Int) {
      values[i].i = args[i].intValue;
      continue;
    }
    jstring text = jni_context::FromUtf8(env, args[i].text);
    if (!text) {
      ok = false;
      // One failed string stops the loop, and the Java method is then not called at all.
      break;
    }
    locals.push_back(text);
    values[i].l = text;
  }
  if (ok) {
    env->CallStaticVoidMethodA(cls, id, values.data());
    if (ClearPendingException(env)) {
      engine::log("JNI: host method %s threw", method.c_str());
      ok = false;
    }
  } else {
    engine::log("JNI: a text argument of host method %s could not be made", method.c_str());
  }
  // Released by hand because a native thread that does not return to Java would otherwise keep
  // collecting local references.
  for (jobject local : locals) env->DeleteLocalRef(local);
  return ok;
}

bool CJniDeviceHost::ConvertCharset(std::string& text, const char* from, const char* to) {
  // Empty text needs no conversion and succeeds even on a thread without an environment.
  if (text.empty()) return true;
  // The name serves only for the log line when there is no environment.
  JNIEnv* env = Env("String.getBytes");
  if (!env) return false;
  return jni_context::ConvertThroughJava(env, text, from, to);
}
