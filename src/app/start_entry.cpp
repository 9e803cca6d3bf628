#include "app/app_delegate.h"
#include "bridge/analytics.h"
#include "bridge/call_helpers.h"
#include "engine/log.h"

void startGame(std::shared_ptr<start::Request> request) {
    ENGINE_LOGD("main", "engine_start_entry");
    analytics::setJavaVM(helper::javaVM());
    // The desktop build can write its reports to a JSON-lines file.
    analytics::installFromEnvironment();
    // The application base registers itself; it lives until the process ends.
    new AppDelegate(std::move(request));
}

extern "C" void engine_start_entry(void* /*env*/, void* /*thiz*/) { startGame(nullptr); }
