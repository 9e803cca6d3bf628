// The level text parser: a definition string "stars#rings#hidden stars#links"
// and an answer string whose second group is the answer rings. Each group is a
// run of "(x,y)" elements. Lenient on purpose: malformed text reads as these
// rules make of it and never fails. The game and tools/levelgen both read
// levels with it, so the tool judges exactly what the game will hold.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"

/// Groups of a definition string, in order.
enum LevelGroup { kStarGroup = 0, kRingGroup = 1, kHiddenGroup = 2, kLinkGroup = 3 };

/// Receives one element: its group, its index within the group and the chunk of text it was read from.
using LevelElementFn = std::function<void(int group, int index, const std::string& chunk)>;

/// Hands every element of groups 0 to 3 of a definition string to `element`; later groups are skipped.
void forEachDefinitionElement(const std::string& text, const LevelElementFn& element);

/// Hands every element of an answer string's ring group to `element` (group kRingGroup).
void forEachAnswerElement(const std::string& text, const LevelElementFn& element);

/// Reads one element in level units: the first character is dropped, x and y read as strtod does, then narrowed to
/// float.
engine::Vec2 readLevelElement(const std::string& chunk);

/// Level units (x right, y down, 640 wide) to design units for a window of `win` design units.
engine::Vec2 levelToScreen(const engine::Vec2& p, const engine::Size& win);
/// Design units of a `win` window to level units: the inverse of levelToScreen, for where a finger points.
engine::Vec2 screenToLevel(const engine::Vec2& p, const engine::Size& win);
