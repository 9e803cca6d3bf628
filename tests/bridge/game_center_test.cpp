// GameCenter and the analytics tracker as the Java host receives them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bridge/game_center.h"
#include "bridge/google_analytics.h"
#include "test_jvm.h"

namespace {

using Call = std::vector<std::u16string>;

// Drives the native GameCenter and GoogleAnalytics calls against a Java host that records what
// reaches it. A record holds the class and method name first, then the arguments as text, in the
// order the Java method takes them. The fixture clears the host before a test and afterwards
// requires that no Java exception is pending, so a failed lookup cannot pass unnoticed.
class GameCenterTest : public ::testing::Test {
protected:
    void SetUp() override { bridge_test::clearHost(); }
    void TearDown() override { EXPECT_FALSE(bridge_test::exceptionPending()); }

    static void setAnswers(bool signedIn, bool shown) {
        bridge_test::callHost("com/nolva/ex/GooglePlay", "setAnswers", "(ZZ)V", static_cast<jboolean>(signedIn),
                              static_cast<jboolean>(shown));
    }
};

TEST_F(GameCenterTest, AchievementPercentIsTruncatedTowardZero) {
    struct Case {
        double percent;
        const char16_t* passed;
    };
    // The fractions tell truncation from its neighbours: rounding would turn 99.9 into 100, and
    // rounding down would turn -0.5 into -1 and -1.5 into -2. NaN has no integer value and is
    // expected as 0.
    const Case cases[] = {
        {99.9, u"99"},
        {-0.5, u"0"},
        {100.0, u"100"},
        {-1.5, u"-1"},
        // Out of an int's range: clamped, not undefined.
        {1e12, u"2147483647"},
        {-1e12, u"-2147483648"},
        {std::numeric_limits<double>::quiet_NaN(), u"0"},
    };
    for (const Case& c : cases) {
        GameCenter::getInstance()->submitAchievement(c.percent, "first_gate");
        EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GooglePlay.postAchievement", u"first_gate", c.passed}))
            << "percent " << c.percent;
    }
}

TEST_F(GameCenterTest, ScorePassesBoardThenScore) {
    // The native call takes the score first, while the host expects the board first, so the order
    // is swapped on the way.
    GameCenter::getInstance()->submitScore(1234, "stars");
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GooglePlay.postScore", u"stars", u"1234"}));
}

TEST_F(GameCenterTest, EachOperationCallsItsHostMethod) {
    GameCenter* gc = GameCenter::getInstance();
    EXPECT_TRUE(gc->isGameCenterAvailable());
    gc->loginGameCenter();
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GooglePlay.signIn"}));
    gc->resetGameCenterAchievements();
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GooglePlay.clearAllAchievements"}));

    // Both answers are tried, because a call that returned a constant would pass with just one of
    // them.
    for (bool answer : {true, false}) {
        setAnswers(answer, answer);
        EXPECT_EQ(gc->isLoginGameCenter(), answer);
        EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GooglePlay.isSignedIn"}));
        EXPECT_EQ(gc->showGameCenterLeaderBoard("stars"), answer);
        EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GooglePlay.showScores"}));  // no board passed
        EXPECT_EQ(gc->showGameCenterAchievements(), answer);
        EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GooglePlay.showAchievements"}));
    }
}

TEST_F(GameCenterTest, TrackerCallsItsHostMethods) {
    GoogleAnalytics::init("UA-000000-1");
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GAnalytics.startTracker", u"UA-000000-1"}));
    GoogleAnalytics::sendView(reinterpret_cast<const char*>(u8"Map \U0001F30C"));
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GAnalytics.trackPage", u"Map \U0001F30C"}));
    // The count is compared because the last record would still be the trackPage call, which says
    // nothing about whether another call arrived.
    const int before = bridge_test::hostCallCount();
    GoogleAnalytics::sendEvent("play", "win", "Lv.1", 3);  // the host has no such method
    EXPECT_EQ(bridge_test::hostCallCount(), before);
}

}  // namespace
