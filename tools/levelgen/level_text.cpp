/*
 * Reads level strings into groups of number pairs, writes numbers and points back as text, and
 * maps level positions to the screen. The reader is strict: it stops at the first malformed piece
 * and describes it in error, so callers must look there before using the groups.
 */
#include "level_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace levelgen {

namespace {

// Takes an optional minus, digits, and optionally a point with digits after it: "-0.5" passes,
// while ".5", "5.", "+5" and "1e3" do not. strtod would accept all of these, so this test has to
// come before it.
bool isPlainDecimal(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (digits == 0) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        size_t frac = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++frac;
        if (frac == 0) return false;
    }
    return i == s.size();
}

}  // namespace

// Counts the characters after the point: "12.05" gives 2 and "12" gives 0. It expects text already
// known to be a plain number.
int fractionalDigits(const std::string& number) {
    const size_t dot = number.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(number.size() - dot - 1);
}

TextGroups readLevelText(const std::string& text) {
    TextGroups out;
    size_t pos = 0;
    while (true) {
        // A '#' separates groups and does not end them, so "(1,2)#" has an empty second group and
        // is an error, as is an empty text.
        const size_t hash = text.find('#', pos);
        const std::string group = text.substr(pos, hash == std::string::npos ? std::string::npos : hash - pos);
        std::vector<TextElement> elements;
        size_t i = 0;
        while (i < group.size()) {
            if (group[i] != '(') {
                // A group is stored only once it is complete, so the size plus one is the number
                // of the group being read.
                out.error = "expected '(' in group " + std::to_string(out.groups.size() + 1);
                return out;
            }
            const size_t close = group.find(')', i);
            if (close == std::string::npos) {
                out.error = "unclosed element in group " + std::to_string(out.groups.size() + 1);
                return out;
            }
            const std::string body = group.substr(i + 1, close - i - 1);
            const size_t comma = body.find(',');
            // Both "(5)" and "(1,2,3)" end here.
            if (comma == std::string::npos || body.find(',', comma + 1) != std::string::npos) {
                out.error = "element without exactly one comma: (" + body + ")";
                return out;
            }
            TextElement e;
            e.x = body.substr(0, comma);
            e.y = body.substr(comma + 1);
            if (!isPlainDecimal(e.x) || !isPlainDecimal(e.y)) {
                out.error = "not a plain number: (" + body + ")";
                return out;
            }
            e.xValue = std::strtod(e.x.c_str(), nullptr);
            e.yValue = std::strtod(e.y.c_str(), nullptr);
            elements.push_back(e);
            i = close + 1;
        }
        if (elements.empty()) {
            out.error = "empty group " + std::to_string(out.groups.size() + 1);
            return out;
        }
        out.groups.push_back(std::move(elements));
        if (hash == std::string::npos) break;
        pos = hash + 1;
    }
    return out;
}

std::string formatNumber(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::string formatPoints(const std::vector<engine::Vec2>& points) {
    std::string out;
    for (const engine::Vec2& p : points) out += "(" + formatNumber(p.x) + "," + formatNumber(p.y) + ")";
    return out;
}

// Halves level units, centres a 320-wide field across the window and turns y over, so a larger
// level y lands lower. In a 320 by 480 window (100,200) becomes (50,336). Simplifying the sum
// could round differently in single precision and part from the parser's result.
engine::Vec2 levelToScreen(const engine::Vec2& p, float width, float height) {
    // Same single-precision steps as the game's parser.
    return {p.x / 2.0f + (width - 320.0f) / 2.0f, (height - p.y / 2.0f) - 44.0f + (480.0f - height) / 2.0f};
}

}  // namespace levelgen
