// Reconciling a session's progress with a settings file read late: the store
// was locked by another program at start, the game played on defaults, and
// now the file's values come in. Key by key:
//   "LastLevel", "levelStar%d", "CostStar", "BestScore"   the larger (each only grows);
//   "GemsTip%d"                                          bought if either says bought;
//   "Prize"   the file's count, plus one for each spot the session raised to
//             3 stars whose file value was below 3, minus the price of each
//             answer the session bought whose file mark was not set, never
//             below 0: no gem is given twice and no answer is paid twice.
// The file's numbers are read into their domains on the way (saved_numbers.h).
#pragma once

#include <map>
#include <set>

namespace engine {
class SettingsStore;
class MemorySettingsStore;
}  // namespace engine

/// What a session did to the gem count, as the merge needs to know it.
struct ProgressSession {
    /// Spots raised to 3 stars (each gave a gem).
    std::set<int> raisedToThree;
    /// Answers bought, by spot, with the price paid.
    std::map<int, int> answersBought;
};

/// Sets in `store` (which reads the session's values for the keys it set,
/// the file's for the others) what is kept of the file's and the session's
/// progress. Writes nothing that is kept already. Returns the spots of
/// `session.raisedToThree` whose gem the file had given already (not counted again).
std::set<int> mergeProgress(engine::SettingsStore& store, engine::MemorySettingsStore& file,
                            const ProgressSession& session);
