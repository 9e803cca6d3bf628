// Placeholder until tools/levelgen writes the catalogue.
#include "data/level_catalogue.h"

namespace {
// Three stars, two rings, three hidden stars, and one link from ring 0 to ring 1.
constexpr const char* kDef1 = "(379,391)(324,467)(258,550)#(183.9,354.25)(202.6,623.35)#(550,173)(144,701)(486,250)#(0,1)";
// Differs from kDef1 in the ring group alone.
constexpr const char* kTip1 = "(379,391)(324,467)(258,550)#(143,703)(550,169)#(550,173)(144,701)(486,250)#(0,1)";
template <class F>
std::array<const char*, kCatalogueLevels> filled(F value) {
    std::array<const char*, kCatalogueLevels> a{};
    a.fill(value);
    return a;
}
}  // namespace

const std::array<const char*, kCatalogueLevels>& levelDefinitionStrings() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const auto table = filled(kDef1);
    return table;
}

const std::array<const char*, kCatalogueLevels>& levelAnswerStrings() {
    static const auto table = filled(kTip1);
    return table;
}
