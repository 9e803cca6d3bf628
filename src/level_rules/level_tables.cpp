/*
 * Builds the stars, rings, hidden stars and answer rings of a level and hands them out as copies.
 * Text goes through the level parser, which calls a lambda per element; the lambda reads the point
 * and passes it to an add method, converted to design units unless it is a link. A draft takes the
 * same add methods without text. Rings must be stored before links, because addLink writes into
 * rings already there. Adding appends, so reading a level twice doubles its entries.
 */
#include "level_rules/level_tables.h"

#include "level_rules/level_draft.h"
#include "level_rules/level_text.h"

namespace {

SBallMove makeRing(int index, const engine::Vec2& p) {
    SBallMove ring;
    ring.position = p;
    ring.id = 1000 + index;
    return ring;
}

// Looks the level up with find, so asking for an unknown one adds no empty entry to the table.
template <class T>
std::vector<T> copyOf(const std::map<int, std::vector<T>>& table, int level) {
    const auto it = table.find(level);
    return it == table.end() ? std::vector<T>() : it->second;
}

}  // namespace

void LevelTables::readDefinition(int level, const std::string& text, const engine::Size& win) {
    forEachDefinitionElement(text, [&](int group, int index, const std::string& chunk) {
        const engine::Vec2 p = readLevelElement(chunk);
        switch (group) {
            case kStarGroup: addStar(level, levelToScreen(p, win)); break;
            case kRingGroup: addRing(level, index, levelToScreen(p, win)); break;
            case kHiddenGroup: addHiddenStar(level, levelToScreen(p, win)); break;
            // The parser stops after group 3, so what is left is a link; its pair holds ring
            // indices and must not be converted to design units.
            default: addLink(level, p); break;
        }
    });
}

void LevelTables::readAnswer(int level, const std::string& text, const engine::Size& win) {
    forEachAnswerElement(text, [&](int, int index, const std::string& chunk) {
        addAnswerRing(level, index, levelToScreen(readLevelElement(chunk), win));
    });
}

void LevelTables::readLevel(int level, const std::string& definition, const std::string& answer,
                            const engine::Size& win) {
    readAnswer(level, answer, win);
    readDefinition(level, definition, win);
}

void LevelTables::readDraft(int level, const level_rules::LevelDraft& draft, const engine::Size& win) {
    // In the parser's order: the answer rings first, so links reach them too.
    for (size_t k = 0; k < draft.answer.size(); ++k) {
        addAnswerRing(level, static_cast<int>(k), levelToScreen(draft.answer[k], win));
    }
    for (const engine::Vec2& p : draft.stars) addStar(level, levelToScreen(p, win));
    for (size_t k = 0; k < draft.starts.size(); ++k) {
        addRing(level, static_cast<int>(k), levelToScreen(draft.starts[k], win));
    }
    for (const engine::Vec2& p : draft.hidden) addHiddenStar(level, levelToScreen(p, win));
    for (const auto& [a, b] : draft.links) {
        addLink(level, engine::Vec2(static_cast<float>(a), static_cast<float>(b)));
    }
}

void LevelTables::addStar(int level, const engine::Vec2& p) { ballLightMap[level].push_back(p); }

void LevelTables::addRing(int level, int index, const engine::Vec2& p) {
    ballMoveMap[level].push_back(makeRing(index, p));
}

void LevelTables::addHiddenStar(int level, const engine::Vec2& p) { ballStarMap[level].push_back(p); }

// The pair (1,2) adds the id 1002 to the links of ring 1 and of answer ring 1. Only the first
// index is checked against the rings; the second need only give an id that fits an int.
bool LevelTables::addLink(int level, const engine::Vec2& pair) {
    const auto rings = ballMoveMap.find(level);
    if (rings == ballMoveMap.end()) return false;
    // Truncation toward zero decides the ring, as a cast would; NaN fails both tests.
    if (!(pair.x > -1.0f) || !(pair.x < static_cast<float>(rings->second.size()))) return false;
    const float target = pair.y + 1000.0f;
    // Converting a float outside the range of int is undefined; 2147483520 is the largest float
    // below 2^31.
    if (!(target > -2147483520.0f && target < 2147483520.0f)) return false;
    const auto i = static_cast<unsigned>(pair.x);
    const int v = static_cast<int>(target);
    rings->second[i].links.push_back(v);
    const auto tips = tipMap.find(level);
    // A level may have fewer answer rings than rings, or none; the link still counts as recorded.
    if (tips != tipMap.end() && i < tips->second.size()) tips->second[i].links.push_back(v);
    return true;
}

void LevelTables::addAnswerRing(int level, int index, const engine::Vec2& p) {
    tipMap[level].push_back(makeRing(index, p));
}

std::vector<engine::Vec2> LevelTables::stars(int level) const { return copyOf(ballLightMap, level); }

std::vector<SBallMove> LevelTables::rings(int level) const { return copyOf(ballMoveMap, level); }

std::vector<engine::Vec2> LevelTables::hiddenStars(int level) const { return copyOf(ballStarMap, level); }

std::vector<SBallMove> LevelTables::answerRings(int level) const { return copyOf(tipMap, level); }
