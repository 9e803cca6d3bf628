// The games-service side (sign-in, leaderboards, achievements) of the host.
// One object for the whole process, alive from library load on and never
// destroyed, so the host can report the player's rank at any time.
#pragma once

#include <atomic>
#include <cstdint>

class GameCenter {
public:
    /// The one object (created on first use).
    static GameCenter* getInstance();
    /// Set when the library is loaded; the same object as getInstance().
    static GameCenter* instance;

    /// Always true: availability is the host's business.
    bool isGameCenterAvailable();
    /// Asks the host to sign the player in.
    void loginGameCenter();
    /// The host's answer; false without a host.
    bool isLoginGameCenter();
    /// Shows the host's leaderboards (`board` is not passed on); the host's answer.
    bool showGameCenterLeaderBoard(const char* board);
    /// Shows the host's achievements; the host's answer.
    bool showGameCenterAchievements();
    /// Posts `score` to the leaderboard `board`.
    void submitScore(int score, const char* board);
    /// Posts achievement `id` at `percent`, truncated toward zero to a whole percent.
    void submitAchievement(double percent, const char* id);
    /// Clears every achievement of the player.
    void resetGameCenterAchievements();

    /// The rank the host last reported (0 until it reports one).
    int getRank() const { return rank_.load(std::memory_order_relaxed); }
    /// Stores the rank the host reports; safe from any thread.
    void setRank(int rank) { rank_.store(rank, std::memory_order_relaxed); }

private:
    GameCenter() = default;
    // The host reports from its own threads: one atomic store, no lock.
    std::atomic<int32_t> rank_{0};
};
