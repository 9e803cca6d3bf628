#include "app/app_delegate.h"

extern "C" void engine_start_entry(void* /*env*/, void* /*thiz*/) {
    new AppDelegate();
}
