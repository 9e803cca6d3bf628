/*
 * Sends the game's requests for sharing, rating and localised text to static methods of two host
 * classes. Calls with at most one string and no answer go through the shared helpers; the other
 * two look up the method themselves, convert their arguments with CStr2Jstring, call, clear any
 * exception and release their local references. Without JNI those two shrink to stubs.
 */
#include "bridge/os.h"

#include "bridge/call_helpers.h"
#include "bridge/jni_strings.h"
#include "engine/jni_helper.h"
#include "engine/log.h"

namespace {
const char* const kOSClass = "com/nolva/ex/OS";
// Unused where the build has no JNI.
[[maybe_unused]] const char* const kActivityClass = "com/nolva/ex/GameActivity";
}  // namespace

void OS::share(const char* text) {
    ENGINE_LOGD("OS", "OS::share");
    helper::callWithString(kOSClass, "share", text);
}

void OS::rate() {
    ENGINE_LOGD("OS", "OS::rate");
    helper::callVoid(kOSClass, "rate");
}

#ifdef ENGINE_HAS_JNI

void OS::shareWithImage(const char* image, const char* text) {
    ENGINE_LOGD("OS", "OS::shareWithImage");
    engine::JniMethodInfo info;
    if (!engine::getStaticMethodInfo(info, kOSClass, "shareWithImage", "(Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    // A null argument, or one that fails to convert, reaches the host as a Java null; the call is
    // still made.
    jstring jimage = CStr2Jstring(info.env, image);
    jstring jtext = CStr2Jstring(info.env, text);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, jimage, jtext);
    engine::clearPendingException(info.env, "OS::shareWithImage");
    // Released by hand because local references otherwise last until control returns to Java, and
    // a long native loop could fill the table.
    info.env->DeleteLocalRef(info.classID);
    if (jimage != nullptr) info.env->DeleteLocalRef(jimage);
    if (jtext != nullptr) info.env->DeleteLocalRef(jtext);
}

char* OS::getLocalizationString(const char* key) {
    engine::JniMethodInfo info;
    if (!engine::getStaticMethodInfo(info, kActivityClass, "getNativeStr", "(Ljava/lang/String;)Ljava/lang/String;"))
        return nullptr;
    jstring jkey = CStr2Jstring(info.env, key);
    auto answer = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, jkey));
    char* result = nullptr;
    // The exception has to be cleared before Jstring2CStr makes further JNI calls; after one, the
    // answer is not read and the result stays null.
    if (!engine::clearPendingException(info.env, "OS::getLocalizationString")) result = Jstring2CStr(info.env, answer);
    if (answer != nullptr) info.env->DeleteLocalRef(answer);
    if (jkey != nullptr) info.env->DeleteLocalRef(jkey);
    info.env->DeleteLocalRef(info.classID);
    return result;
}

#else  // no JDK at build time: there is no host

void OS::shareWithImage(const char*, const char*) {}
char* OS::getLocalizationString(const char*) { return nullptr; }

#endif

void OS::openURL(const char*) {}

void OS::showLoading(bool) {}

void OS::hideLoading() {}
