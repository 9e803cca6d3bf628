package com.nolva.ex;

/** Test host: the analytics tracker. */
public final class GAnalytics {
    private GAnalytics() {}

    public static void startTracker(String trackingId) {
        HostLog.record("GAnalytics.startTracker", trackingId);
    }

    public static void trackPage(String page) {
        HostLog.record("GAnalytics.trackPage", page);
    }
}
