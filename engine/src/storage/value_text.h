// How settings values are stored as text, shared by the memory and SQLite
// stores so both read odd stored text the same way.
#pragma once

#include <string>

namespace engine::settings_text {

/// Decimal text of a 32-bit int.
std::string fromInt(int value);
/// "true" or "false".
std::string fromBool(bool value);
/// The int in `text` (optional surrounding spaces, optional sign, decimal
/// digits only); `fallback` when not a number or outside 32 bits.
int toInt(const std::string& text, int fallback);
/// "true"/"yes"/"on" or a non-zero int read true, "false"/"no"/"off" or 0
/// read false (case-insensitive, spaces trimmed); anything else `fallback`.
bool toBool(const std::string& text, bool fallback);

}  // namespace engine::settings_text
