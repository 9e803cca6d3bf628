/*
 * Gives today's date in the local time zone, or returns false and leaves `out` untouched.
 */
#include "engine/local_date.h"

#include <ctime>

namespace engine {

bool localDate(LocalDate& out) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return false;
    // tm_year counts from 1900 and tm_mon from 0: 100 and 0 mean January 2000.
    out = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    return true;
}

}  // namespace engine
