/*
 * Works out the merge in one pass over the level spots and touches no store. Gate spots are
 * skipped and keep their default entries in the merged snapshot.
 */
#include "data/progress_bring.h"

#include <algorithm>

#include "data/saved_numbers.h"
#include "data/spot_table.h"

ProgressBringing planBringing(const ProgressSnapshot& here, int gems, const ProgressSnapshot& code, int answerPrice) {
    ProgressBringing b;
    b.merged.lastLevel = std::max(here.lastLevel, code.lastLevel);
    int count = gems;
    for (int spot = 1; spot <= kMapSpots; ++spot) {
        if (isGateSpot(spot)) continue;
        const int mine = here.stars[spot], theirs = code.stars[spot];
        b.merged.stars[spot] = std::max(mine, theirs);
        b.newStars += std::max(0, theirs - mine);
        // Going from 1 star to 3 adds two to newStars but only one gem.
        if (theirs == 3 && mine < 3) {
            b.raisedToThree.push_back(spot);
            ++count;
        }
        b.merged.answers[spot] = here.answers[spot] || code.answers[spot];
        if (code.answers[spot] && !here.answers[spot]) {
            b.answersBought.push_back(spot);
            count -= answerPrice;
        }
        // Spots below lastLevel are won: moving it from 5 to 7 newly wins 5 and 6.
        if (spot >= here.lastLevel && spot < b.merged.lastLevel) ++b.newLevels;
    }
    // Limited once, after the loop, so a gem from a late spot can still pay for an earlier answer.
    b.gems = withinDomain(savedNumber(Saved::Prize), count);
    return b;
}
