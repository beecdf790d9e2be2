#pragma once

#include <jni.h>

namespace eng {

/// The transport on Android: each transfer is made by the Java side's HttpURLConnection
/// (com.mooncrab.SniffleClinic.engine.GameHttp.request), so no HTTP or TLS library is cross-built.
/// JNI_OnLoad hands over the VM and the class (found there: a native thread cannot find the
/// application's classes by name).
void setHttpJava(JavaVM* vm, jclass gameHttp);

}  // namespace eng
