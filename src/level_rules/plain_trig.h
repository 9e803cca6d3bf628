// Sine, cosine and arctangent from +, -, *, / and sqrt alone, which IEEE 754
// rounds exactly on every processor. The C library's versions differ in their
// last bit from one library to the next (glibc, musl in the browser build), and
// the level generator must give the same bytes on every toolchain.
#pragma once

namespace level_rules {

/// Sine of an angle in radians; within a few units in the last place for |radians| up to a few thousand.
double plainSin(double radians);
/// Cosine of an angle in radians; as plainSin.
double plainCos(double radians);
/// Angle of (x, y) in radians, in [-pi, pi], as atan2(y, x) gives it; 0 for (0, 0).
double plainAtan2(double y, double x);

}  // namespace level_rules
