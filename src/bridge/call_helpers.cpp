/*
 * Calls static methods of two host classes through JNI. The functions in gamecenter and ganlytics
 * only choose the class and pass everything on to the four shared callers, one per method
 * signature. Each of those looks the method up, calls it, clears an exception and then gives back
 * its local references. Without ENGINE_HAS_JNI, stubs with the same signatures take their place,
 * so code using them builds unchanged.
 */
#include "bridge/call_helpers.h"

#include "bridge/jni_strings.h"
#include "engine/jni_helper.h"

namespace {

// JNI wants slashes in class paths. The compiler cannot check these names, so they must be kept in
// step with the Java classes by hand.
const char* const kGooglePlayClass = "com/nolva/ex/GooglePlay";
const char* const kAnalyticsClass = "com/nolva/ex/GAnalytics";

}  // namespace

namespace helper {

void* javaVM() { return engine::getJavaVM(); }

#ifdef ENGINE_HAS_JNI

// The signature in the lookup must agree with the Call function used below: "()V" takes no
// arguments and goes with CallStaticVoidMethod.
void callVoid(const char* cls, const char* method) {
    engine::JniMethodInfo info;
    if (!engine::getStaticMethodInfo(info, cls, method, "()V")) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    // Cleared before going on, since most JNI functions must not be called while an exception is
    // pending.
    engine::clearPendingException(info.env, method);
    // Local references otherwise last until native code returns to Java, so repeated calls could
    // fill the reference table.
    info.env->DeleteLocalRef(info.classID);
}

bool callBool(const char* cls, const char* method) {
    engine::JniMethodInfo info;
    if (!engine::getStaticMethodInfo(info, cls, method, "()Z")) return false;
    jboolean answer = info.env->CallStaticBooleanMethod(info.classID, info.methodID);
    // A throwing host method has no answer: treat it as false.
    const bool failed = engine::clearPendingException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
    return !failed && answer == JNI_TRUE;
}

void callWithString(const char* cls, const char* method, const char* text) {
    engine::JniMethodInfo info;
    if (!engine::getStaticMethodInfo(info, cls, method, "(Ljava/lang/String;)V")) return;
    jstring jtext = CStr2Jstring(info.env, text);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, jtext);
    engine::clearPendingException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
    // A null string was passed to the host as a Java null and leaves no reference to delete.
    if (jtext != nullptr) info.env->DeleteLocalRef(jtext);
}

void callWithStringAndInt(const char* cls, const char* method, const char* text, int value) {
    engine::JniMethodInfo info;
    if (!engine::getStaticMethodInfo(info, cls, method, "(Ljava/lang/String;I)V")) return;
    jstring jtext = CStr2Jstring(info.env, text);
    // The arguments are variadic and unchecked, so their order and types must follow the
    // signature: the string, then a jint for "I".
    info.env->CallStaticVoidMethod(info.classID, info.methodID, jtext, static_cast<jint>(value));
    engine::clearPendingException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
    if (jtext != nullptr) info.env->DeleteLocalRef(jtext);
}

#else  // no JDK at build time: there is no host to call

void callVoid(const char*, const char*) {}
bool callBool(const char*, const char*) { return false; }
void callWithString(const char*, const char*, const char*) {}
void callWithStringAndInt(const char*, const char*, const char*, int) {}

#endif

namespace gamecenter {
void callStaticVoidMethod(const char* method) { callVoid(kGooglePlayClass, method); }
bool callStaticBoolMethod(const char* method) { return callBool(kGooglePlayClass, method); }
void callStaticVoidMethodWithString(const char* method, const char* text) {
    callWithString(kGooglePlayClass, method, text);
}
void callStaticVoidMethodWithStringAndInt(const char* method, const char* text, int value) {
    callWithStringAndInt(kGooglePlayClass, method, text, value);
}
}  // namespace gamecenter

namespace ganlytics {
void callStaticVoidMethod(const char* method) { callVoid(kAnalyticsClass, method); }
bool callStaticBoolMethod(const char* method) { return callBool(kAnalyticsClass, method); }
void callStaticVoidMethodWithString(const char* method, const char* text) {
    callWithString(kAnalyticsClass, method, text);
}
void callStaticVoidMethodWithStringAndInt(const char* method, const char* text, int value) {
    callWithStringAndInt(kAnalyticsClass, method, text, value);
}
}  // namespace ganlytics

}  // namespace helper
