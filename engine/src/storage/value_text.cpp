/*
 * Converts settings values to text and back, where reading trims the text, accepts it only when
 * all of it parses, and gives the caller's fallback otherwise, with bools falling through to the
 * int parser so both kinds share its limits.
 */
#include "storage/value_text.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace engine::settings_text {

namespace {
std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Parses the whole of `text` as a 32-bit int.
bool parseInt(const std::string& text, int& out) {
    std::string t = trimmed(text);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+') ++first;  // from_chars rejects a leading '+'
    if (first == last) return false;
    std::int64_t wide = 0;
    // The 64-bit target lets 2147483648 parse, so the range check below refuses it; a number too
    // long even for 64 bits fails through ec, and "12px" fails because ptr stops at the p.
    auto [ptr, ec] = std::from_chars(first, last, wide);
    if (ec != std::errc() || ptr != last) return false;
    if (wide < INT32_MIN || wide > INT32_MAX) return false;
    out = static_cast<int>(wide);
    return true;
}
}  // namespace

std::string fromInt(int value) { return std::to_string(value); }

std::string fromBool(bool value) { return value ? "true" : "false"; }

int toInt(const std::string& text, int fallback) {
    int value = 0;
    return parseInt(text, value) ? value : fallback;
}

bool toBool(const std::string& text, bool fallback) {
    std::string t = trimmed(text);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "no" || t == "off") return false;
    int value = 0;
    // Numbers come after the words: "2" reads true and "0" false, while "maybe" or an int outside
    // 32 bits gives the fallback.
    if (parseInt(t, value)) return value != 0;
    return fallback;
}

}  // namespace engine::settings_text
