/*
 * Checks a font held in memory step by step and reports the first fault as text, or an empty
 * string for a font that passes. The order matters: the directory must fit the file, then each
 * listed table must, and only then are fields read at fixed places inside a table, after its own
 * length is compared. The byte readers check nothing themselves, so a new read needs a length
 * check ahead of it.
 */
#include "assets/font_tables.h"

#include <cstdint>

namespace engine {

namespace {

struct Bytes {
    const std::string& data;
    // Subtracting after the first test means offset + length is never formed, so it cannot wrap.
    // With 100 bytes, offset 96 and length 8 fail because 8 exceeds the 4 left.
    bool has(uint64_t offset, uint64_t length) const { return offset <= data.size() && length <= data.size() - offset; }
    uint32_t u8(uint64_t at) const { return static_cast<unsigned char>(data[at]); }
    uint32_t u16(uint64_t at) const { return u8(at) << 8 | u8(at + 1); }
    uint32_t u32(uint64_t at) const { return u16(at) << 16 | u16(at + 2); }
};

struct Table {
    uint32_t offset = 0, length = 0;
    bool present = false;
};

uint32_t tag(const char* t) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 | uint8_t(t[3]);
}

// The cmap subtable stb picks must lie inside the cmap table, with the arrays
// its format declares.
std::string cmapProblem(const Bytes& b, const Table& cmap) {
    if (cmap.length < 4) return "cmap table too short";
    uint32_t count = b.u16(cmap.offset + 2);
    if (4 + 8ull * count > cmap.length) return "cmap records outside the table";
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t record = cmap.offset + 4 + 8ull * i;
        uint32_t sub = b.u32(record + 4);
        if (sub >= cmap.length || cmap.length - sub < 4) return "cmap subtable outside the table";
        uint64_t at = cmap.offset + sub, room = cmap.length - sub;
        uint32_t format = b.u16(at);
        if (format == 4) {
            if (room < 14) return "cmap format 4 too short";
            // The field holds twice the segment count: 6 means 3 segments, whose four 2-byte
            // arrays with the 14-byte header and 2 bytes of padding need 40 bytes.
            uint64_t segments = b.u16(at + 6) / 2;
            if (16 + 8 * segments > room) return "cmap format 4 arrays outside the table";
        } else if (format == 12 || format == 13) {
            if (room < 16) return "cmap format 12 too short";
            // The 64-bit factor matters, as a 32-bit product could wrap for a huge group count and
            // pass the test.
            if (16 + 12ull * b.u32(at + 12) > room) return "cmap groups outside the table";
        } else if (format == 6) {
            if (room < 10 || 10 + 2ull * b.u16(at + 8) > room) return "cmap format 6 outside the table";
        } else if (format == 0) {
            if (room < 262) return "cmap format 0 too short";
        }
    }
    return "";
}

}  // namespace

std::string fontTablesProblem(const std::string& data) {
    Bytes b{data};
    if (!b.has(0, 12)) return "too short for a font";
    uint64_t start = 0;
    if (b.u32(0) == tag("ttcf")) {
        if (!b.has(0, 16) || b.u32(8) == 0) return "empty font collection";
        start = b.u32(12);
        if (!b.has(start, 12)) return "collection's first font outside the file";
    }
    uint32_t version = b.u32(start);
    // The signatures stb_truetype accepts.
    if (version != 0x00010000 && version != 0x31000000 && version != tag("true") && version != tag("OTTO") &&
        version != tag("typ1"))
        return "not a TrueType or OpenType font";
    uint32_t count = b.u16(start + 4);
    if (count == 0 || !b.has(start + 12, 16ull * count)) return "table directory outside the file";

    Table cmap, head, hhea, hmtx, maxp, loca, glyf, cff, kern;
    struct Wanted {
        const char* name;
        Table* table;
    } wanted[] = {{"cmap", &cmap}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx}, {"maxp", &maxp},
                  {"loca", &loca}, {"glyf", &glyf}, {"CFF ", &cff},  {"kern", &kern}};
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t record = start + 12 + 16ull * i;
        uint32_t offset = b.u32(record + 8), length = b.u32(record + 12);
        // Applies also to tables not looked up below; the later checks rely on it when they
        // compare only against a table's length.
        if (!b.has(offset, length)) return "a table lies outside the file";
        // A repeated tag keeps its first record.
        for (auto& w : wanted)
            if (b.u32(record) == tag(w.name) && !w.table->present) *w.table = {offset, length, true};
    }
    for (const Table* t : {&cmap, &head, &hhea, &hmtx, &maxp})
        if (!t->present) return "a required table is missing";
    if (!cff.present && !(loca.present && glyf.present)) return "no glyph outlines";

    if (head.length < 54) return "head table too short";
    if (maxp.length < 6) return "maxp table too short";
    if (hhea.length < 36) return "hhea table too short";
    uint64_t glyphs = b.u16(maxp.offset + 4);
    uint64_t metrics = b.u16(hhea.offset + 34);
    if (metrics == 0) return "no horizontal metrics";
    // stb reads a long metric for the first glyphs and a side bearing for the rest.
    if (4 * metrics + 2 * (glyphs > metrics ? glyphs - metrics : 0) > hmtx.length) return "hmtx table too short";
    if (!cff.present) {
        uint64_t entry = b.u16(head.offset + 50) == 0 ? 2 : 4;
        // One entry more than there are glyphs, since a glyph ends where the next begins: 100
        // glyphs with 2-byte entries need 202 bytes.
        if (entry * (glyphs + 1) > loca.length) return "loca table too short";
    }
    if (kern.present) {
        if (kern.length < 18) return "kern table too short";
        if (18 + 6ull * b.u16(kern.offset + 10) > kern.length) return "kern pairs outside the table";
    }
    return cmapProblem(b, cmap);
}

}  // namespace engine
