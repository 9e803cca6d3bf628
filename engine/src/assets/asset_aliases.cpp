/*
 * Turns alias text into (name, target) pairs, appending to a table that the caller may fill from
 * several texts in turn. Earlier entries win, so the order of the calls matters.
 */
#include "assets/asset_aliases.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

void addAliases(const std::string& text, AliasTable& table) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        // Cut before '=' is looked for, so a '=' inside a comment does not count.
        if (hash != std::string::npos) line.resize(hash);
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Splits at the first '='; a target may contain more.
        std::string name = trim(line.substr(0, eq)), target = trim(line.substr(eq + 1));
        if (name.empty() || target.empty()) continue;
        // Also catches a name repeated within the same text.
        const bool known = std::any_of(table.begin(), table.end(), [&](const auto& a) { return a.first == name; });
        if (!known) table.emplace_back(name, target);
    }
}

}  // namespace engine
