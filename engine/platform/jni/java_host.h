// The platform layer for a Java host: the engine side of the library that
// the host's activity (com.nolva.ex.GameActivity) drives through its native
// methods, the way a phone runs the game. The game's library entry hands it
// the game's description from JNI_OnLoad; the activity's nativeInit then
// starts the game through that description with its own JNIEnv and object.
#pragma once

#include <jni.h>

#include "engine/app_description.h"

namespace engine {

/// Installs the host's VM for the engine's lookups and keeps `app` for the
/// activity's native methods; called once from the library's JNI_OnLoad.
/// Returns the JNI version the library needs, or JNI_ERR when `vm` is unusable.
jint javaHostOnLoad(JavaVM* vm, AppDescription app);

}  // namespace engine
