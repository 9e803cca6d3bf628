#include "engine/jni_helper.h"

#include "engine/log.h"

#include <string>

namespace engine {

namespace {
const char* const kTag = "JniHelper";
JavaVM* gJavaVM = nullptr;

#ifdef ENGINE_HAS_JNI
// Detaches a thread we attached ourselves when it ends, so the VM does not
// keep a dead thread registered.
struct AttachedThread {
    // Stays null on a thread that was already attached, for example one started by Java, so the
    // destructor leaves such a thread alone.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;
#endif
}  // namespace

void setJavaVM(JavaVM* vm) { gJavaVM = vm; }

JavaVM* getJavaVM() { return gJavaVM; }

#ifdef ENGINE_HAS_JNI

JNIEnv* getJNIEnv() {
    JavaVM* vm = gJavaVM;
    if (vm == nullptr) return nullptr;
    void* env = nullptr;
    // GetEnv tells three cases apart: attached, so env is ready; detached, so the thread is
    // attached below; anything else, such as an unsupported JNI version, gives null.
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) {
        ENGINE_LOGD(kTag, "GetEnv failed: %d", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        ENGINE_LOGD(kTag, "AttachCurrentThread failed");
        return nullptr;
    }
    // Set only after a successful attach: this arms the detach at thread end. Later calls on the
    // thread find it attached through GetEnv.
    tAttached.vm = vm;
    return static_cast<JNIEnv*>(env);
}

// True means that an exception was pending and has been cleared, so callers treat true as failure
// of the step before.
bool clearPendingException(JNIEnv* env, const char* context) {
    if (env == nullptr || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Must come before the lookups below, as JNI allows hardly any calls while an exception is
    // pending. The local reference in error keeps the object usable.
    env->ExceptionClear();
    // The description is best effort: toString may itself throw.
    std::string text = "(no description)";
    if (error != nullptr) {
        jclass errorClass = env->GetObjectClass(error);
        jmethodID toString =
            errorClass != nullptr ? env->GetMethodID(errorClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString != nullptr) {
            auto description = static_cast<jstring>(env->CallObjectMethod(error, toString));
            if (!env->ExceptionCheck() && description != nullptr) {
                const char* chars = env->GetStringUTFChars(description, nullptr);
                if (chars != nullptr) {
                    text = chars;
                    env->ReleaseStringUTFChars(description, chars);
                }
            }
            if (description != nullptr) env->DeleteLocalRef(description);
        }
        // Drops whatever the toString lookup or call threw, so the function leaves nothing
        // pending.
        env->ExceptionClear();
        if (errorClass != nullptr) env->DeleteLocalRef(errorClass);
        env->DeleteLocalRef(error);
    }
    ENGINE_LOGD(kTag, "%s: Java exception cleared: %s", context, text.c_str());
    return true;
}

// On success the caller owns info.classID, a local reference, and should delete it after the call.
// On failure info is back to its defaults. Class names take slashes, as in java/lang/String.
bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName, const char* signature) {
    info = JniMethodInfo{};
    if (className == nullptr || methodName == nullptr || signature == nullptr) return false;
    JNIEnv* env = getJNIEnv();
    if (env == nullptr) return false;
    // A caller may arrive with an exception pending; JNI forbids lookups then.
    clearPendingException(env, "before lookup");
    jclass cls = env->FindClass(className);
    if (clearPendingException(env, className) || cls == nullptr) {
        ENGINE_LOGD(kTag, "class not found: %s", className);
        if (cls != nullptr) env->DeleteLocalRef(cls);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (clearPendingException(env, methodName) || method == nullptr) {
        ENGINE_LOGD(kTag, "static method not found: %s.%s%s", className, methodName, signature);
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

// Goes through String.getBytes because GetStringUTFChars yields modified UTF-8, which writes a
// character beyond U+FFFF as six bytes instead of four and U+0000 as two.
bool javaStringToUtf8(JNIEnv* env, jstring s, std::string& out) {
    out.clear();
    if (env == nullptr || s == nullptr) return false;
    jclass stringClass = env->GetObjectClass(s);
    if (clearPendingException(env, "javaStringToUtf8: class") || stringClass == nullptr) return false;
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    env->DeleteLocalRef(stringClass);
    if (clearPendingException(env, "javaStringToUtf8: getBytes") || getBytes == nullptr) return false;
    // The charset name is plain ASCII, so JNI's own conversion is exact here.
    jstring charset = env->NewStringUTF("UTF-8");
    if (clearPendingException(env, "javaStringToUtf8: charset") || charset == nullptr) return false;
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(s, getBytes, charset));
    env->DeleteLocalRef(charset);
    if (clearPendingException(env, "javaStringToUtf8: bytes") || bytes == nullptr) return false;
    // An empty string gives length 0 and still returns true, so the result, not out.empty(), tells
    // success from failure.
    const jsize length = env->GetArrayLength(bytes);
    out.resize(static_cast<size_t>(length));
    if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(out.data()));
    const bool copied = !clearPendingException(env, "javaStringToUtf8: copy");
    env->DeleteLocalRef(bytes);
    if (!copied) out.clear();
    return copied;
}

#else  // no JDK at build time: there is never a VM to talk to

JNIEnv* getJNIEnv() { return nullptr; }

bool clearPendingException(JNIEnv*, const char*) { return false; }

bool javaStringToUtf8(JNIEnv*, jstring, std::string& out) {
    out.clear();
    return false;
}

// Resets info like the real lookup does, so a caller that checks the result needs no separate path
// for this build.
bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName, const char*) {
    info = JniMethodInfo{};
    ENGINE_LOGD(kTag, "no Java VM: %s.%s", className ? className : "?", methodName ? methodName : "?");
    return false;
}

#endif

}  // namespace engine
