// The player's "less motion" choice (--reduced-motion), saved under
// "ReducedMotion" so that it holds from one start to the next. It only ever
// adds to what the system asks (engine/motion.h): a page whose browser asks
// for reduced motion has it whatever is saved.
#pragma once

namespace engine {
class SettingsStore;
}  // namespace engine

namespace motion_setting {

inline constexpr const char* kKey = "ReducedMotion";

/// Saves the choice (and flushes it).
void remember(engine::SettingsStore& store, bool reduced);
/// Turns less motion on in the engine when the saved choice asks for it; a missing key reads as off.
void apply(engine::SettingsStore& store);

}  // namespace motion_setting
