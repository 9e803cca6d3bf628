// The host's Google Analytics tracker. Without a host each call does nothing.
#pragma once

class GoogleAnalytics {
public:
    /// Starts the tracker with the property id `trackingId`.
    static void init(const char* trackingId);
    /// Reports a page view named `page`.
    static void sendView(const char* page);
    /// Not offered by the host: does nothing.
    static void sendEvent(const char* category, const char* action, const char* label, int value);
};
