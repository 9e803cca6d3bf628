/*
 * Hands out strings the build defines as macros, with an empty string for each one left undefined.
 */
#include "bridge/build_settings.h"

#ifndef SKY_ANALYTICS_APP_KEY
#define SKY_ANALYTICS_APP_KEY ""
#endif
#ifndef SKY_WEB_LINK
#define SKY_WEB_LINK ""
#endif
#ifndef SKY_WEB_PAGE
#define SKY_WEB_PAGE ""
#endif

const char* analyticsAppKey() { return SKY_ANALYTICS_APP_KEY; }

const char* webLink() { return SKY_WEB_LINK; }

const char* webPage() { return SKY_WEB_PAGE; }
