// The engine's font loading path on arbitrary bytes, standing in for a
// damaged or foreign file where a shipped font should be: the manifest check
// first, then our own bounds check of the font's tables. stb_truetype itself
// is not safe on untrusted fonts, so it only ever sees bytes the manifest
// vouches for. The manifest reader and the bounds check run on every input.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/asset_manifest.h"
#include "assets/font_rasteriser.h"
#include "assets/font_tables.h"

namespace {

engine::ManifestEntry shippedFont() {
    std::ifstream in(std::string(SKY_ASSET_ROOT) + "/manifest.txt", std::ios::binary);
    const auto entries = engine::parseManifest(std::string(std::istreambuf_iterator<char>(in), {}));
    auto found = entries.find("gfx/NolvaSans-Medium.ttf");
    return found == entries.end() ? engine::ManifestEntry{} : found->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::ManifestEntry shipped = shippedFont();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::parseManifest(bytes);
    const std::string problem = engine::fontTablesProblem(bytes);
    if (engine::manifestMismatch(bytes, shipped).empty() && problem.empty() && !engine::fontBytesProblem(bytes).empty())
        __builtin_trap();  // the shipped font must load
    return 0;
}
