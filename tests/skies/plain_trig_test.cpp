// The generator's own sine, cosine and arctangent against the C library's:
// every quadrant, the reduction's edges and the angles the generator draws.
#include <gtest/gtest.h>

#include <cmath>

#include "level_rules/plain_trig.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A few units in the last place of values up to 1.
constexpr double kClose = 1e-15;

}  // namespace

TEST(PlainTrig, SineAndCosineMatchTheLibraryAllRoundTheCircle) {
    // Quadrant edges, the reduction's midpoints, both signs, and a sweep finer than a degree.
    const double edges[] = {0, kPi / 4, kPi / 2, 3 * kPi / 4, kPi, 5 * kPi / 4, 3 * kPi / 2, 2 * kPi, -kPi / 3, 1e-9};
    for (double a : edges) {
        EXPECT_NEAR(level_rules::plainSin(a), std::sin(a), kClose) << a;
        EXPECT_NEAR(level_rules::plainCos(a), std::cos(a), kClose) << a;
    }
    for (int step = -2000; step <= 2000; ++step) {
        const double a = step * (2 * kPi / 1000.0) + 0.0123;
        ASSERT_NEAR(level_rules::plainSin(a), std::sin(a), kClose) << a;
        ASSERT_NEAR(level_rules::plainCos(a), std::cos(a), kClose) << a;
    }
}

TEST(PlainTrig, ArctangentMatchesTheLibraryInEveryQuadrant) {
    const std::pair<double, double> points[] = {{0, 1},      {1, 0},      {0, -1},  {-1, 0},   {1, 1},
                                                {-1, -1},    {3, -4},     {-4, 3},  {1e-9, 1}, {1, 1e-9},
                                                {-1e-9, -1}, {534, -407}, {0.2, 1}, {1, 0.414}};
    for (const auto& [y, x] : points)
        EXPECT_NEAR(level_rules::plainAtan2(y, x), std::atan2(y, x), kClose) << y << "," << x;
    for (int step = 0; step < 3600; ++step) {
        const double a = step * (2 * kPi / 3600.0) - kPi + 0.0007;
        const double y = 250 * std::sin(a), x = 250 * std::cos(a);
        ASSERT_NEAR(level_rules::plainAtan2(y, x), std::atan2(y, x), 4 * kClose) << a;
    }
    EXPECT_EQ(level_rules::plainAtan2(0, 0), 0.0);
}
