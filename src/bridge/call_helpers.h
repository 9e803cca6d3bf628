// Calls to static methods of the host's games-service and analytics classes.
// A missing class or method makes a call do nothing (the bool call yields
// false); an exception thrown by the host is cleared and logged.
#pragma once

namespace helper {

/// The Java VM the engine holds for these calls, as an opaque handle (for the
/// analytics SDK); null without a host.
void* javaVM();

/// Calls `method` "()V" on the host class at path `cls`.
void callVoid(const char* cls, const char* method);
/// Calls `method` "()Z" on `cls`; true only when the host returned true.
bool callBool(const char* cls, const char* method);
/// Calls `method` "(Ljava/lang/String;)V" on `cls` with `text` (UTF-8).
void callWithString(const char* cls, const char* method, const char* text);
/// Calls `method` "(Ljava/lang/String;I)V" on `cls` with `text` (UTF-8), then `value`.
void callWithStringAndInt(const char* cls, const char* method, const char* text, int value);

namespace gamecenter {
/// Calls `method` "()V" on the games-service class.
void callStaticVoidMethod(const char* method);
/// Calls `method` "()Z"; true only when the host returned true.
bool callStaticBoolMethod(const char* method);
/// Calls `method` "(Ljava/lang/String;)V" with `text` (UTF-8).
void callStaticVoidMethodWithString(const char* method, const char* text);
/// Calls `method` "(Ljava/lang/String;I)V" with `text` (UTF-8), then `value`.
void callStaticVoidMethodWithStringAndInt(const char* method, const char* text, int value);
}  // namespace gamecenter

namespace ganlytics {
/// Calls `method` "()V" on the analytics class.
void callStaticVoidMethod(const char* method);
/// Calls `method` "()Z"; true only when the host returned true.
bool callStaticBoolMethod(const char* method);
/// Calls `method` "(Ljava/lang/String;)V" with `text` (UTF-8).
void callStaticVoidMethodWithString(const char* method, const char* text);
/// Calls `method` "(Ljava/lang/String;I)V" with `text` (UTF-8), then `value`.
void callStaticVoidMethodWithStringAndInt(const char* method, const char* text, int value);
}  // namespace ganlytics

}  // namespace helper
