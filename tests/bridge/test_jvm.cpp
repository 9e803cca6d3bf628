#include "test_jvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <string>

namespace bridge_test {

namespace {

JavaVM* startJvm() {
    std::string classPath = std::string("-Djava.class.path=") + NOLVA_HOST_CLASS_PATH;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        // Checked JNI aborts on misuse (bad references, calls with an exception pending).
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
        ADD_FAILURE() << "JNI_CreateJavaVM failed";
        std::abort();
    }
    engine::setJavaVM(vm);
    return vm;
}

JavaVM* theJvm() {
    static JavaVM* vm = startJvm();
    // A test may forget the VM to act as the desktop; put it back.
    engine::setJavaVM(vm);
    return vm;
}

jclass hostLog(JNIEnv* env) {
    jclass cls = env->FindClass("com/nolva/ex/HostLog");
    if (cls == nullptr) {
        env->ExceptionDescribe();
        std::abort();
    }
    return cls;
}

// The test's own calls into the host must not throw; checked JNI also wants
// every call followed by a look at the exception state.
void expectNoException(JNIEnv* env, const char* what) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << what << " threw";
    }
}

std::u16string utf16(JNIEnv* env, jstring s) {
    if (s == nullptr) return u"<null>";
    const jsize length = env->GetStringLength(s);
    std::u16string out(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(out.data()));
    return out;
}

}  // namespace

JNIEnv* jvmEnv() {
    theJvm();
    return engine::getJNIEnv();
}

int hostCallCount() {
    JNIEnv* env = jvmEnv();
    jclass cls = hostLog(env);
    jint n = env->CallStaticIntMethod(cls, env->GetStaticMethodID(cls, "count", "()I"));
    expectNoException(env, "HostLog.count");
    env->DeleteLocalRef(cls);
    return n;
}

std::vector<std::u16string> hostLastCall() {
    JNIEnv* env = jvmEnv();
    jclass cls = hostLog(env);
    auto call = static_cast<jobjectArray>(
        env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "last", "()[Ljava/lang/String;")));
    expectNoException(env, "HostLog.last");
    std::vector<std::u16string> out;
    if (call != nullptr) {
        const jsize n = env->GetArrayLength(call);
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(call, i));
            out.push_back(utf16(env, s));
            if (s != nullptr) env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(call);
    }
    env->DeleteLocalRef(cls);
    return out;
}

void clearHost() {
    JNIEnv* env = jvmEnv();
    jclass cls = hostLog(env);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "clear", "()V"));
    expectNoException(env, "HostLog.clear");
    env->DeleteLocalRef(cls);
}

void hostThrowsOnNextCall() {
    JNIEnv* env = jvmEnv();
    jclass cls = hostLog(env);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "throwOnNextCall", "()V"));
    expectNoException(env, "HostLog.throwOnNextCall");
    env->DeleteLocalRef(cls);
}

void putHostString(const char* key, const char* value) {
    JNIEnv* env = jvmEnv();
    jclass cls = env->FindClass("com/nolva/ex/GameActivity");
    jmethodID put = env->GetStaticMethodID(cls, "putString", "(Ljava/lang/String;Ljava/lang/String;)V");
    // Test keys and values are plain BMP text, where JNI's own conversion is exact.
    jstring jkey = env->NewStringUTF(key);
    jstring jvalue = value != nullptr ? env->NewStringUTF(value) : nullptr;
    env->CallStaticVoidMethod(cls, put, jkey, jvalue);
    expectNoException(env, "GameActivity.putString");
    if (jvalue != nullptr) env->DeleteLocalRef(jvalue);
    env->DeleteLocalRef(jkey);
    env->DeleteLocalRef(cls);
}

bool exceptionPending() { return jvmEnv()->ExceptionCheck() == JNI_TRUE; }

void callHost(const char* cls, const char* method, const char* signature, ...) {
    JNIEnv* env = jvmEnv();
    jclass c = env->FindClass(cls);
    expectNoException(env, cls);
    ASSERT_NE(c, nullptr) << cls;
    jmethodID m = env->GetStaticMethodID(c, method, signature);
    expectNoException(env, method);
    ASSERT_NE(m, nullptr) << method;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(c, m, args);
    va_end(args);
    expectNoException(env, method);
    env->DeleteLocalRef(c);
}

}  // namespace bridge_test

// Lets GameActivity.loadNativeLibrary("nolva_bridge_test") bind the natives
// linked into this program, the way the phone's host loads the game library.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_nolva_bridge_test(JavaVM*, void*) { return JNI_VERSION_1_8; }

// Sanitizer defaults for this program, also when it runs outside ctest: the
// JVM handles SIGSEGV itself, and memory the VM keeps until exit is not ours.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libjli.so\nleak:libnio.so\nleak:libnet.so\n";
}
