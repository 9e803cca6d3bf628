/*
 * Keeps one process-wide flag, read when lessMotion is called: changing it later leaves actions
 * already handed out as they are.
 */
#include "engine/motion.h"

namespace engine {
namespace {
bool gReducedMotion = false;
}  // namespace

bool reducedMotion() { return gReducedMotion; }

void setReducedMotion(bool reduced) { gReducedMotion = reduced; }

ActionInterval* lessMotion(ActionInterval* action) {
    if (!gReducedMotion || !action) return action;
    return AtOnce::create(action);
}

}  // namespace engine
