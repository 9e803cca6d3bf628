// One JVM per test process, running the test host's classes, and readers for
// what the host recorded.
#pragma once

#include <string>
#include <vector>

#include "engine/jni_helper.h"

namespace bridge_test {

/// The calling thread's environment of the process's JVM (started on first
/// use, installed with engine::setJavaVM).
JNIEnv* jvmEnv();

/// The host's recorded calls so far.
int hostCallCount();
/// The last recorded call: method name, then its arguments as UTF-16 code
/// units (null arguments read as "<null>"); empty when none.
std::vector<std::u16string> hostLastCall();
/// Forgets the recorded calls.
void clearHost();
/// Makes the host's next recorded call throw after recording it.
void hostThrowsOnNextCall();
/// Sets the host's localised string for `key` (null value: the host answers null).
void putHostString(const char* key, const char* value);

/// Calls the host's static void `method` with JNI `signature` and the
/// arguments that follow; a failure or a Java exception fails the test.
void callHost(const char* cls, const char* method, const char* signature, ...);

/// True when a Java exception is pending on this thread.
bool exceptionPending();

}  // namespace bridge_test
