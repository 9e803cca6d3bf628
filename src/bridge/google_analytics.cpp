/*
 * Passes the tracker start and page views on to the host, one string each; events stop here and
 * reach nothing.
 */
#include "bridge/google_analytics.h"

#include "bridge/call_helpers.h"

void GoogleAnalytics::init(const char* trackingId) {
    helper::ganlytics::callStaticVoidMethodWithString("startTracker", trackingId);
}

void GoogleAnalytics::sendView(const char* page) {
    helper::ganlytics::callStaticVoidMethodWithString("trackPage", page);
}

void GoogleAnalytics::sendEvent(const char*, const char*, const char*, int) {}
