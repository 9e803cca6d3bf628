#include "level_rules/level_text.h"

#include <cstdlib>

namespace {

// Levels are laid out for a 320 x 480 window, level y = 0 lying 44 design units below its top; other windows centre
// that layout. A level unit is half a design unit.
constexpr float kLevelWindowWidth = 320.0f, kLevelWindowHeight = 480.0f, kLevelTopBar = 44.0f;

void eraseLeading(std::string& s, char c) {
    const size_t start = s.find_first_not_of(c);
    s.erase(0, start == std::string::npos ? s.size() : start);
}

// Splits a group into ")"-terminated chunks; text after the last ")" is ignored.
void forEachChunk(std::string group, int groupIndex, const LevelElementFn& element) {
    int k = 0;
    while (!group.empty()) {
        eraseLeading(group, ')');
        const size_t close = group.find(')');
        const std::string chunk = close == std::string::npos ? std::string() : group.substr(0, close + 1);
        if (!chunk.empty() && group.size() > chunk.size()) {
            group.erase(0, close);
        } else {
            group.clear();
        }
        if (!chunk.empty()) element(groupIndex, k, chunk);
        ++k;
    }
}

}  // namespace

void forEachDefinitionElement(const std::string& text, const LevelElementFn& element) {
    std::string s = text;
    int group = 0;
    while (!s.empty()) {
        eraseLeading(s, '#');
        const std::string part = s.substr(0, s.find('#'));
        if (s.size() > part.size()) {
            s.erase(0, part.size());
        } else {
            s.clear();
        }
        if (group <= kLinkGroup) forEachChunk(part, group, element);
        ++group;
    }
}

void forEachAnswerElement(const std::string& text, const LevelElementFn& element) {
    const size_t first = text.find('#');
    if (first == std::string::npos) return;
    std::string s = text.substr(first);
    eraseLeading(s, '#');
    forEachChunk(s.substr(0, s.find('#')), kRingGroup, element);
}

engine::Vec2 readLevelElement(const std::string& chunk) {
    std::string t = chunk.empty() ? std::string() : chunk.substr(1);
    const size_t close = t.find(')');
    if (close != std::string::npos) t.erase(close + 1);
    const size_t comma = t.find(',');
    const std::string xs = comma == std::string::npos ? t : t.substr(0, comma);
    const std::string ys = comma == std::string::npos ? t : t.substr(comma + 1);
    return {static_cast<float>(std::strtod(xs.c_str(), nullptr)), static_cast<float>(std::strtod(ys.c_str(), nullptr))};
}

engine::Vec2 levelToScreen(const engine::Vec2& p, const engine::Size& win) {
    return {p.x / 2.0f + (win.width - kLevelWindowWidth) / 2.0f,
            (win.height - p.y / 2.0f) - kLevelTopBar + (kLevelWindowHeight - win.height) / 2.0f};
}

engine::Vec2 screenToLevel(const engine::Vec2& p, const engine::Size& win) {
    // levelToScreen solved for x and y.
    return {(p.x - (win.width - kLevelWindowWidth) / 2.0f) * 2.0f,
            (win.height - kLevelTopBar + (kLevelWindowHeight - win.height) / 2.0f - p.y) * 2.0f};
}
