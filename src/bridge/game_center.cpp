#include "bridge/game_center.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "bridge/call_helpers.h"
#include "engine/jni_helper.h"

// Created while the library loads, so the host may report a rank first.
GameCenter* GameCenter::instance = GameCenter::getInstance();

GameCenter* GameCenter::getInstance() {
    // Never destroyed: the host may call back at any time until the process ends.
    if (instance == nullptr) instance = new GameCenter();
    return instance;
}

bool GameCenter::isGameCenterAvailable() { return true; }

void GameCenter::loginGameCenter() { helper::gamecenter::callStaticVoidMethod("signIn"); }

bool GameCenter::isLoginGameCenter() { return helper::gamecenter::callStaticBoolMethod("isSignedIn"); }

bool GameCenter::showGameCenterLeaderBoard(const char*) {
    return helper::gamecenter::callStaticBoolMethod("showScores");
}

bool GameCenter::showGameCenterAchievements() { return helper::gamecenter::callStaticBoolMethod("showAchievements"); }

void GameCenter::submitScore(int score, const char* board) {
    helper::gamecenter::callStaticVoidMethodWithStringAndInt("postScore", board, score);
}

namespace {
// Truncates toward zero; values an int cannot hold are clamped (NaN is 0)
// rather than converted with undefined behaviour.
int wholePercent(double percent) {
    if (std::isnan(percent)) return 0;
    const double whole = std::trunc(percent);
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}
}  // namespace

void GameCenter::submitAchievement(double percent, const char* id) {
    helper::gamecenter::callStaticVoidMethodWithStringAndInt("postAchievement", id, wholePercent(percent));
}

void GameCenter::resetGameCenterAchievements() { helper::gamecenter::callStaticVoidMethod("clearAllAchievements"); }

#ifdef ENGINE_HAS_JNI
// The host's native method GooglePlay.setRank(long); any host thread may call it.
extern "C" JNIEXPORT void JNICALL Java_com_nolva_ex_GooglePlay_setRank(JNIEnv*, jclass, jlong rank) {
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(rank) & 0xffffffffu);
    GameCenter::getInstance()->setRank(static_cast<int32_t>(low));
}
#endif
