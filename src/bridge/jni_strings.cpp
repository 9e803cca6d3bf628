/*
 * Converts text between C strings and Java strings by way of UTF-8 bytes. Going in, the bytes fill
 * a Java array that the String constructor taking a charset name decodes; coming back, a
 * std::string collects them before they are copied to the heap. Steps that can throw are followed
 * by clearing the pending exception, because most JNI calls are forbidden while one is pending.
 * Builds without JNI get versions that return null.
 */
#include "bridge/jni_strings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef ENGINE_HAS_JNI

jstring CStr2Jstring(JNIEnv* env, const char* text) {
    if (env == nullptr || text == nullptr) return nullptr;
    const size_t size = std::strlen(text);
    if (size > static_cast<size_t>(INT32_MAX)) return nullptr;  // a Java array cannot hold it
    jclass stringClass = env->FindClass("java/lang/String");
    if (engine::clearPendingException(env, "CStr2Jstring: String") || stringClass == nullptr) return nullptr;
    jmethodID init = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    if (engine::clearPendingException(env, "CStr2Jstring: <init>") || init == nullptr) {
        env->DeleteLocalRef(stringClass);
        return nullptr;
    }
    // Cannot overflow: longer text was turned away above.
    const auto length = static_cast<jsize>(size);
    jbyteArray bytes = env->NewByteArray(length);
    if (engine::clearPendingException(env, "CStr2Jstring: bytes") || bytes == nullptr) {
        env->DeleteLocalRef(stringClass);
        return nullptr;
    }
    env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text));
    const bool copied = !engine::clearPendingException(env, "CStr2Jstring: copy");
    // The charset name is plain ASCII, so JNI's own conversion is safe here.
    jstring charset = copied ? env->NewStringUTF("UTF-8") : nullptr;
    jstring result = nullptr;
    // The exception check stands first so that it also runs when charset is null, as it is after
    // NewStringUTF fails.
    if (!engine::clearPendingException(env, "CStr2Jstring: charset") && charset != nullptr) {
        result = static_cast<jstring>(env->NewObject(stringClass, init, bytes, charset));
        if (engine::clearPendingException(env, "CStr2Jstring: new String")) result = nullptr;
    }
    if (charset != nullptr) env->DeleteLocalRef(charset);
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(stringClass);
    return result;
}

char* Jstring2CStr(JNIEnv* env, jstring s) {
    std::string bytes;
    if (!engine::javaStringToUtf8(env, s, bytes) || bytes.empty()) return nullptr;
    auto* result = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (result == nullptr) return nullptr;
    std::memcpy(result, bytes.data(), bytes.size());
    // memcpy brings no terminator, hence the extra byte in the malloc.
    result[bytes.size()] = '\0';
    return result;
}

#else

jstring CStr2Jstring(JNIEnv*, const char*) { return nullptr; }

char* Jstring2CStr(JNIEnv*, jstring) { return nullptr; }

#endif
