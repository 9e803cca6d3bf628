// Feeds arbitrary text to the level definition and answer parsers: the input
// is split at its first newline into an answer string and a definition string
// (an input without a newline is given to both). Nothing may crash, hang or
// trip a sanitizer; whatever is read must be readable back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/user_data.h"
#include "engine/director.h"
#include "headless_runner.h"

namespace {

engine::HeadlessRunner* runner = nullptr;
int calls = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runner = new engine::HeadlessRunner();
    runner->initEngineOnly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The tables only grow; start over now and then so memory stays flat.
    if (++calls % 2000 == 0) UserData::resetInstance();
    UserData* user = UserData::getInstance();

    std::string text(reinterpret_cast<const char*>(data), size);
    std::string answer = text, definition = text;
    if (auto nl = text.find('\n'); nl != std::string::npos) {
        answer = text.substr(0, nl);
        definition = text.substr(nl + 1);
    }
    const int level = 500;
    user->initTipByStr(level, answer);
    user->initMapByStr(level, definition);

    // Read everything back: links must name values we can hold.
    size_t total = 0;
    for (const auto& ring : user->getBallMoveByLevel(level)) total += ring.links.size();
    for (const auto& ring : user->getBallMoveTipByLevel(level)) total += ring.links.size();
    total += user->getBallLightByLevel(level).size() + user->getBallStarByLevel(level).size();
    (void)total;
    return 0;
}
