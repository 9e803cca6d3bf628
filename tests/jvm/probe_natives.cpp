// Test build of the library only: lets the Java tests read what the host
// cannot see, the rank GameCenter keeps.
#include <jni.h>

#include "bridge/game_center.h"

extern "C" JNIEXPORT jint JNICALL Java_com_nolva_ex_HostProbe_rank(JNIEnv*, jclass) {
    return GameCenter::getInstance()->getRank();
}
