// Today's date on the device's clock, in its local time zone: for a game
// that needs to know which day it is (a puzzle of the day), read once at
// start. Time otherwise enters only through the frame step.
#pragma once

namespace engine {

struct LocalDate {
    int year = 0;   // e.g. 2026
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};

/// Today's local date; false when the clock or the time zone cannot say.
bool localDate(LocalDate& out);

}  // namespace engine
