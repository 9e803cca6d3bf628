// What bringing a progress code in does to the progress here, worked out
// before anything is written, so that a confirmation can say it in a
// player's words and the store can then write exactly that. Key by key, as
// the merge of a file read late does (progress_merge.h):
//   "LastLevel", "levelStar%d"   the larger;
//   "GemsTip%d"                  bought if either says bought;
//   "CostStar"                   the need of the highest gate below the merged "LastLevel";
//   "Prize"                      what is here, plus one for each level spot the code holds at 3 stars that is below
//                                3 here, minus the answer's price for each answer the code holds that is not bought
//                                here, never below 0.
// Bringing the same code in twice changes nothing the second time, and an
// older code takes nothing away.
#pragma once

#include <vector>

#include "data/progress_code.h"

/// What a code would bring, and the progress once it is brought.
struct ProgressBringing {
    /// The progress after the merge.
    ProgressSnapshot merged;
    /// Gems held after the merge.
    int gems = 0;
    /// Level spots won by the merge that are not won here.
    int newLevels = 0;
    /// Stars gained over every spot.
    int newStars = 0;
    /// Spots the code holds at 3 stars that are below 3 here: each gives a gem.
    std::vector<int> raisedToThree;
    /// Spots whose answer the code holds and that are not bought here: each costs the answer's price.
    std::vector<int> answersBought;

    /// Whether the merge leaves everything as it is.
    bool changesNothing(const ProgressSnapshot& here) const { return merged == here && raisedToThree.empty(); }
};

/// What bringing `code` into the progress `here`, holding `gems`, gives; `answerPrice` gems for each new answer.
ProgressBringing planBringing(const ProgressSnapshot& here, int gems, const ProgressSnapshot& code, int answerPrice);
