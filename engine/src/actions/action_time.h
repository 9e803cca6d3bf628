// Shared timing helpers of the actions.
#pragma once

namespace engine {

class FiniteTimeAction;

/// An action counts as finished this close (seconds) before its duration.
inline constexpr double kActionTimeSlack = 1e-6;

/// Hands a freshly made action to the autorelease pool (every factory ends so).
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

/// Steps `action` by dt seconds; returns the time left over once it is
/// done (>= 0), or -1 while it still runs.
double advanceChild(FiniteTimeAction* action, double dt);

}  // namespace engine
