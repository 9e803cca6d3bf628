// The native methods of the host's activity, com.nolva.ex.GameActivity.
// Each one hands over to the session, which keeps every engine call on the
// thread that made the game.
#include <jni.h>

#include <string>
#include <vector>

#include "engine/jni_helper.h"
#include "engine/log.h"
#include "java_host.h"
#include "java_host_session.h"

namespace {

const char* const kTag = "JavaHost";

// The options as UTF-8 (a data folder may be named with any character); a
// null array is no options, a null element is skipped.
std::vector<std::string> argumentsOf(JNIEnv* env, jobjectArray args) {
    std::vector<std::string> out;
    if (args == nullptr) return out;
    const jsize n = env->GetArrayLength(args);
    for (jsize i = 0; i < n; ++i) {
        auto arg = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared; the element is then skipped like a null one.
        if (engine::clearPendingException(env, "nativeInit: argument") || arg == nullptr) continue;
        std::string text;
        if (engine::javaStringToUtf8(env, arg, text)) out.push_back(std::move(text));
        // Local references otherwise last until the native method returns, so a long array would
        // pile them up.
        env->DeleteLocalRef(arg);
    }
    return out;
}

engine::JavaHostSession& session() { return engine::JavaHostSession::instance(); }

}  // namespace

namespace engine {

// Must run before nativeInit: setApp() moves the session out of its unloaded state, and init()
// refuses to start from that state. Returning JNI_ERR makes the VM reject the library.
jint javaHostOnLoad(JavaVM* vm, AppDescription app) {
    void* env = nullptr;
    if (vm == nullptr || vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        ENGINE_LOGE(kTag, "JNI_OnLoad: the host's VM offers no JNI 1.6 environment");
        return JNI_ERR;
    }
    setJavaVM(vm);
    session().setApp(std::move(app));
    ENGINE_LOGD(kTag, "JNI_OnLoad: the host's VM is installed");
    return JNI_VERSION_1_6;
}

}  // namespace engine

extern "C" {

// The VM finds these functions by name, built from package, class and method, so renaming either
// side breaks the binding. A result of -1 means the game is ready; 0 or more is an exit status.
JNIEXPORT jint JNICALL Java_com_nolva_ex_GameActivity_nativeInit(JNIEnv* env, jobject thiz, jobjectArray args) {
    return session().init(env, thiz, argumentsOf(env, args));
}

// Blocks until the window game ends, and has to be called on the thread that called nativeInit.
JNIEXPORT jint JNICALL Java_com_nolva_ex_GameActivity_nativeRun(JNIEnv* env, jobject thiz) {
    return session().run(env, thiz);
}

JNIEXPORT jint JNICALL Java_com_nolva_ex_GameActivity_nativeStep(JNIEnv*, jobject, jint frames) {
    return session().step(frames);
}

JNIEXPORT void JNICALL Java_com_nolva_ex_GameActivity_nativeTouch(JNIEnv*, jobject, jint action, jfloat x, jfloat y) {
    // Checked before the cast because the session's switch has no default case; an action of 3 is
    // logged and dropped here.
    if (action < 0 || action > 2) {
        ENGINE_LOGW(kTag, "nativeTouch: unknown action %d", static_cast<int>(action));
        return;
    }
    session().touch(static_cast<engine::JavaHostSession::TouchAction>(action), engine::Vec2(x, y));
}

JNIEXPORT void JNICALL Java_com_nolva_ex_GameActivity_nativeKey(JNIEnv*, jobject, jint keyCode) {
    session().key(keyCode);
}

// The session remembers whether it is in the background, so a repeated pause, or a resume without
// a pause, does not reach the game.
JNIEXPORT void JNICALL Java_com_nolva_ex_GameActivity_nativePause(JNIEnv*, jobject) { session().pause(); }

JNIEXPORT void JNICALL Java_com_nolva_ex_GameActivity_nativeResume(JNIEnv*, jobject) { session().resume(); }

// Gives 0 unless a headless game is being stepped from this thread, so a window game reports 0 as
// well.
JNIEXPORT jlong JNICALL Java_com_nolva_ex_GameActivity_nativeFramesDrawn(JNIEnv*, jobject) {
    return static_cast<jlong>(session().framesDrawn());
}

JNIEXPORT jboolean JNICALL Java_com_nolva_ex_GameActivity_nativeMusicPlaying(JNIEnv*, jobject) {
    return session().musicPlaying() ? JNI_TRUE : JNI_FALSE;
}

// Before a game has started this is ignored, and a later nativeInit can still start one. After
// that the process cannot start another.
JNIEXPORT void JNICALL Java_com_nolva_ex_GameActivity_nativeDestroy(JNIEnv*, jobject) { session().destroy(); }

}  // extern "C"
