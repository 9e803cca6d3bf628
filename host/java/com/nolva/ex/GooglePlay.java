package com.nolva.ex;

/**
 * The games service: sign-in, leaderboards, achievements. The desktop has no
 * such service: every call is recorded (HostLog) and the answers of the
 * boolean methods are the ones set last (signed out by default).
 */
public final class GooglePlay {
    private static volatile boolean signedIn = false;
    private static volatile boolean showResult = true;

    private GooglePlay() {}

    /** The native side keeps the player's rank; any thread may call it. */
    public static native void setRank(long rank);

    /** Reports a rank the way the service's callback would. */
    public static void reportRank(long rank) {
        setRank(rank);
    }

    public static void setAnswers(boolean signedInAnswer, boolean showAnswer) {
        signedIn = signedInAnswer;
        showResult = showAnswer;
    }

    public static void signIn() {
        HostLog.record("GooglePlay.signIn");
    }

    public static boolean isSignedIn() {
        HostLog.record("GooglePlay.isSignedIn");
        return signedIn;
    }

    public static boolean showScores() {
        HostLog.record("GooglePlay.showScores");
        return showResult;
    }

    public static boolean showAchievements() {
        HostLog.record("GooglePlay.showAchievements");
        return showResult;
    }

    public static void postScore(String board, int score) {
        HostLog.record("GooglePlay.postScore", board, Integer.toString(score));
    }

    public static void postAchievement(String id, int percent) {
        HostLog.record("GooglePlay.postAchievement", id, Integer.toString(percent));
    }

    public static void clearAllAchievements() {
        HostLog.record("GooglePlay.clearAllAchievements");
    }
}
