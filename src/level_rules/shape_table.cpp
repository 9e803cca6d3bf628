/*
 * Holds the counts from which planShapes deals stars, rings and links to the levels. The counts of
 * each table add up to kLevels, 110; a change must keep that sum, because the planner takes one
 * value for each open level.
 */
#include "level_rules/shape_table.h"

namespace level_rules {

const std::map<int, int>& starCounts() {
    static const std::map<int, int> t = {{3, 1},  {4, 7},  {5, 7},  {6, 18}, {7, 13}, {8, 17},
                                         {9, 22}, {10, 9}, {11, 5}, {12, 7}, {13, 4}};
    return t;
}

const std::map<int, int>& ringCounts() {
    static const std::map<int, int> t = {{2, 1}, {3, 6}, {4, 17}, {5, 39}, {6, 45}, {7, 1}, {8, 1}};
    return t;
}

const std::map<int, int>& linkCounts() {
    static const std::map<int, int> t = {{1, 1}, {2, 7}, {3, 15}, {4, 18}, {5, 20}, {6, 34}, {7, 8}, {8, 6}, {10, 1}};
    return t;
}

const std::set<int>& selfLinkLevels() {
    static const std::set<int> t = {32, 40, 47, 100, 105, 106};
    return t;
}

}  // namespace level_rules
