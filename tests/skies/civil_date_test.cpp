// Dates as the sky of the day reads them: strict "YYYY-MM-DD", the
// Gregorian leap years, and day numbers that run on without a gap.
#include <gtest/gtest.h>

#include "sky_codes/civil_date.h"

using skies::CivilDate;

TEST(CivilDate, ReadsOnlyWholeDatesThatExist) {
    const std::pair<const char*, bool> cases[] = {
        {"2026-03-14", true},  {"2024-02-29", true},   {"2000-02-29", true},
        {"0001-01-01", true},  {"9999-12-31", true},   {"2023-02-29", false},
        {"1900-02-29", false}, {"2026-04-31", false},  {"2026-13-01", false},
        {"2026-00-10", false}, {"2026-01-00", false},  {"0000-06-01", false},
        {"2026-1-01", false},  {"2026-01-01 ", false}, {" 2026-01-01", false},
        {"2026/01/01", false}, {"2026-0a-01", false},  {"+026-01-01", false},
        {"", false},           {"20260101", false},
    };
    for (const auto& [text, valid] : cases) {
        CivilDate date{7, 7, 7};
        EXPECT_EQ(skies::parseCivilDate(text, date), valid) << text;
        if (valid) {
            EXPECT_EQ(skies::formatCivilDate(date), text);
        } else {
            EXPECT_EQ(date.year, 7) << text << ": left as it was";
        }
    }
}

TEST(CivilDate, CountsDaysFromTheEpoch) {
    const std::pair<CivilDate, int64_t> cases[] = {
        {{1970, 1, 1}, 0},      {{1969, 12, 31}, -1}, {{2000, 3, 1}, 11017},
        {{2026, 3, 14}, 20526}, {{1, 1, 1}, -719162}, {{9999, 12, 31}, 2932896},
    };
    for (const auto& [date, days] : cases) EXPECT_EQ(skies::daysSinceEpoch(date), days) << skies::formatCivilDate(date);
}

TEST(CivilDate, EveryDayFromYearOneToYear9999FollowsTheOneBefore) {
    // A leap day accepted in a common year, or refused in a leap year, breaks the run.
    int64_t previous = skies::daysSinceEpoch({1, 1, 1}) - 1;
    for (int y = 1; y <= 9999; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 31; ++d) {
                const CivilDate date{y, m, d};
                if (!skies::isValidDate(date)) continue;
                const int64_t days = skies::daysSinceEpoch(date);
                ASSERT_EQ(days, previous + 1) << skies::formatCivilDate(date);
                previous = days;
            }
        }
    }
    EXPECT_EQ(previous, skies::daysSinceEpoch({9999, 12, 31}));
}
