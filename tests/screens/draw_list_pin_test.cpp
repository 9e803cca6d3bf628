// The home page and the map, pinned call for call: every graphics call of a
// few frames (order, textures, vertices, colours, matrices) and the random
// draws go into one fingerprint per stage, so a change to how the screens
// are built that moves a node, reorders a child or draws one more random
// number shows. The values were taken from the screens as they stand.
#include <cstring>
#include <functional>

#include "data/user_data.h"
#include "engine/random.h"
#include "map/level_map.h"
#include "screen_fixture.h"
#include "support/fnv1a.h"

namespace {

// FNV-1a over everything a recorded call carries.
class Fingerprint {
public:
    void add(const engine::RecordingGraphicsDevice::Call& c) {
        addBytes(c.op.data(), c.op.size());
        for (int v : {static_cast<int>(c.program), static_cast<int>(c.texture), static_cast<int>(c.attrib),
                      static_cast<int>(c.primitive), c.first, c.count, c.components, int(c.position), int(c.color),
                      int(c.texCoord), static_cast<int>(c.blend.src), static_cast<int>(c.blend.dst)})
            addBytes(&v, sizeof v);
        addBytes(c.data.data(), c.data.size() * sizeof(float));
        addBytes(c.colors.data(), c.colors.size());
        addBytes(c.modelView.m, sizeof c.modelView.m);
        addBytes(c.projection.m, sizeof c.projection.m);
    }
    void addBytes(const void* p, size_t n) { hash_ = test_support::fnv1aBytes(p, n, hash_); }
    uint64_t value() const { return hash_; }

private:
    // The values were pinned from this start, a digit short of FNV's basis:
    // it spreads as well, and keeping it keeps them.
    uint64_t hash_ = 1469598103934665603ull;
};

class DrawListPinTest : public ScreenTest {
protected:
    // The calls of `frames` frames and the next random draw.
    uint64_t frames(int frames) {
        run().graphics().clear();
        run().step(frames);
        Fingerprint f;
        for (const auto& call : run().graphics().calls()) f.add(call);
        const double next = engine::randomUnit();
        f.addBytes(&next, sizeof next);
        return f.value();
    }
};

TEST_F(DrawListPinTest, HomePageAndMapDrawAsPinned) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "pinned on the native toolchain's rounding of sin and cos";
#endif
    seed({{"LastLevel", 14}, {"levelStar1", 3}, {"levelStar2", 2}, {"Prize", 7}});
    engine::seedRandom(11);
    show(HomePage::createScene());
    struct Stage {
        const char* name;
        std::function<void()> act;
        int frames;
        uint64_t expected;
    };
    const Stage stages[] = {
        {"loading", [] {}, 3, 0x85280ac065dedf1full},
        {"waiting", [this] { run().stepSeconds(0.6f); }, 3, 0xf9563341a5e1e900ull},
        {"exit warning", [this] { run().keyRelease(engine::KEY_BACK); }, 3, 0x2f9acbb186ff582aull},
        {"map after its first scroll",
         [this] {
             run().tap({40, 40});
             run().stepSeconds(1.7f);
         },
         3, 0xd29026dccadfe522ull},
        {"map scrolled",
         [this] {
             run().drag({160, 200}, {160, 420});
         },
         20, 0xf1d6afb1e5f84999ull},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        s.act();
        const uint64_t value = frames(s.frames);
        EXPECT_EQ(value, s.expected) << std::hex << "0x" << value;
    }
    EXPECT_NE(findIn<LevelMap>(running()), nullptr);
}

}  // namespace
