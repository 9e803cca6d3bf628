// The shared link test: ring radius, the 5-unit band around a link, and the
// cases where the tangent criterion deliberately gives up (NaN, self links).
#include <gtest/gtest.h>

#include <map>

#include "level_rules/link_test.h"

namespace {

struct Field {
    std::vector<SBallMove> rings;
    std::map<int, std::pair<engine::Vec2, float>> sprites;

    void ring(int index, engine::Vec2 at, std::vector<int> links, float width = 40.0f) {
        SBallMove r;
        r.id = 1000 + index;
        r.position = at;
        r.links = std::move(links);
        rings.push_back(r);
        sprites[r.id] = {at, width};
    }

    bool lit(engine::Vec2 p) const {
        return isDotLinked(p, rings, [this](int id, engine::Vec2& position, float& width) {
            const auto it = sprites.find(id);
            if (it == sprites.end()) return false;
            position = it->second.first;
            width = it->second.second;
            return true;
        });
    }
};

struct Case {
    engine::Vec2 p;
    bool linked;
};

}  // namespace

TEST(LinkTest, RingCoversItsRadiusPlusTwo) {
    Field f;
    f.ring(0, {0, 0}, {});
    const Case cases[] = {{{0, 0}, true},      {{21.9f, 0}, true},  {{22.0f, 0}, true},
                          {{22.1f, 0}, false}, {{0, -21.9f}, true}, {{15.6f, 15.6f}, false}};
    for (const Case& c : cases) EXPECT_EQ(f.lit(c.p), c.linked) << c.p.x << "," << c.p.y;
}

TEST(LinkTest, LinkLightsABandNarrowerThanFiveUnitsBetweenItsEnds) {
    Field f;
    f.ring(0, {0, 0}, {1001});
    f.ring(1, {100, 0}, {});
    const Case cases[] = {
        {{50, 4.9f}, true}, {{50, 5.0f}, false}, {{50, -4.9f}, true}, {{50, 0}, true},   {{30, 3}, true},
        {{130, 0}, false},  {{-30, 0}, false},   {{121.9f, 0}, true}, {{50, 20}, false}, {{100, 0}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.lit(c.p), c.linked) << c.p.x << "," << c.p.y;
}

TEST(LinkTest, UsesTheFirstRingsWidthAndSkipsMissingRings) {
    // With no ring radius to cover the ends, a point within 5 units of an end
    // makes the tangent lengths NaN, and NaN never counts as linked.
    Field f;
    f.ring(0, {0, 0}, {1001, 1009}, 0.0f);
    f.ring(1, {100, 0}, {}, 0.0f);
    EXPECT_TRUE(f.lit({50, 0}));
    EXPECT_TRUE(f.lit({1, 0}));    // inside the radius of 2 left by a zero width
    EXPECT_FALSE(f.lit({3, 0}));   // on the segment, but NaN
    EXPECT_FALSE(f.lit({97, 0}));  // the same at the other end
    EXPECT_TRUE(f.lit({94, 0}));
    // A ring the field does not know is skipped, and so is a link to one.
    Field g;
    g.ring(0, {0, 0}, {1001});
    g.ring(1, {100, 0}, {});
    g.sprites.erase(1001);
    EXPECT_FALSE(g.lit({50, 0}));
    EXPECT_TRUE(g.lit({0, 0}));
}

TEST(LinkTest, SelfLinkNeverLightsAndLinksCountFromTheirFirstRingOnly) {
    Field f;
    f.ring(0, {0, 0}, {1000});
    EXPECT_FALSE(f.lit({30, 0}));
    EXPECT_FALSE(f.lit({0, 30}));
    EXPECT_TRUE(f.lit({0, 10}));
    // The link is kept on ring 1 only; the test still finds it from there.
    Field g;
    g.ring(0, {0, 0}, {});
    g.ring(1, {0, 100}, {1000});
    EXPECT_TRUE(g.lit({2, 50}));
    EXPECT_FALSE(g.lit({6, 50}));
}
