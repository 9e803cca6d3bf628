#include "app/app_delegate.h"

bool AppDelegate::applicationDidFinishLaunching() { return true; }
void AppDelegate::applicationDidEnterBackground() {}
void AppDelegate::applicationWillEnterForeground() {}
