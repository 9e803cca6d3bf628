// Alias tables: "aliases.txt" in a search directory maps a name the game
// asks for to a file shipped under another name (fonts, mostly). Lines are
// "name = other-name"; '#' starts a comment; other lines are skipped.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// (name asked for, file to use) pairs, in the order found.
using AliasTable = std::vector<std::pair<std::string, std::string>>;

/// Adds the lines of `text` to `table`; a name already there keeps its
/// target, as the first table found wins like the first file found.
void addAliases(const std::string& text, AliasTable& table);

}  // namespace engine
