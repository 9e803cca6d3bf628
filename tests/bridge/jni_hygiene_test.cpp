// The JVM runs with -Xcheck:jni, which prints a warning on stdout when native
// code leaks local references or makes a JNI call with an exception pending.
// Every bridge operation, repeated, must leave that output silent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "bridge/call_helpers.h"
#include "bridge/game_center.h"
#include "bridge/google_analytics.h"
#include "bridge/os.h"
#include "support/temp_folder.h"
#include "test_jvm.h"

namespace {

// Sends fd 1 to a file while alive; text() stops and returns what was written.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        path_ = folder_ / "stdout.txt";
        std::FILE* file = std::fopen(path_.c_str(), "w");
        saved_ = ::dup(1);
        ::dup2(::fileno(file), 1);
        std::fclose(file);
    }
    ~StdoutCapture() { stop(); }
    std::string text() {
        stop();
        std::ifstream in(path_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    void stop() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
        saved_ = -1;
    }
    test_support::TempFolder folder_;
    std::string path_;
    int saved_ = -1;
};

TEST(JniHygiene, RepeatedOperationsLeakNothingAndLeaveNoExceptionPending) {
    bridge_test::jvmEnv();
    bridge_test::putHostString("title", "Title");
    bridge_test::putHostString("empty", "");
    GameCenter* gc = GameCenter::getInstance();
    StdoutCapture capture;
    // More rounds than the VM's planned local capacity (16 to 32 refs).
    for (int round = 0; round < 40; ++round) {
        if (round % 4 == 3) bridge_test::hostThrowsOnNextCall();
        OS::share("text \xF0\x9F\x98\x80");
        OS::shareWithImage("shot.png", "text");
        OS::rate();
        std::free(OS::getLocalizationString("title"));
        std::free(OS::getLocalizationString("empty"));
        gc->loginGameCenter();
        gc->isLoginGameCenter();
        gc->showGameCenterLeaderBoard("stars");
        gc->showGameCenterAchievements();
        gc->submitScore(round, "stars");
        gc->submitAchievement(round * 2.5, "a");
        gc->resetGameCenterAchievements();
        GoogleAnalytics::init("UA-1");
        GoogleAnalytics::sendView("Map");
        helper::ganlytics::callStaticVoidMethod("missing");
        helper::gamecenter::callStaticBoolMethod("missing");
        helper::gamecenter::callStaticVoidMethodWithString("missing", "x");
    }
    const std::string output = capture.text();
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
    EXPECT_FALSE(bridge_test::exceptionPending());
}

}  // namespace
