/*
 * Saves the choice and puts it back in force; a stored false is ignored, so it cannot cancel a
 * reduction already on.
 */
#include "data/motion_setting.h"

#include "engine/motion.h"
#include "engine/settings.h"

namespace motion_setting {

void remember(engine::SettingsStore& store, bool reduced) {
    store.setBoolForKey(kKey, reduced);
    store.flush();
}

void apply(engine::SettingsStore& store) {
    if (store.getBoolForKey(kKey, false)) engine::setReducedMotion(true);
}

}  // namespace motion_setting
