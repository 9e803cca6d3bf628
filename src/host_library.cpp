// The game as the shared library a Java host loads (libnolva_sky.so). A
// library has no main: JNI_OnLoad is its entry point and does what the
// program's main does, hand the game's description to a shell, here the Java
// host's platform layer, which binds the activity's native methods.
#include <jni.h>

#include "app/game_description.h"
#include "java_host.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return engine::javaHostOnLoad(vm, gameDescription());
}
