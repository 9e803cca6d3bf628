// The recorded play of the determinism check, as a player would go: the home
// page (exit warning shown and closed), the map, spot 10 with its answer
// bought, the pause dialog (sound off) and the rings dragged to their
// answers, the result with the gem, a retry without it, Next into the gate
// before spot 11, the gate opened, spot 12 played, and back to the map with
// the back key. Taps aim at what the screens show (spots, rings, buttons), so
// the script plays the same whatever the layout; every wait is in frames.
#pragma once

namespace engine {
class HeadlessRunner;
class SettingsStore;
}  // namespace engine

namespace determinism {

/// The progress the play starts from: spots 1 to 9 at 3 stars, spot 10 open, 5 gems.
void seedStartingProgress(engine::SettingsStore& store);

/// Plays the script on a game just launched; false (with a test failure
/// naming the step) when a screen it waits for does not come.
bool playScript(engine::HeadlessRunner& run);

}  // namespace determinism
