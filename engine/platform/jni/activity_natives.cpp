// The native methods of the host's activity, bound by RegisterNatives to
// the class the game's description names. Each one hands over to the
// session, which keeps every engine call on the thread that made the game.
#include <jni.h>

#include <string>
#include <vector>

#include "engine/jni_helper.h"
#include "engine/log.h"
#include "java_host.h"
#include "java_host_session.h"
#include "stop_request.h"

namespace engine {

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
        if (clearPendingException(env, "nativeInit: argument") || arg == nullptr) continue;
        std::string text;
        if (javaStringToUtf8(env, arg, text)) out.push_back(std::move(text));
        env->DeleteLocalRef(arg);
    }
    return out;
}

JavaHostSession& session() { return JavaHostSession::instance(); }

jint nativeInit(JNIEnv* env, jobject thiz, jobjectArray args) {
    return session().init(env, thiz, argumentsOf(env, args));
}

jint nativeRun(JNIEnv* env, jobject thiz) { return session().run(env, thiz); }

jint nativeStep(JNIEnv*, jobject, jint frames) { return session().step(frames); }

void nativeTouch(JNIEnv*, jobject, jint action, jfloat x, jfloat y) {
    if (action < 0 || action > 2) {
        ENGINE_LOGW(kTag, "nativeTouch: unknown action %d", static_cast<int>(action));
        return;
    }
    session().touch(static_cast<JavaHostSession::TouchAction>(action), Vec2(x, y));
}

void nativeKey(JNIEnv*, jobject, jint keyCode) { session().key(keyCode); }

void nativePause(JNIEnv*, jobject) { session().pause(); }

void nativeResume(JNIEnv*, jobject) { session().resume(); }

jlong nativeFramesDrawn(JNIEnv*, jobject) { return static_cast<jlong>(session().framesDrawn()); }

jboolean nativeMusicPlaying(JNIEnv*, jobject) { return session().musicPlaying() ? JNI_TRUE : JNI_FALSE; }

void nativeRequestStop(JNIEnv*, jobject) { requestStop(); }

jint nativeDestroy(JNIEnv*, jobject) { return session().destroy(); }

// As UTF-8 bytes, which the host decodes: a folder may be named with any character.
jbyteArray nativeAssetRoot(JNIEnv* env, jclass) {
    const std::string& root = session().app().assetRoot;
    if (root.empty()) return nullptr;
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(root.size()));
    if (clearPendingException(env, "nativeAssetRoot") || bytes == nullptr) return nullptr;
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(root.size()), reinterpret_cast<const jbyte*>(root.data()));
    return bytes;
}

// Casts a native function to the untyped pointer JNI wants.
template <class F>
void* native(F* function) {
    return reinterpret_cast<void*>(function);
}

// Binds the natives to `className`; false (logged, exception cleared) when
// the class or one of its native methods is missing.
bool bindActivity(JNIEnv* env, const std::string& className) {
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeInit"), const_cast<char*>("([Ljava/lang/String;)I"), native(nativeInit)},
        {const_cast<char*>("nativeRun"), const_cast<char*>("()I"), native(nativeRun)},
        {const_cast<char*>("nativeStep"), const_cast<char*>("(I)I"), native(nativeStep)},
        {const_cast<char*>("nativeTouch"), const_cast<char*>("(IFF)V"), native(nativeTouch)},
        {const_cast<char*>("nativeKey"), const_cast<char*>("(I)V"), native(nativeKey)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"), native(nativePause)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), native(nativeResume)},
        {const_cast<char*>("nativeFramesDrawn"), const_cast<char*>("()J"), native(nativeFramesDrawn)},
        {const_cast<char*>("nativeMusicPlaying"), const_cast<char*>("()Z"), native(nativeMusicPlaying)},
        {const_cast<char*>("nativeRequestStop"), const_cast<char*>("()V"), native(nativeRequestStop)},
        {const_cast<char*>("nativeDestroy"), const_cast<char*>("()I"), native(nativeDestroy)},
        {const_cast<char*>("nativeAssetRoot"), const_cast<char*>("()[B"), native(nativeAssetRoot)},
    };
    jclass activity = env->FindClass(className.c_str());
    if (clearPendingException(env, "JNI_OnLoad: the activity class") || activity == nullptr) {
        ENGINE_LOGE(kTag, "JNI_OnLoad: no activity class \"%s\"; the host cannot start the game", className.c_str());
        return false;
    }
    const jint result = env->RegisterNatives(activity, methods, sizeof methods / sizeof methods[0]);
    const bool failed = clearPendingException(env, "JNI_OnLoad: RegisterNatives") || result != JNI_OK;
    env->DeleteLocalRef(activity);
    if (failed) ENGINE_LOGE(kTag, "JNI_OnLoad: \"%s\" does not declare the native methods", className.c_str());
    return !failed;
}

}  // namespace

jint javaHostOnLoad(JavaVM* vm, AppDescription app) {
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        ENGINE_LOGE(kTag, "JNI_OnLoad: the host's VM offers no JNI 1.6 environment");
        return JNI_ERR;
    }
    setJavaVM(vm);
    // A host that loads the library only for its other classes goes on without the activity.
    if (!app.hostActivityClass.empty()) bindActivity(env, app.hostActivityClass);
    session().setApp(std::move(app));
    ENGINE_LOGD(kTag, "JNI_OnLoad: the host's VM is installed");
    return JNI_VERSION_1_6;
}

}  // namespace engine
