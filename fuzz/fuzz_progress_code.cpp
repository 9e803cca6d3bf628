// Feeds arbitrary text to the progress code reader, as it is and sealed with
// a correct checksum, so that the fields and the reachability rules behind
// the checksum are reached too. Nothing may crash, hang or trip a sanitizer;
// a refusal is one line; an accepted code is the one its progress encodes to
// (a code has one spelling), and planning to bring it into any accepted
// progress gives the larger of each field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/progress_bring.h"
#include "data/progress_code.h"
#include "engine/code_text.h"

namespace {

ProgressSnapshot gLast;  // the last accepted progress, to bring the next one into

void check(const std::string& code) {
    ProgressSnapshot p;
    std::string reason;
    if (!decodeProgressCode(code, p, reason)) {
        if (reason.empty() || reason.find('\n') != std::string::npos) std::abort();
        return;
    }
    if (encodeProgressCode(p) != code) std::abort();
    const ProgressBringing b = planBringing(gLast, 0, p, 5);
    if (b.merged.lastLevel != std::max(gLast.lastLevel, p.lastLevel) || b.gems < 0) std::abort();
    for (int spot = 1; spot <= kMapSpots; ++spot) {
        if (b.merged.stars[spot] != std::max(gLast.stars[spot], p.stars[spot])) std::abort();
    }
    gLast = p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check(text);
    if (size > engine::kCodeChecksumChars) {
        const std::string body = text.substr(0, size - engine::kCodeChecksumChars);
        check(body + engine::codeChecksum(body));
    }
    return 0;
}
