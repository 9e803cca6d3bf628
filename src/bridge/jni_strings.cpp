#include "bridge/jni_strings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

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
    if (env == nullptr || s == nullptr) return nullptr;
    jclass stringClass = env->GetObjectClass(s);
    if (engine::clearPendingException(env, "Jstring2CStr: class") || stringClass == nullptr) return nullptr;
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    env->DeleteLocalRef(stringClass);
    if (engine::clearPendingException(env, "Jstring2CStr: getBytes") || getBytes == nullptr) return nullptr;
    jstring charset = env->NewStringUTF("UTF-8");
    if (engine::clearPendingException(env, "Jstring2CStr: charset") || charset == nullptr) return nullptr;
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(s, getBytes, charset));
    env->DeleteLocalRef(charset);
    if (engine::clearPendingException(env, "Jstring2CStr: bytes") || bytes == nullptr) return nullptr;

    char* result = nullptr;
    const jsize length = env->GetArrayLength(bytes);
    if (length > 0) {
        jbyte* elements = env->GetByteArrayElements(bytes, nullptr);
        if (elements != nullptr) {
            result = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
            if (result != nullptr) {
                std::memcpy(result, elements, static_cast<size_t>(length));
                result[length] = '\0';
            }
            // Read only: nothing to copy back.
            env->ReleaseByteArrayElements(bytes, elements, JNI_ABORT);
        }
        engine::clearPendingException(env, "Jstring2CStr: elements");
    }
    env->DeleteLocalRef(bytes);
    return result;
}

#else

jstring CStr2Jstring(JNIEnv*, const char*) { return nullptr; }

char* Jstring2CStr(JNIEnv*, jstring) { return nullptr; }

#endif
