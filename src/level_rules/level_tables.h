// The four level tables, keyed by true level: stars, rings (with their links),
// hidden stars and answer rings, all in design units. Filled from level text
// for one window size (the game once, tools/levelgen per level), or straight
// from a draft that has no text yet or needs none (the generator's trial
// layouts, the editor's test plays, a sky's play).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "level_rules/ball_move.h"

namespace level_rules {
struct LevelDraft;
}

class LevelTables {
public:
    /// Reads a definition string into the tables of `level`, converting for a window of `win` design units.
    void readDefinition(int level, const std::string& text, const engine::Size& win);
    /// Reads an answer string's ring group into the answer rings of `level`.
    void readAnswer(int level, const std::string& text, const engine::Size& win);
    /// Reads a whole level: the answer first, so that the answer rings get the definition's links too.
    void readLevel(int level, const std::string& definition, const std::string& answer, const engine::Size& win);
    /// Puts a draft (level units) into the tables of `level` as reading its text would: the same floats for positions
    /// on the 0.05 grid, the answer first. An empty answer leaves the level without answer rings.
    void readDraft(int level, const level_rules::LevelDraft& draft, const engine::Size& win);

    /// Appends a star (design units).
    void addStar(int level, const engine::Vec2& p);
    /// Appends a ring with id 1000 + index at p (design units).
    void addRing(int level, int index, const engine::Vec2& p);
    /// Appends a hidden star (design units).
    void addHiddenStar(int level, const engine::Vec2& p);
    /// Records a link on its first ring and on that ring's answer ring; pair.x and pair.y hold the ring indices.
    /// False (nothing recorded) when the first index names no ring or the value cannot be an id.
    bool addLink(int level, const engine::Vec2& pair);
    /// Appends an answer ring with id 1000 + index at p (design units).
    void addAnswerRing(int level, int index, const engine::Vec2& p);

    /// Copy of a level's stars; empty for an unknown level.
    std::vector<engine::Vec2> stars(int level) const;
    /// Copy of a level's rings at their start positions.
    std::vector<SBallMove> rings(int level) const;
    /// Copy of a level's hidden stars.
    std::vector<engine::Vec2> hiddenStars(int level) const;
    /// Copy of a level's rings at their answer positions.
    std::vector<SBallMove> answerRings(int level) const;

private:
    std::map<int, std::vector<SBallMove>> tipMap;
    std::map<int, std::vector<SBallMove>> ballMoveMap;
    std::map<int, std::vector<engine::Vec2>> ballLightMap;
    std::map<int, std::vector<engine::Vec2>> ballStarMap;
};
