/*
 * Turns a level draft into a sky code and back. packSkyCode fills the header and the fields in
 * separate bit writers, joins their texts and appends the checksum. unpackSkyCode settles
 * alphabet, version, checksum and length before it takes a single field, then reads the fields in
 * the order packing put them. Both rest on the same widths and order, so a change on one side must
 * be made on the other. Each fills its output only on success.
 */
#include "sky_codes/sky_code_format.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/code_text.h"

namespace skies {

namespace {

constexpr size_t kCountChars = 4, kChecksumChars = engine::kCodeChecksumChars;
constexpr size_t kHeaderChars = 1 + kCountChars;
constexpr int kCoordinateBits = 14, kRingIndexBits = 3;
constexpr size_t kMostInAField = 63;
// The sky's low corner (51, 152) in steps.
constexpr double kOriginX = 51.0 * kSkyCodeStepsPerUnit, kOriginY = 152.0 * kSkyCodeStepsPerUnit;

using BitWriter = engine::CodeBitWriter;
using BitReader = engine::CodeBitReader;

// Rounds on the whole grid first and then subtracts the corner: x = 60.25 is step 1205, less 1020
// gives 185. The last step 14 bits can hold is 16383, so x reaches 870.15.
bool toSteps(float value, double origin, uint32_t& out) {
    if (!std::isfinite(value)) return false;
    const double steps = level_rules::nearestDraftStep(value) - origin;
    // The range must hold before the cast, since converting a double that does not fit uint32_t is
    // undefined.
    if (!(steps >= 0 && steps < (1 << kCoordinateBits))) return false;
    out = static_cast<uint32_t>(steps);
    return true;
}

// As the parser reads "x.yz" (the nearest double, then float), so a code gives the same floats as its text.
float fromSteps(uint32_t steps, double origin) {
    return static_cast<float>(level_rules::draftStepUnits(steps + origin));
}

bool putPoints(BitWriter& w, const std::vector<engine::Vec2>& points) {
    for (const engine::Vec2& p : points) {
        uint32_t x = 0, y = 0;
        if (!toSteps(p.x, kOriginX, x) || !toSteps(p.y, kOriginY, y)) return false;
        w.put(x, kCoordinateBits);
        w.put(y, kCoordinateBits);
    }
    return true;
}

engine::Vec2 takePoint(BitReader& r) {
    const uint32_t x = r.take(kCoordinateBits);
    const uint32_t y = r.take(kCoordinateBits);
    return {fromSteps(x, kOriginX), fromSteps(y, kOriginY)};
}

}  // namespace

bool packSkyCode(const level_rules::LevelDraft& d, std::string& code) {
    const size_t counts[] = {d.stars.size(), d.starts.size(), d.hidden.size(), d.links.size()};
    // Only the count of starts is written, and the answer is indexed alongside the starts below.
    if (d.answer.size() != d.starts.size()) return false;
    // The head is 30 bits, exactly five characters, so joining the two texts leaves no padding
    // between them and each count stays a character of its own.
    BitWriter head;
    head.put(kSkyCodeVersion, 6);
    for (size_t count : counts) {
        if (count > kMostInAField) return false;
        head.put(static_cast<uint32_t>(count), 6);
    }
    BitWriter body;
    if (!putPoints(body, d.stars)) return false;
    for (size_t k = 0; k < d.starts.size(); ++k) {
        if (!putPoints(body, {d.starts[k], d.answer[k]})) return false;
    }
    if (!putPoints(body, d.hidden)) return false;
    for (const auto& [a, b] : d.links) {
        for (int end : {a, b}) {
            // Only the width is checked here; an index beyond the draft's own rings is still
            // written.
            if (end < 0 || end >= (1 << kRingIndexBits)) return false;
            body.put(static_cast<uint32_t>(end), kRingIndexBits);
        }
    }
    code = withSkyCodeChecksum(head.text() + body.text());
    return true;
}

std::string withSkyCodeChecksum(std::string_view text) { return std::string(text) + engine::codeChecksum(text); }

bool unpackSkyCode(std::string_view code, level_rules::LevelDraft& out, std::string& reason) {
    if (code.empty()) {
        reason = "empty sky code";
        return false;
    }
    for (size_t i = 0; i < code.size(); ++i) {
        if (engine::codeDigit(code[i]) < 0) {
            reason = "not a sky code: character " + std::to_string(i + 1) + " is " + engine::codeCharacterName(code[i]);
            return false;
        }
    }
    // Tested ahead of length and checksum, so a code of another version is reported as that and
    // not as damaged.
    if (const int version = engine::codeDigit(code[0]); version != kSkyCodeVersion) {
        reason = "sky code of version " + std::to_string(version) + ", this game reads version " +
                 std::to_string(kSkyCodeVersion);
        return false;
    }
    // Also keeps the subtraction below from wrapping and the four count characters within the
    // code.
    if (code.size() < kHeaderChars + kChecksumChars) {
        reason = "damaged sky code: too short";
        return false;
    }
    const std::string_view text = code.substr(0, code.size() - kChecksumChars);
    if (engine::codeChecksum(text) != code.substr(text.size())) {
        reason = "damaged sky code: its checksum does not match";
        return false;
    }
    size_t counts[kCountChars];
    for (size_t c = 0; c < kCountChars; ++c) counts[c] = static_cast<size_t>(engine::codeDigit(code[1 + c]));
    const size_t stars = counts[0], rings = counts[1], hidden = counts[2], links = counts[3];
    const size_t bits =
        (stars + hidden) * 2 * kCoordinateBits + rings * 4 * kCoordinateBits + links * 2 * kRingIndexBits;
    // Rounds the bits up to whole characters. Three stars, two rings, one hidden star and one link
    // take 112 + 112 + 6 = 230 bits, so 39 characters, or 48 with header and checksum.
    const size_t expected = kHeaderChars + (bits + 5) / 6 + kChecksumChars;
    if (code.size() != expected) {
        reason = "damaged sky code: " + std::to_string(code.size()) + " characters where its counts call for " +
                 std::to_string(expected);
        return false;
    }
    BitReader r(text.substr(kHeaderChars));
    level_rules::LevelDraft d;
    for (size_t k = 0; k < stars; ++k) d.stars.push_back(takePoint(r));
    for (size_t k = 0; k < rings; ++k) {
        d.starts.push_back(takePoint(r));
        d.answer.push_back(takePoint(r));
    }
    for (size_t k = 0; k < hidden; ++k) d.hidden.push_back(takePoint(r));
    for (size_t k = 0; k < links; ++k) {
        const int a = static_cast<int>(r.take(kRingIndexBits));
        const int b = static_cast<int>(r.take(kRingIndexBits));
        d.links.push_back({a, b});
    }
    // Refusing set padding bits leaves one accepted text for the same fields, even where the
    // checksum fits.
    if (!r.restIsZero()) {
        reason = "damaged sky code: stray bits after its last link";
        return false;
    }
    out = d;
    return true;
}

}  // namespace skies
