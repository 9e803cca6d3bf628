// Text between the game (UTF-8 C strings) and the host's Java strings. Both
// go through UTF-8 bytes, never JNI's modified UTF-8, so characters outside
// the basic multilingual plane (emoji) cross intact.
#pragma once

#include "engine/jni_helper.h"

/// A new local Java string decoded from the UTF-8 bytes of `text` (the caller
/// deletes the reference); null when `text` is null or the VM fails.
jstring CStr2Jstring(JNIEnv* env, const char* text);

/// The UTF-8 bytes of `s` as a malloc'd, zero-ended C string the caller frees;
/// null when `s` is null, empty, or the VM fails.
char* Jstring2CStr(JNIEnv* env, jstring s);
