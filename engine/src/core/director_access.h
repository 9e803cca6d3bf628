// Engine-internal access to the director without creating one: nodes that
// die after the director (or during its teardown) must not bring it back.
#pragma once

namespace engine {

class Director;
class Scheduler;
class ActionManager;
class EventDispatcher;

/// The director if it exists, else null.
Director* existingDirector();
/// Its services, or null while there is no director (or during teardown).
Scheduler* existingScheduler();
ActionManager* existingActionManager();
EventDispatcher* existingDispatcher();

}  // namespace engine
