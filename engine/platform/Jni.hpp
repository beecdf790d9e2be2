#pragma once

#include <jni.h>

#include <string>

namespace eng {

/// Attaches the calling thread to the VM and gives its JNIEnv. The NDK's jni.h declares
/// AttachCurrentThread with a JNIEnv**, the JDK's with a void**; this takes either.
template <class VM>
jint attachCurrentThread(VM* vm, JNIEnv** env) {
    if constexpr (requires { vm->AttachCurrentThread(env, nullptr); }) {
        return vm->AttachCurrentThread(env, nullptr);
    } else {
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
    }
}

/// A Java string's text (empty for null).
inline std::string javaString(JNIEnv* env, jstring s) {
    if (!s) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(s, chars);
    }
    return out;
}

}  // namespace eng
