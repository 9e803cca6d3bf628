// One line of text from a printf pattern, for the reasons and reports the
// level rules and the level tool write.
#pragma once

#include <cstdio>
#include <string>

namespace level_rules {

/// `pattern` filled with `values` as printf does, cut at 255 characters.
template <class... Values>
std::string formatLine(const char* pattern, Values... values) {
    char line[256];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

}  // namespace level_rules
