// The host reports the player's rank through GooglePlay.setRank, which the JVM
// binds by its exported name. ctest runs each test in a process of its own,
// so here nothing has used GameCenter yet when the host calls.
#include <gtest/gtest.h>

#include <cstdint>

#include "bridge/game_center.h"
#include "test_jvm.h"

namespace {

void reportRankFromJava(jlong rank) {
    JNIEnv* env = bridge_test::jvmEnv();
    jclass cls = env->FindClass("com/nolva/ex/GooglePlay");
    ASSERT_NE(cls, nullptr);
    jmethodID report = env->GetStaticMethodID(cls, "reportRank", "(J)V");
    ASSERT_NE(report, nullptr);
    env->CallStaticVoidMethod(cls, report, rank);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();  // an UnsatisfiedLinkError names the missing symbol
        env->ExceptionClear();
        ADD_FAILURE() << "GooglePlay.reportRank threw";
    }
    env->DeleteLocalRef(cls);
}

TEST(SetRank, HostReportReachesTheObjectThatExistsFromLoad) {
    // Set up by the library's load, before any call of ours.
    GameCenter* const atLoad = GameCenter::instance;
    ASSERT_NE(atLoad, nullptr);

    // As the phone's host loads the game library; here the "library" is this
    // program, found through its JNI_OnLoad_nolva_bridge_test.
    JNIEnv* env = bridge_test::jvmEnv();
    jstring name = env->NewStringUTF("nolva_bridge_test");
    bridge_test::callHost("com/nolva/ex/GameActivity", "loadNativeLibrary", "(Ljava/lang/String;)V", name);
    env->DeleteLocalRef(name);

    struct Case {
        jlong reported;
        int32_t stored;  // the low 32 bits
    };
    const Case cases[] = {
        {42, 42},
        {-7, -7},
        {(jlong{1} << 32) + 5, 5},
        {jlong{0x7fffffff80000000}, INT32_MIN},
        {jlong{0x00000001ffffffff}, -1},
    };
    for (const Case& c : cases) {
        reportRankFromJava(c.reported);
        EXPECT_EQ(atLoad->getRank(), c.stored) << "reported " << c.reported;
    }
    EXPECT_EQ(GameCenter::getInstance(), atLoad);
    EXPECT_FALSE(bridge_test::exceptionPending());
}

}  // namespace
