// The Java virtual machine of the process and the JNI environment of the rendering
// thread, and the conversions between Java strings and byte texts.
//
// Threads: SetJavaVM at library load, SetRenderEnv on the rendering thread; the others
// on any thread attached to the virtual machine, with that thread's environment.
#pragma once

#include <jni.h>

#include <string>

namespace jni_context {

void SetJavaVM(JavaVM* vm);
JavaVM* GetJavaVM();
void SetRenderEnv(JNIEnv* env);
JNIEnv* GetRenderEnv();
// The environment of the calling thread, or null when it is not attached.
JNIEnv* CurrentEnv();

// True (and the exception cleared) when a Java exception is pending.
bool ClearPendingException(JNIEnv* env);

// The bytes of a Java string in `charset` (String.getBytes); false on failure. A null
// string gives the empty text.
bool StringToBytes(JNIEnv* env, jstring value, const char* charset, std::string& out);
// A new local Java string decoded from `bytes` in `charset` (new String(bytes, charset));
// null on failure.
jstring BytesToString(JNIEnv* env, const std::string& bytes, const char* charset);

// UTF-8 both ways. Going through the byte constructor (not NewStringUTF) keeps characters
// outside the basic plane intact and never hands the VM malformed modified UTF-8.
std::string ToUtf8(JNIEnv* env, jstring value);
jstring FromUtf8(JNIEnv* env, const std::string& text);

// `text` decoded in `from` and encoded in `to` through a Java string; false (text
// unchanged) on failure.
bool ConvertThroughJava(JNIEnv* env, std::string& text, const char* from, const char* to);

}  // namespace jni_context
