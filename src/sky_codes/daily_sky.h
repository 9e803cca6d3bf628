// The sky of the day: one generated level per calendar day, the same for
// every player on every build (desktop, browser, Java host). The day picks in
// turn the planned shape (counts of stars, rings, links) of one of the
// catalogue's levels 41 to 70 and seeds the generator from its day number; the
// generator computes in plain IEEE arithmetic only, and the level is proven
// as the catalogue's levels are (level_rules/level_judge.h). The caller gives
// the date: this file knows no clock and no time zone.
#pragma once

#include <string>

#include "sky_codes/civil_date.h"
#include "sky_codes/sky_code.h"

namespace skies {

/// The catalogue levels whose planned shapes the days take, one after the other.
inline constexpr int kDailyFirstShapeLevel = 41, kDailyLastShapeLevel = 70;

/// The catalogue level whose planned shape a valid date takes.
int dailyShapeLevel(const CivilDate& date);

/// One day's sky.
struct DailySky {
    bool ok = false;
    int shapeLevel = 0;             // the catalogue level whose planned shape it has
    std::string code;               // its sky code
    level_rules::LevelDraft draft;  // the sky that code decodes to, ready to play
    std::string reason;             // when not ok: one line
};

/// The sky of `date`; refused with a reason for a date that does not exist.
DailySky dailySky(const CivilDate& date);

}  // namespace skies
