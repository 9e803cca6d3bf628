package com.nolva.ex;

/** The analytics tracker. The desktop has no tracker service: it writes what it would send to the log. */
public final class GAnalytics {
    private GAnalytics() {}

    public static void startTracker(String trackingId) {
        HostLog.record("GAnalytics.startTracker", trackingId);
    }

    public static void trackPage(String page) {
        HostLog.record("GAnalytics.trackPage", page);
    }
}
