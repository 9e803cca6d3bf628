/*
 * Reads one line of text as a JSON object without nesting and returns its members by name.
 * parseFlatObject drives a Reader, whose methods share one position in the line and move it past
 * what they accept, so the order of calls follows the grammar. The first refusal ends the whole
 * parse with nullopt, and no partial result is returned.
 */
#include "flat_json.h"

#include <cctype>
#include <cstring>

namespace analytics_test {

namespace {

struct Reader {
    // A reference, not a copy: the line must outlive the reader.
    const std::string& s;
    size_t i = 0;

    void skipSpace() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    // On a mismatch only the spaces are consumed, so a caller may try for an optional character,
    // such as a comma, and then look for another.
    bool eat(char c) {
        skipSpace();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Example: U+00E9 lies below 0x800, so it becomes 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Example: "00e9" gives 0, 0, 14 and then 14 * 16 + 9 = 233. The length is checked first, so
    // the loop cannot run past the end.
    bool hex4(unsigned& out) {
        if (i + 4 > s.size()) return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s[i++];
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
            out = out * 16 + static_cast<unsigned>(
                                 std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
        }
        return true;
    }
    // Appends to the output without clearing it, so callers pass an empty string. Bytes from 0x80
    // up are copied unchanged; a line that ends before the closing quote is refused.
    bool string(std::string& out) {
        if (!eat('"')) return false;
        while (i < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[i++]);
            if (c == '"') return true;
            if (c < 0x20) return false;  // raw control characters are not allowed
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (i >= s.size()) return false;
            char e = s[i++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) return false;
                    appendUtf8(out, cp);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    bool scalar(JsonValue& v) {
        skipSpace();
        if (i < s.size() && s[i] == '"') {
            v.isString = true;
            return string(v.text);
        }
        if (s.compare(i, 4, "null") == 0) {
            v.text = "null";
            i += 4;
            return true;
        }
        const char* begin = s.c_str() + i;
        char* end = nullptr;
        std::strtod(begin, &end);
        // strtod alone would also take "inf", "nan" or a leading plus, which the first character
        // rules out. The pointer comparison is needed too: at the end of the line strchr would
        // find the terminating zero.
        if (end == begin || std::strchr("-0123456789", *begin) == nullptr) return false;
        // The digits are kept as written, so that a test can check the exact form, "0.33" for
        // example.
        v.text.assign(begin, static_cast<size_t>(end - begin));
        i += static_cast<size_t>(end - begin);
        return true;
    }
};

}  // namespace

std::optional<std::map<std::string, JsonValue>> parseFlatObject(const std::string& line) {
    Reader r{line};
    std::map<std::string, JsonValue> members;
    if (!r.eat('{')) return std::nullopt;
    if (!r.eat('}')) {
        do {
            std::string key;
            JsonValue value;
            r.skipSpace();
            if (!r.string(key) || !r.eat(':') || !r.scalar(value)) return std::nullopt;
            // emplace does not overwrite, so a repeated key shows up here and makes the line
            // invalid.
            if (!members.emplace(key, value).second) return std::nullopt;
        } while (r.eat(','));
        // A comma before the brace never gets this far, because the loop then expects another key.
        if (!r.eat('}')) return std::nullopt;
    }
    r.skipSpace();
    // Anything but spaces and tabs after the closing brace is refused, a second object included.
    if (r.i != line.size()) return std::nullopt;
    return members;
}

}  // namespace analytics_test
