/*
 * Carries out HTTP transfers by calling one static Java method through JNI. setHttpJava has to
 * store the VM, class and method ID first; until then perform answers each job with a failure.
 * perform runs on the client's worker thread, copies the job into Java objects, blocks in the
 * call, copies the answer back and leaves the verdict to settle.
 */
#include "engine/net/HttpJava.hpp"

#include <string>

#include "engine/net/HttpClient.hpp"
#include "engine/platform/Jni.hpp"

namespace eng {
namespace {

JavaVM* g_vm = nullptr;
jclass g_gameHttp = nullptr;  // a global reference
jmethodID g_request = nullptr;

// The worker thread is attached to the VM on its first transfer and detached when it ends.
struct Attached {
    // Stays null until attaching succeeds, so the destructor detaches only a thread that was
    // attached here, and a failed attach is tried again at the next transfer.
    JNIEnv* env = nullptr;
    ~Attached() {
        if (env) {
            g_vm->DetachCurrentThread();
        }
    }
};

JNIEnv* attachedEnv() {
    thread_local Attached attached;
    if (!attached.env && g_vm) {
        JNIEnv* env = nullptr;
        if (attachCurrentThread(g_vm, &env) == JNI_OK) {
            attached.env = env;
        }
    }
    return attached.env;
}

}  // namespace

void setHttpJava(JavaVM* vm, jclass gameHttp) {
    g_vm = vm;
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !gameHttp) {
        return;
    }
    // The class reference passed in is local to the calling thread and its native call; the worker
    // needs a global one.
    g_gameHttp = static_cast<jclass>(env->NewGlobalRef(gameHttp));
    // byte[] request(String url, boolean post, String[] headers, byte[] body, int connectMs,
    //                int totalMs, int maxBodyBytes, int[] statusAndTooLong, String[] error)
    g_request = env->GetStaticMethodID(
        g_gameHttp, "request", "(Ljava/lang/String;Z[Ljava/lang/String;[BIII[I[Ljava/lang/String;)[B");
    // A failed lookup leaves a Java exception pending, which must be cleared before further JNI
    // calls; the null method ID then makes perform fail early.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        g_request = nullptr;
    }
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result result{job.id, 0, true, {}, {}, false};
    JNIEnv* env = attachedEnv();
    if (!env || !g_request) {
        result.error = "no HTTP on the Java side";
        return result;
    }
    // The worker does not return to Java between transfers, so local references would pile up
    // until it detaches. The frame frees them together, and each exit below has to pop it.
    env->PushLocalFrame(16);
    jstring url = newJavaString(env, job.url);
    jobjectArray headers = env->NewObjectArray(static_cast<jsize>(job.headers.size()),
                                               env->FindClass("java/lang/String"), nullptr);
    for (std::size_t i = 0; i < job.headers.size(); ++i) {
        env->SetObjectArrayElement(headers, static_cast<jsize>(i), newJavaString(env, job.headers[i]));
    }
    jbyteArray body = env->NewByteArray(static_cast<jsize>(job.body.size()));
    env->SetByteArrayRegion(body, 0, static_cast<jsize>(job.body.size()),
                            reinterpret_cast<const jbyte*>(job.body.data()));
    // Out-parameters for the Java side: slot 0 takes the status code, slot 1 is non-zero when the
    // body passed the limit.
    jintArray status = env->NewIntArray(2);
    jobjectArray error = env->NewObjectArray(1, env->FindClass("java/lang/String"), nullptr);
    auto answer = static_cast<jbyteArray>(
        env->CallStaticObjectMethod(g_gameHttp, g_request, url, static_cast<jboolean>(job.post), headers,
                                    body, static_cast<jint>(job.connectMs), static_cast<jint>(job.totalMs),
                                    static_cast<jint>(job.maxBodyBytes), status, error));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        result.error = "the Java side's request threw";
        env->PopLocalFrame(nullptr);
        return result;
    }
    jint codes[2] = {0, 0};
    env->GetIntArrayRegion(status, 0, 2, codes);
    result.code = codes[0];
    result.tooLong = codes[1] != 0;
    if (answer) {
        const jsize n = env->GetArrayLength(answer);
        result.body.resize(static_cast<std::size_t>(n));
        env->GetByteArrayRegion(answer, 0, n, reinterpret_cast<jbyte*>(result.body.data()));
    }
    // Has to be read before the frame is popped, which invalidates the array.
    const std::string why = javaString(env, static_cast<jstring>(env->GetObjectArrayElement(error, 0)));
    env->PopLocalFrame(nullptr);
    settle(result, job.maxBodyBytes, why);
    return result;
}

}  // namespace eng
