#include "level_rules/plain_trig.h"

#include <cmath>

namespace level_rules {

namespace {

constexpr double kPi = 3.14159265358979323846;
// pi/2 in two parts: the first holds 33 bits, so a small multiple of it is exact
// and the reduction loses nothing.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;

// Series terms enough for |r| <= pi/4 (sine, cosine) and |u| <= tan(pi/16) (arctangent).
constexpr int kSinCosTerms = 11;
constexpr int kAtanTerms = 14;

// sin r = r (1 - r^2/(2*3) (1 - r^2/(4*5) (1 - ...))), summed from the small end.
double sinSeries(double r) {
    const double r2 = r * r;
    double s = 1.0;
    for (int n = kSinCosTerms; n >= 1; --n) s = 1.0 - r2 / ((2.0 * n) * (2.0 * n + 1.0)) * s;
    return r * s;
}

// cos r = 1 - r^2/(1*2) (1 - r^2/(3*4) (1 - ...)).
double cosSeries(double r) {
    const double r2 = r * r;
    double c = 1.0;
    for (int n = kSinCosTerms; n >= 1; --n) c = 1.0 - r2 / ((2.0 * n - 1.0) * (2.0 * n)) * c;
    return c;
}

// sin and cos of x through x = k pi/2 + r with |r| <= pi/4.
void sinCos(double x, double& sine, double& cosine) {
    const double k = std::floor(x / (kPi / 2.0) + 0.5);
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const double s = sinSeries(r), c = cosSeries(r);
    const long quadrant = ((static_cast<long>(k) % 4) + 4) % 4;
    switch (quadrant) {
        case 0: sine = s, cosine = c; break;
        case 1: sine = c, cosine = -s; break;
        case 2: sine = -s, cosine = -c; break;
        default: sine = -c, cosine = s; break;
    }
}

// atan t for 0 <= t <= 1: two halvings, atan t = 2 atan(t / (1 + sqrt(1 + t^2))), bring
// t below tan(pi/16), where the series converges fast.
double atanUnit(double t) {
    for (int halving = 0; halving < 2; ++halving) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double p = 1.0 / (2.0 * kAtanTerms + 1.0);
    for (int n = kAtanTerms - 1; n >= 0; --n) p = 1.0 / (2.0 * n + 1.0) - t2 * p;
    return 4.0 * t * p;
}

}  // namespace

double plainSin(double radians) {
    double s = 0, c = 0;
    sinCos(radians, s, c);
    return s;
}

double plainCos(double radians) {
    double s = 0, c = 0;
    sinCos(radians, s, c);
    return c;
}

double plainAtan2(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0 && ay == 0) return 0.0;
    double a = ay > ax ? kPi / 2.0 - atanUnit(ax / ay) : atanUnit(ay / ax);
    if (x < 0) a = kPi - a;
    return y < 0 ? -a : a;
}

}  // namespace level_rules
