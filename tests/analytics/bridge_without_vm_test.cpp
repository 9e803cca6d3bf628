// The desktop game has no Java VM: every bridge operation does nothing.
#include <gtest/gtest.h>

#include "bridge/call_helpers.h"
#include "bridge/game_center.h"
#include "bridge/google_analytics.h"
#include "bridge/jni_strings.h"
#include "bridge/os.h"
#include "engine/jni_helper.h"

namespace {

// Without a VM each call has to come back by itself, with null, false or 0 where it returns
// something. The exception is isGameCenterAvailable, which stays true, so callers cannot take it
// as a sign that a login will succeed.
TEST(BridgeWithoutVM, EveryOperationDoesNothing) {
    // An ASSERT, because with a VM present the calls below would try to reach Java.
    ASSERT_EQ(engine::getJavaVM(), nullptr);
    EXPECT_EQ(engine::getJNIEnv(), nullptr);
    engine::JniMethodInfo info;
    EXPECT_FALSE(engine::getStaticMethodInfo(info, "com/nolva/ex/OS", "share", "(Ljava/lang/String;)V"));
    // A failed lookup leaves no environment behind for a caller to use by mistake.
    EXPECT_EQ(info.env, nullptr);

    OS::share("text");
    // Null text has to be accepted as well.
    OS::share(nullptr);
    OS::shareWithImage("a.png", "text");
    OS::rate();
    // The result is null, not the key, so callers need a fallback of their own.
    EXPECT_EQ(OS::getLocalizationString("title"), nullptr);
    OS::openURL("https://example.org");
    OS::showLoading(true);
    OS::hideLoading();

    GameCenter* gc = GameCenter::getInstance();
    EXPECT_EQ(gc, GameCenter::instance);
    EXPECT_TRUE(gc->isGameCenterAvailable());
    gc->loginGameCenter();
    EXPECT_FALSE(gc->isLoginGameCenter());
    EXPECT_FALSE(gc->showGameCenterLeaderBoard("stars"));
    EXPECT_FALSE(gc->showGameCenterAchievements());
    gc->submitScore(10, "stars");
    gc->submitAchievement(99.9, "a");
    gc->resetGameCenterAchievements();
    EXPECT_EQ(gc->getRank(), 0);

    GoogleAnalytics::init("UA-1");
    GoogleAnalytics::sendView("Map");
    GoogleAnalytics::sendEvent("a", "b", "c", 1);

    helper::gamecenter::callStaticVoidMethod("signIn");
    EXPECT_FALSE(helper::gamecenter::callStaticBoolMethod("isSignedIn"));
    helper::gamecenter::callStaticVoidMethodWithString("x", "y");
    helper::gamecenter::callStaticVoidMethodWithStringAndInt("x", "y", 1);
    helper::ganlytics::callStaticVoidMethod("x");
    EXPECT_FALSE(helper::ganlytics::callStaticBoolMethod("x"));
    helper::ganlytics::callStaticVoidMethodWithString("x", "y");
    helper::ganlytics::callStaticVoidMethodWithStringAndInt("x", "y", 1);

    EXPECT_EQ(CStr2Jstring(nullptr, "text"), nullptr);
    // Both conversions must tolerate a null environment, which is what getJNIEnv gives here.
    EXPECT_EQ(Jstring2CStr(nullptr, nullptr), nullptr);
}

}  // namespace
