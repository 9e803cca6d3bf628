// One integer put into a printf pattern: saved keys ("levelStar%d"),
// mission names ("Lv.%d"), image names and the numbers on screen.
#pragma once

#include <cstdio>
#include <string>

/// `pattern` with its one %d replaced by `value`.
inline std::string formatInt(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}
