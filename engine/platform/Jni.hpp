#pragma once

#include <jni.h>

#include <string>
#include <string_view>

#include "engine/base/Unicode.hpp"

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

/// A Java string's text as UTF-8 (empty for null): read as the UTF-16 it is, not as JNI's
/// modified UTF-8, so that U+0000 and characters past U+FFFF arrive as they are; a lone surrogate
/// becomes U+FFFD.
inline std::string javaString(JNIEnv* env, jstring s) {
    if (!s) {
        return {};
    }
    std::u16string units(static_cast<std::size_t>(env->GetStringLength(s)), u'\0');
    env->GetStringRegion(s, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return utf8FromUtf16(units);
}

/// A new Java string (a local reference) holding UTF-8 `text`; each ill-formed sequence becomes
/// U+FFFD. Null when the JVM is out of memory (with its exception pending).
inline jstring newJavaString(JNIEnv* env, std::string_view text) {
    const std::u16string units = utf16FromUtf8(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

}  // namespace eng
