// The native-interface lookup: holds the host's Java VM and finds static
// methods of the host's classes. Without a VM (the desktop game, tests that
// start none) every lookup fails quietly, so callers simply do nothing.
//
// Every lookup that can fail and every call helper below checks for a pending
// Java exception and clears it (logged at debug priority): no caller is ever
// left with an exception pending.
#pragma once

#include <string>

#ifdef ENGINE_HAS_JNI
#include <jni.h>
#else
// Opaque stand-ins so that code naming these types still compiles without a JDK.
struct JavaVM_;
typedef JavaVM_ JavaVM;
struct JNIEnv_;
typedef JNIEnv_ JNIEnv;
class _jobject {};
class _jclass : public _jobject {};
class _jstring : public _jobject {};
typedef _jobject* jobject;
typedef _jclass* jclass;
typedef _jstring* jstring;
struct _jmethodID;
typedef _jmethodID* jmethodID;
#endif

namespace engine {

/// What a method lookup yields: the calling thread's environment, a local
/// reference to the class (the caller deletes it) and the method id.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

/// Installs the host's VM (not owned; null forgets it). A host that loads the
/// game as a shared library sets it through the library's JNI_OnLoad.
void setJavaVM(JavaVM* vm);
/// The installed VM, or null.
JavaVM* getJavaVM();

/// The calling thread's environment, attaching the thread to the VM when it
/// is not yet attached (it is detached again when the thread ends); null
/// without a VM or when attaching fails.
JNIEnv* getJNIEnv();

/// Finds the static method `methodName` with JNI `signature` on the class at
/// path `className` ("com/example/Foo"). False when there is no VM or the
/// class or the method is missing; no local reference is then left behind.
bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName, const char* signature);

/// Clears a pending Java exception, logging it at debug priority with
/// `context`; true when there was one.
bool clearPendingException(JNIEnv* env, const char* context);

/// The text of `s` as standard UTF-8 bytes (String.getBytes("UTF-8"), not
/// JNI's modified UTF-8, so characters outside the basic multilingual plane
/// arrive intact) in `out`; false when `s` is null or the VM fails.
bool javaStringToUtf8(JNIEnv* env, jstring s, std::string& out);

}  // namespace engine
