// Calendar dates for the sky of the day, on <chrono>'s proleptic Gregorian
// calendar: no time zone and no C-library date function, so every build
// (the browser's libc++ too) turns a date into the same day number. The
// years are 1 to 9999, which "YYYY" can write. The caller says which date
// it is (a player's local date, say).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace skies {

struct CivilDate {
    int year = 0;   // 1 to 9999
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to the length of the month
};

/// Whether the date exists (years 1 to 9999; 29 February in leap years only).
bool isValidDate(const CivilDate& date);

/// Reads exactly "YYYY-MM-DD"; false for any other text or a date that does not exist.
bool parseCivilDate(std::string_view text, CivilDate& out);

/// "YYYY-MM-DD".
std::string formatCivilDate(const CivilDate& date);

/// Days from 1970-01-01 to a valid date (negative before it).
int64_t daysSinceEpoch(const CivilDate& date);

}  // namespace skies
