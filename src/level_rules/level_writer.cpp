/*
 * Writes numbers, points and links as level text and reads text back through the game's parser.
 * rewriteLevelText joins the two: readGroups collects the points of each group and formatPoints
 * writes them again, links too, since whole numbers print without a fraction.
 */
#include "level_rules/level_writer.h"

#include <cstdio>

#include "level_rules/level_text.h"

namespace level_rules {

std::string formatNumber(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        // 3.00 has become "3." by now; the loop stops at the point, so 100.00 keeps its zeros.
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.001 prints as -0.00 and is stripped to -0.
    if (s == "-0") s = "0";
    return s;
}

std::string formatPoints(const std::vector<engine::Vec2>& points) {
    std::string out;
    for (const engine::Vec2& p : points) out += "(" + formatNumber(p.x) + "," + formatNumber(p.y) + ")";
    return out;
}

std::string formatLinks(const std::vector<std::pair<int, int>>& links) {
    std::string out;
    for (auto [a, b] : links) out += "(" + std::to_string(a) + "," + std::to_string(b) + ")";
    return out;
}

std::vector<std::vector<engine::Vec2>> readGroups(const std::string& text) {
    std::vector<std::vector<engine::Vec2>> groups;
    forEachDefinitionElement(text, [&](int group, int, const std::string& chunk) {
        // Resizing up to this group leaves an empty entry for an earlier group without elements.
        if (static_cast<int>(groups.size()) <= group) groups.resize(group + 1);
        groups[group].push_back(readLevelElement(chunk));
    });
    return groups;
}

std::string rewriteLevelText(const std::string& text) {
    const std::vector<std::vector<engine::Vec2>> groups = readGroups(text);
    std::string out;
    for (size_t g = 0; g < groups.size(); ++g) out += (g ? "#" : "") + formatPoints(groups[g]);
    return out;
}

}  // namespace level_rules
