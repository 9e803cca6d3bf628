#include "level_rules/level_text.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// Levels are laid out for a 320 x 480 window, level y = 0 lying 44 design units below its top; other windows centre
// that layout. A level unit is half a design unit.
constexpr float kLevelWindowWidth = 320.0f, kLevelWindowHeight = 480.0f, kLevelTopBar = 44.0f;

// Splits a group into ")"-terminated chunks, each from the first character after a run of ")" to the next ")";
// text after the last ")" is ignored. One pass: a long text costs its length, not its length times its chunks.
void forEachChunk(std::string_view group, int groupIndex, const LevelElementFn& element) {
    int k = 0;
    for (size_t from = group.find_first_not_of(')'); from != std::string_view::npos;
         from = group.find_first_not_of(')', from)) {
        const size_t close = group.find(')', from);
        if (close == std::string_view::npos) return;
        element(groupIndex, k++, std::string(group.substr(from, close + 1 - from)));
        from = close;
    }
}

}  // namespace

void forEachDefinitionElement(const std::string& text, const LevelElementFn& element) {
    const std::string_view s = text;
    int group = 0;
    // Groups are runs between "#"s (a run of "#" parts two groups); those after the links are skipped unread.
    for (size_t from = s.find_first_not_of('#'); from != std::string_view::npos && group <= kLinkGroup;
         from = s.find_first_not_of('#', from)) {
        const size_t end = std::min(s.find('#', from), s.size());
        forEachChunk(s.substr(from, end - from), group++, element);
        from = end;
    }
}

void forEachAnswerElement(const std::string& text, const LevelElementFn& element) {
    const size_t first = text.find('#');
    if (first == std::string::npos) return;
    const std::string_view s = std::string_view(text).substr(first);
    const size_t from = std::min(s.find_first_not_of('#'), s.size());
    const size_t end = std::min(s.find('#', from), s.size());
    forEachChunk(s.substr(from, end - from), kRingGroup, element);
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
