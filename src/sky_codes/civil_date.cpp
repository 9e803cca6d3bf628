#include "sky_codes/civil_date.h"

#include <chrono>
#include <cstdio>

namespace skies {

namespace {

// Of a date within isValidDate's bounds only: <chrono>'s year holds -32767 to
// 32767, its month and day a byte each.
std::chrono::year_month_day calendarDate(const CivilDate& d) {
    return {std::chrono::year(d.year), std::chrono::month(static_cast<unsigned>(d.month)),
            std::chrono::day(static_cast<unsigned>(d.day))};
}

// The digits of text[from, from + count) as a number; false if any is not a digit.
bool digits(std::string_view text, size_t from, size_t count, int& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

bool isValidDate(const CivilDate& d) {
    // The years "YYYY" writes; <chrono> alone would take 0 and 10000 too.
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 &&
           calendarDate(d).ok();
}

bool parseCivilDate(std::string_view text, CivilDate& out) {
    CivilDate d;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    if (!digits(text, 0, 4, d.year) || !digits(text, 5, 2, d.month) || !digits(text, 8, 2, d.day)) return false;
    if (!isValidDate(d)) return false;
    out = d;
    return true;
}

std::string formatCivilDate(const CivilDate& d) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

int64_t daysSinceEpoch(const CivilDate& d) { return std::chrono::sys_days(calendarDate(d)).time_since_epoch().count(); }

}  // namespace skies
