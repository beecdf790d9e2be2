#pragma once

#include <jni.h>

#include <string>

namespace eng {

/// Calls into the Java side. With a Java VM (handed over by JNI_OnLoad) the calls go through JNI
/// on the calling thread (attached if needed); a class or method that cannot be found is skipped
/// quietly and a Java exception is cleared. Without a VM (desktop, headless) nothing is called.
/// Either way every call is recorded as a `java` event (class, method, sig, instance).
///
/// Methods take no arguments; the result, if any, is dropped.
class JavaCalls {
public:
    static JavaCalls& instance();

    void setJavaVM(JavaVM* vm) { vm_ = vm; }
    JavaVM* javaVM() const { return vm_; }

    /// Calls the static method `method` with JNI signature `sig` ("()V", "()Lpkg/Cls;") of `cls`
    /// ("com/mooncrab/SniffleClinic/SniffleClinic").
    void callStatic(const std::string& cls, const std::string& method, const std::string& sig);
    /// Calls the static getter, then the instance method on the object it returned (skipped when
    /// the getter gives null).
    void callStaticThenInstance(const std::string& cls, const std::string& getter,
                                const std::string& getterSig, const std::string& method,
                                const std::string& methodSig);

private:
    JavaVM* vm_ = nullptr;
};

}  // namespace eng
