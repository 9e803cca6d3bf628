#include "sky_codes/civil_date.h"

#include <cstdio>

namespace skies {

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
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
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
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

// Counts in eras of 400 years (146097 days) from 1 March 0000, so the leap day
// falls at the end of a counted year. Years start at 1, so y is never negative.
int64_t daysSinceEpoch(const CivilDate& d) {
    const int64_t y = d.month <= 2 ? d.year - 1 : d.year;
    const int64_t era = y / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t m = d.month;
    const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace skies
