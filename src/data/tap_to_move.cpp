/*
 * Reads and writes one bool in the installed settings store, keeping no copy in memory.
 */
#include "data/tap_to_move.h"

#include "engine/settings.h"

bool tapToMove() { return engine::SettingsStore::getInstance()->getBoolForKey(kTapToMoveKey); }

void setTapToMove(bool on) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setBoolForKey(kTapToMoveKey, on);
    store->flush();
}
