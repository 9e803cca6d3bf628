// A strict reader for one flat JSON object per line ({"key": string | number
// | null, ...}), enough to check what the JSON-lines sink writes.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace analytics_test {

/// A value as read: strings decoded, numbers and null kept as their text.
struct JsonValue {
    bool isString = false;
    std::string text;
};

/// The object's members, or nothing when `line` is not exactly one valid flat object.
std::optional<std::map<std::string, JsonValue>> parseFlatObject(const std::string& line);

}  // namespace analytics_test
