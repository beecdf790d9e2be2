/*
 * Makes calls without arguments into Java and records each request as an event first, even if it
 * is then refused or cannot be made. A public call goes through withClass, which finds the
 * thread's JNIEnv and the class; call() then looks up the method and invoke() picks the JNI
 * function for its return kind. Every lookup and invocation is followed by cleared(), because JNI
 * may not be used further with an exception pending. Failures only end the call: the caller is not
 * told.
 */
#include "engine/bridge/JavaCalls.hpp"

#include "engine/base/Current.hpp"

#include <jni.h>

#include "engine/platform/EventRecorder.hpp"
#include "engine/platform/Jni.hpp"
#include "engine/platform/Log.hpp"

namespace eng {
namespace {

void recordCall(const std::string& cls, const std::string& method, const std::string& sig, bool instance) {
    recordEvent({"java",
                 {{"class", Value(cls)},
                  {"method", Value(method)},
                  {"sig", Value(sig)},
                  {"instance", Value(instance)}}});
}

// A JNIEnv belongs to one thread, so it is asked for on every call and not stored; only the JavaVM
// may be shared between threads. Gives null without a VM or when the thread cannot be attached.
JNIEnv* environment(JavaVM* vm) {
    if (!vm) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_EDETACHED) {
        if (attachCurrentThread(vm, &env) != JNI_OK) {
            return nullptr;
        }
    } else if (rc != JNI_OK) {
        return nullptr;
    }
    return env;
}

// What a thrown Java exception says of itself (its toString()), or its class's name failing that.
std::string describe(JNIEnv* env, jthrowable thrown) {
    std::string text = "an exception";
    jclass cls = env->GetObjectClass(thrown);
    const jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    auto said = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // Also catches a failed lookup of toString, which leaves an exception pending and `toString`
    // null.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // toString itself threw: keep the plain words
    } else if (said) {
        text = javaString(env, said);
    }
    if (said) {
        env->DeleteLocalRef(said);
    }
    env->DeleteLocalRef(cls);
    return text;
}

// True when the last JNI call raised an exception: it is cleared (a pending exception would make
// every later JNI call of this thread undefined) and logged with what it was.
bool cleared(JNIEnv* env, const std::string& cls, const std::string& what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    jthrowable thrown = env->ExceptionOccurred();
    // The order counts: the exception must be fetched before it is cleared, and cleared before
    // describe() makes JNI calls of its own.
    env->ExceptionClear();
    const std::string text = thrown ? describe(env, thrown) : "an exception";
    if (thrown) {
        env->DeleteLocalRef(thrown);
    }
    logError("java: %s.%s threw %s; cleared", cls.c_str(), what.c_str(), text.c_str());
    return true;
}

bool takesNoArguments(const std::string& sig) {
    // The shortest signature that passes is "()V": two parentheses and a return type.
    return sig.size() >= 3 && sig[0] == '(' && sig[1] == ')';
}
char returnKind(const std::string& sig) {
    // Relies on takesNoArguments having passed: only then is index 2 the return type, as the L in
    // "()Lpkg/Cls;".
    return sig.size() > 2 ? sig[2] : 'V';
}

// Calls a method with no arguments by its return kind; returns the object result (a local
// reference the caller deletes) for object methods, else null.
jobject invoke(JNIEnv* env, jclass cls, jobject self, jmethodID id, char kind) {
    // JNI has a separate function for each return type, and the one used must match the method's
    // signature even though primitive results are dropped. A null `self` selects the static form.
    switch (kind) {
        case 'L':
        case '[':
            return self ? env->CallObjectMethod(self, id) : env->CallStaticObjectMethod(cls, id);
        case 'Z':
            self ? env->CallBooleanMethod(self, id) : env->CallStaticBooleanMethod(cls, id);
            break;
        case 'B':
            self ? env->CallByteMethod(self, id) : env->CallStaticByteMethod(cls, id);
            break;
        case 'C':
            self ? env->CallCharMethod(self, id) : env->CallStaticCharMethod(cls, id);
            break;
        case 'S':
            self ? env->CallShortMethod(self, id) : env->CallStaticShortMethod(cls, id);
            break;
        case 'I':
            self ? env->CallIntMethod(self, id) : env->CallStaticIntMethod(cls, id);
            break;
        case 'J':
            self ? env->CallLongMethod(self, id) : env->CallStaticLongMethod(cls, id);
            break;
        case 'F':
            self ? env->CallFloatMethod(self, id) : env->CallStaticFloatMethod(cls, id);
            break;
        case 'D':
            self ? env->CallDoubleMethod(self, id) : env->CallStaticDoubleMethod(cls, id);
            break;
        default:
            self ? env->CallVoidMethod(self, id) : env->CallStaticVoidMethod(cls, id);
            break;
    }
    return nullptr;
}

// Looks up and calls cls.method (static, or on `self`); returns the object result or null.
jobject call(JNIEnv* env, jclass cls, jobject self, const std::string& className, const std::string& method,
             const std::string& sig) {
    const jmethodID id = self ? env->GetMethodID(cls, method.c_str(), sig.c_str())
                              : env->GetStaticMethodID(cls, method.c_str(), sig.c_str());
    // A failed lookup raises a Java exception as well as giving null, so it has to be cleared even
    // though nothing was called.
    if (cleared(env, className, method + sig) || !id) {
        return nullptr;
    }
    jobject result = invoke(env, cls, self, id, returnKind(sig));
    if (cleared(env, className, method + sig)) {
        // After an exception the result is not to be used, but a reference that did come back
        // still has to be freed.
        if (result) {
            env->DeleteLocalRef(result);
        }
        return nullptr;
    }
    return result;
}

}  // namespace

JavaCalls& JavaCalls::instance() {
    return Current<JavaCalls>::get();
}

namespace {
// Runs `body` with the JNI environment and the class, when both can be had; the class reference is
// deleted afterwards.
template <class Body>
void withClass(JavaVM* vm, const std::string& cls, Body&& body) {
    JNIEnv* env = environment(vm);
    if (!env) {
        return;
    }
    jclass klass = env->FindClass(cls.c_str());
    // A class that is not found leaves an exception pending, which is logged and cleared here;
    // `body` then does not run.
    if (cleared(env, cls, "<class>") || !klass) {
        return;
    }
    body(env, klass);
    // Local references are otherwise freed when native code returns to Java, which a thread
    // attached from native code may not do for a long time, so they would pile up.
    env->DeleteLocalRef(klass);
}

bool refuseArguments(const std::string& cls, const std::string& method, const std::string& sig) {
    if (takesNoArguments(sig)) {
        return false;
    }
    logError("java: %s.%s%s takes arguments; only calls without arguments are made", cls.c_str(),
             method.c_str(), sig.c_str());
    return true;
}
}  // namespace

void JavaCalls::callStatic(const std::string& cls, const std::string& method, const std::string& sig) {
    // Recorded before any check, so the event appears without a VM as well.
    recordCall(cls, method, sig, false);
    if (refuseArguments(cls, method, sig)) {
        return;
    }
    withClass(vm_, cls, [&](JNIEnv* env, jclass klass) {
        // The result is of no use to the caller, but an object result is a local reference that
        // must be deleted.
        if (jobject result = call(env, klass, nullptr, cls, method, sig)) {
            env->DeleteLocalRef(result);
        }
    });
}

void JavaCalls::callStaticThenInstance(const std::string& cls, const std::string& getter,
                                       const std::string& getterSig, const std::string& method,
                                       const std::string& methodSig) {
    // Both events are recorded up front, so the second one appears even when the getter later
    // gives null.
    recordCall(cls, getter, getterSig, false);
    recordCall(cls, method, methodSig, true);
    // Both signatures are checked before the getter runs, so a bad method signature does not leave
    // the pair half done.
    if (refuseArguments(cls, getter, getterSig) || refuseArguments(cls, method, methodSig)) {
        return;
    }
    withClass(vm_, cls, [&](JNIEnv* env, jclass klass) {
        jobject object = call(env, klass, nullptr, cls, getter, getterSig);
        // Null stands for a failed getter, a null result, or a getter that returns no object, such
        // as one with "()V".
        if (!object) {
            return;
        }
        // The method is looked up on the object's own class, since the getter may return a type
        // other than `cls`. Log lines still name `cls`.
        jclass objectClass = env->GetObjectClass(object);
        if (jobject result = call(env, objectClass, object, cls, method, methodSig)) {
            env->DeleteLocalRef(result);
        }
        env->DeleteLocalRef(objectClass);
        env->DeleteLocalRef(object);
    });
}

}  // namespace eng
