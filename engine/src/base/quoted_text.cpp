/*
 * Puts text in double quotes using printable ASCII alone, escaping byte by byte: a newline becomes
 * \x0A, and a UTF-8 letter one escape per byte.
 */
#include "engine/quoted_text.h"

#include <cstdio>

namespace engine {

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return out + "\"";
}

}  // namespace engine
