/*
 * Remembers whether the screen should stay on and tells the installed callback of changes only.
 * Installing a callback resets the state to off without calling it.
 */
#include "engine/screen_awake.h"

#include <utility>

namespace engine {
namespace {

struct Keeper {
    std::function<void(bool)> keep;
    bool on = false;
};

Keeper& keeper() {
    static Keeper gKeeper;
    return gKeeper;
}

}  // namespace

void keepScreenOn(bool on) {
    Keeper& k = keeper();
    if (on == k.on) return;
    k.on = on;
    if (k.keep) k.keep(on);
}

void setScreenKeeper(std::function<void(bool on)> keep) { keeper() = Keeper{std::move(keep), false}; }

}  // namespace engine
