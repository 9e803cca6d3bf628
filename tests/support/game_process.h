// What a new process of the game would not know yet, forgotten between the
// tests that run the game one after another in one test program. For the
// test folders that link the game; the engine's do not.
#pragma once

#include "data/user_data.h"
#include "home/home_page.h"

namespace test_support {

/// Forgets UserData and the home page's first loading, so the next screen
/// starts as in a new process.
inline void forgetGameProcess() {
    UserData::resetInstance();
    HomePage::resetFirstInit();
}

}  // namespace test_support
