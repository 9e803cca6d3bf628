// Missing host classes or methods, and host methods that throw, leave the JVM
// usable: no exception is left pending and the next call goes through.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "bridge/call_helpers.h"
#include "bridge/game_center.h"
#include "bridge/os.h"
#include "engine/jni_helper.h"
#include "engine/log.h"
#include "test_jvm.h"

namespace {

using Call = std::vector<std::u16string>;

// Provokes failures on the Java side of the bridge and checks what the native callers return, log
// and leave behind. The fixture turns on debug logging and collects those lines, so tests can look
// for the name or exception that was reported. Each test ends with expectUsable, which makes an
// ordinary call to show that the failure did not spoil later ones.
class HostFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        bridge_test::clearHost();
        engine::setLogLevel(engine::LogPriority::Debug);
        engine::setLogSink([this](engine::LogPriority priority, const std::string&, const std::string& line) {
            if (priority == engine::LogPriority::Debug) debugLines.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures a pointer to this fixture, so it must be removed before the fixture is
        // destroyed; a later log line would otherwise write into a dead object.
        engine::setLogSink({});
        engine::setLogLevel(engine::LogPriority::Info);
    }

    // The JVM still works: nothing pending, and a plain call arrives.
    void expectUsable() {
        EXPECT_FALSE(bridge_test::exceptionPending());
        // The text differs from what the tests themselves share, so an older record cannot be
        // mistaken for this call.
        OS::share("after");
        EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"OS.share", u"after"}));
    }

    bool loggedSomething(const std::string& needle) const {
        for (const std::string& line : debugLines)
            if (line.find(needle) != std::string::npos) return true;
        return false;
    }

    // Grows throughout a test unless cleared, so a check on one case alone has to clear it first.
    std::vector<std::string> debugLines;
};

TEST_F(HostFailureTest, MissingClassOrMethodYieldsNothing) {
    bridge_test::jvmEnv();
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
    };
    const Case cases[] = {
        {"com/nolva/ex/NoSuchClass", "share", "(Ljava/lang/String;)V"},
        {"com/nolva/ex/OS", "noSuchMethod", "()V"},
        {"com/nolva/ex/OS", "share", "(I)V"},  // right name, wrong signature
        {"com/nolva/ex/OS", "<bad name>", "()V"},
    };
    for (const Case& c : cases) {
        engine::JniMethodInfo info;
        info.env = reinterpret_cast<JNIEnv*>(1);  // stale values are reset
        EXPECT_FALSE(engine::getStaticMethodInfo(info, c.cls, c.method, c.signature)) << c.cls << "." << c.method;
        EXPECT_EQ(info.env, nullptr);
        // The class must be null even when it was found and only the method lookup failed, as in
        // the cases on OS.
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_EQ(info.methodID, nullptr);
        EXPECT_FALSE(bridge_test::exceptionPending()) << c.cls << "." << c.method;
    }
    EXPECT_TRUE(loggedSomething("NoSuchClass"));
    EXPECT_TRUE(loggedSomething("noSuchMethod"));
    expectUsable();
}

TEST_F(HostFailureTest, HelperOnAClassWithoutTheMethodDoesNothing) {
    // The tracker class has none of the games-service methods.
    helper::ganlytics::callStaticVoidMethod("signIn");
    // False is the answer when the method cannot be found, the same as a real "no" from the host.
    EXPECT_FALSE(helper::ganlytics::callStaticBoolMethod("isSignedIn"));
    helper::ganlytics::callStaticVoidMethodWithString("postScore", "x");
    helper::ganlytics::callStaticVoidMethodWithStringAndInt("trackPage", "x", 1);  // wrong signature
    EXPECT_EQ(bridge_test::hostCallCount(), 0);
    expectUsable();
}

TEST_F(HostFailureTest, ThrowingHostMethodIsClearedAndLogged) {
    struct Case {
        const char* what;
        // A plain function pointer works because the lambdas below capture nothing. Cases with a
        // result check it inside the lambda, since the return type is void.
        void (*call)();
        const char16_t* method;
    };
    const Case cases[] = {
        {"share", [] { OS::share("boom"); }, u"OS.share"},
        {"shareWithImage", [] { OS::shareWithImage("a.png", "boom"); }, u"OS.shareWithImage"},
        {"rate", [] { OS::rate(); }, u"OS.rate"},
        {"signIn", [] { GameCenter::getInstance()->loginGameCenter(); }, u"GooglePlay.signIn"},
        {"isSignedIn", [] { EXPECT_FALSE(GameCenter::getInstance()->isLoginGameCenter()); }, u"GooglePlay.isSignedIn"},
        {"postAchievement", [] { GameCenter::getInstance()->submitAchievement(50, "a"); },
         u"GooglePlay.postAchievement"},
        {"getNativeStr", [] { EXPECT_EQ(OS::getLocalizationString("title"), nullptr); }, u"GameActivity.getNativeStr"},
    };
    // With a real value stored, the null expected from getNativeStr must come from the throw and
    // not from an unknown key.
    bridge_test::putHostString("title", "Title");
    for (const Case& c : cases) {
        // Without this, the IllegalStateException line of an earlier case would satisfy the check
        // for the current one.
        debugLines.clear();
        bridge_test::hostThrowsOnNextCall();
        c.call();
        EXPECT_FALSE(bridge_test::exceptionPending()) << c.what;
        // Guards the index on the next check. The host records a call even when it throws, so an
        // empty record means the call never arrived.
        ASSERT_FALSE(bridge_test::hostLastCall().empty()) << c.what;
        EXPECT_EQ(bridge_test::hostLastCall()[0], c.method) << c.what;
        EXPECT_TRUE(loggedSomething("IllegalStateException")) << c.what;
    }
    expectUsable();
}

TEST_F(HostFailureTest, CallWithAnExceptionAlreadyPendingStillWorks) {
    JNIEnv* env = bridge_test::jvmEnv();
    jclass error = env->FindClass("java/lang/RuntimeException");
    env->ThrowNew(error, "left behind by someone else");
    // DeleteLocalRef is among the few JNI functions allowed while an exception is pending, so the
    // exception stays in place for the share call.
    env->DeleteLocalRef(error);
    OS::share("x");
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"OS.share", u"x"}));
    expectUsable();
}

// Thread.activeCount covers the caller's thread group and its subgroups, so a native thread
// attached to the main group counts for as long as it stays attached.
int javaThreadCount() {
    JNIEnv* env = bridge_test::jvmEnv();
    jclass cls = env->FindClass("java/lang/Thread");
    jint n = env->CallStaticIntMethod(cls, env->GetStaticMethodID(cls, "activeCount", "()I"));
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
    return n;
}

TEST_F(HostFailureTest, OtherThreadIsAttachedAndDetached) {
    const int before = javaThreadCount();
    std::thread worker([] { OS::share("from a worker"); });
    // Joining waits for the thread's exit cleanup as well, so the host record and the thread count
    // are both settled before they are read.
    worker.join();
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"OS.share", u"from a worker"}));
    EXPECT_EQ(javaThreadCount(), before);  // the worker left the VM when it ended
    expectUsable();
}

}  // namespace
