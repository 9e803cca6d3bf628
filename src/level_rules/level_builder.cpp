#include "level_rules/level_builder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "level_rules/level_judge.h"
#include "level_rules/level_rules.h"
#include "level_rules/plain_trig.h"

namespace level_rules {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where ring centres may go: far enough inside the sky that a ring and the
// stars around it stay within the catalogue's bounds.
constexpr double kRingMinX = 85, kRingMaxX = 550, kRingMinY = 190, kRingMaxY = 755;
// A star on a link keeps this far from both ends, so it shows beside the rings (level units).
constexpr double kEndClearance = 62;
// Rings that are not a link's ends keep this far from it.
constexpr double kRingLinkClearance = 64;

struct P {
    double x = 0, y = 0;
};

P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, double s) { return {a.x * s, a.y * s}; }
double len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }
double dist(P a, P b) { return len(a - b); }

double segmentDistance(P p, P a, P b) {
    const P ab = b - a;
    const double l2 = ab.x * ab.x + ab.y * ab.y;
    double t = l2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return dist(p, a + ab * t);
}

P rounded(P p) { return {onDraftStep(p.x), onDraftStep(p.y)}; }

engine::Vec2 toVec(P p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Direction of a segment as an angle in [0, 180) degrees.
double direction(P a, P b) {
    double d = plainAtan2(b.y - a.y, b.x - a.x) * 180.0 / kPi;
    if (d < 0) d += 180.0;
    if (d >= 180.0) d -= 180.0;
    return d;
}

double angleBetween(double d1, double d2) {
    const double d = std::fabs(d1 - d2);
    return std::min(d, 180.0 - d);
}

void shuffle(std::vector<int>& v, Rng& rng) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[rng.below(i + 1)]);
}

// A tree over `nodes`, joining each to one placed before it.
void tree(const std::vector<int>& nodes, Rng& rng, std::vector<std::pair<int, int>>& edges) {
    for (size_t k = 1; k < nodes.size(); ++k) edges.push_back({nodes[k], nodes[rng.below(static_cast<int>(k))]});
}

std::vector<std::pair<int, int>> makeGraph(int rings, int realLinks, Rng& rng) {
    std::vector<int> order(rings);
    for (int i = 0; i < rings; ++i) order[i] = i;
    shuffle(order, rng);
    std::vector<std::pair<int, int>> edges;
    if (realLinks >= rings - 1) {
        tree(order, rng, edges);
    } else {
        // Two groups of at least two rings each.
        const int split = 2 + rng.below(rings - 3);
        tree(std::vector<int>(order.begin(), order.begin() + split), rng, edges);
        tree(std::vector<int>(order.begin() + split, order.end()), rng, edges);
    }
    std::set<std::pair<int, int>> present;
    for (auto [a, b] : edges) present.insert({std::min(a, b), std::max(a, b)});
    int guard = 0;
    while (static_cast<int>(edges.size()) < realLinks && guard++ < 1000) {
        const int a = rng.below(rings), b = rng.below(rings);
        if (a == b || present.count({std::min(a, b), std::max(a, b)})) continue;
        present.insert({std::min(a, b), std::max(a, b)});
        edges.push_back({a, b});
    }
    for (auto& e : edges) {
        if (rng.chance(0.5)) std::swap(e.first, e.second);
    }
    for (int i = static_cast<int>(edges.size()) - 1; i > 0; --i) std::swap(edges[i], edges[rng.below(i + 1)]);
    return edges;
}

double ringSeparation(int rings) {
    switch (rings) {
        case 2:
        case 3: return 230;
        case 4: return 200;
        case 5: return 180;
        case 6: return 165;
        case 7: return 150;
        default: return 135;
    }
}

// Whether points reach across at least `share` of the ring area both ways.
bool spreadOut(const std::vector<P>& points, double share) {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const P& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return maxX - minX >= share * (kRingMaxX - kRingMinX) && maxY - minY >= share * (kRingMaxY - kRingMinY);
}

bool layoutFits(const std::vector<P>& rings, const std::vector<std::pair<int, int>>& edges) {
    // Use the whole sky, not one corner of it.
    if (!spreadOut(rings, rings.size() >= 4 ? 0.62 : 0.45)) return false;
    std::vector<double> dirs;
    for (auto [a, b] : edges) {
        if (dist(rings[a], rings[b]) < 2 * kEndClearance + 50) return false;
        for (int k = 0; k < static_cast<int>(rings.size()); ++k) {
            if (k == a || k == b) continue;
            if (segmentDistance(rings[k], rings[a], rings[b]) < kRingLinkClearance) return false;
        }
        dirs.push_back(direction(rings[a], rings[b]));
    }
    // Links meeting at a ring must open up, or they draw over each other.
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const auto [a1, b1] = edges[i];
            const auto [a2, b2] = edges[j];
            const bool share = a1 == a2 || a1 == b2 || b1 == a2 || b1 == b2;
            if (share && angleBetween(dirs[i], dirs[j]) < 35) return false;
        }
    }
    if (dirs.size() >= 2) {
        double widest = 0;
        for (size_t i = 0; i < dirs.size(); ++i)
            for (size_t j = i + 1; j < dirs.size(); ++j) widest = std::max(widest, angleBetween(dirs[i], dirs[j]));
        if (widest < 30) return false;
    }
    return true;
}

P randomRingSpot(Rng& rng) { return {rng.range(kRingMinX, kRingMaxX), rng.range(kRingMinY, kRingMaxY)}; }

bool farFrom(P p, const std::vector<P>& others, double gap) {
    for (const P& o : others) {
        if (dist(p, o) < gap) return false;
    }
    return true;
}

// A spot on link (a, b) clear of its ends, of the other rings and of `taken`.
bool spotOnLink(const std::vector<P>& rings, std::pair<int, int> link, const std::vector<P>& taken, double gap,
                Rng& rng, P& out) {
    const P a = rings[link.first], b = rings[link.second];
    const double l = dist(a, b);
    const P along = (b - a) * (1.0 / l);
    const P normal = {-along.y, along.x};
    for (int tries = 0; tries < 60; ++tries) {
        const double s = rng.range(kEndClearance, l - kEndClearance);
        const P p = rounded(a + along * s + normal * rng.range(-2.5, 2.5));
        if (!farFrom(p, taken, gap)) continue;
        bool clear = true;
        for (int k = 0; k < static_cast<int>(rings.size()); ++k) {
            if (k != link.first && k != link.second && dist(p, rings[k]) < kRingLinkClearance) clear = false;
        }
        if (!clear) continue;
        out = p;
        return true;
    }
    return false;
}

// A spot under ring k, near its centre so the ring covers it with room to spare.
bool spotUnderRing(const std::vector<P>& rings, int k, const std::vector<P>& taken, double gap, Rng& rng, P& out) {
    for (int tries = 0; tries < 30; ++tries) {
        const double angle = rng.range(0, 2 * kPi);
        const double r = rng.range(0, 12);
        const P p = rounded(rings[k] + P{plainCos(angle) * r, plainSin(angle) * r});
        if (!farFrom(p, taken, gap)) continue;
        out = p;
        return true;
    }
    return false;
}

std::vector<engine::Vec2> vecs(const std::vector<P>& ps) {
    std::vector<engine::Vec2> out;
    for (const P& p : ps) out.push_back(toVec(p));
    return out;
}

// A draft as the game will hold it (judging window).
LevelGeometry geometryOf(const LevelDraft& d) { return geometryFromDraft(d, kJudgeWidth, kJudgeHeight); }

// Chance that random layouts uncover each hidden star at `spots`, for the draft's links.
std::vector<double> chanceAt(const LevelDraft& base, const std::vector<P>& spots, int samples) {
    LevelDraft d = base;
    d.hidden = vecs(spots);
    d.starts = d.answer;
    return chanceOfUncovering(geometryOf(d), samples);
}

// The bound the generator aims below, leaving room for another toolchain's last bits.
constexpr double kChanceAim = kChanceBound - 0.005;
// Candidate spots tried per hidden star, and the quick estimate that ranks them.
constexpr int kHiddenCandidates = 8;
constexpr int kQuickSamples = 250;

// Hidden stars: under rings more often early on, on links more often later; of a few
// candidate spots each takes the one least likely to be uncovered by chance.
bool placeHiddenStars(const std::vector<P>& rings, const std::vector<std::pair<int, int>>& edges,
                      const std::vector<P>& stars, std::set<int> ringsWithStar, double progress, Rng& rng,
                      const LevelDraft& draft, std::vector<P>& hidden) {
    const double underChance = 0.45 - 0.25 * progress;
    for (int h = 0; h < 3; ++h) {
        std::vector<P> taken = stars;
        taken.insert(taken.end(), hidden.begin(), hidden.end());
        double best = 2.0;
        P bestSpot;
        int bestRing = -1;
        for (int c = 0; c < kHiddenCandidates; ++c) {
            P p;
            bool ok = false;
            int ring = -1;
            if (rng.chance(underChance)) {
                const int k = rng.below(static_cast<int>(rings.size()));
                ok = !ringsWithStar.count(k) && spotUnderRing(rings, k, taken, 44, rng, p);
                if (ok) ring = k;
            }
            for (int tries = 0; !ok && tries < 20; ++tries) {
                ok = spotOnLink(rings, edges[rng.below(static_cast<int>(edges.size()))], taken, 44, rng, p);
            }
            if (!ok) continue;
            const double chance = chanceAt(draft, {p}, kQuickSamples)[0];
            if (chance < best) {
                best = chance;
                bestSpot = p;
                bestRing = ring;
            }
        }
        if (best > kChanceAim) return false;
        if (bestRing >= 0) ringsWithStar.insert(bestRing);
        hidden.push_back(bestSpot);
    }
    for (double chance : chanceAt(draft, hidden, kChanceSamples)) {
        if (chance > kChanceAim) return false;
    }
    return true;
}

// How hard a start looks, for ranking: a crossing weighs like 250 units of travel.
double startScore(const Difficulty& d) { return d.crossings + d.travel / 250.0; }

// Start positions: on screen, apart, away from their answers, lighting nothing. Of a few such
// layouts the level takes the one whose rank among them matches its place on the map.
bool placeStarts(const std::vector<P>& rings, double progress, Rng& rng, LevelDraft& out) {
    constexpr int kChoices = 16;
    std::vector<std::pair<double, std::vector<engine::Vec2>>> choices;
    for (int tries = 0; tries < 2000 && static_cast<int>(choices.size()) < kChoices; ++tries) {
        std::vector<P> starts;
        for (size_t k = 0; k < rings.size(); ++k) {
            P p;
            int guard = 0;
            do {
                p = rounded(randomRingSpot(rng));
            } while ((!farFrom(p, starts, 115) || dist(p, rings[k]) < 150) && ++guard < 300);
            if (guard >= 300) break;
            starts.push_back(p);
        }
        if (starts.size() != rings.size() || !spreadOut(starts, 0.45)) continue;
        out.starts = vecs(starts);
        const LevelGeometry geo = geometryOf(out);
        if (litAtStart(geo) > 0) continue;
        choices.push_back({startScore(difficultyOf(geo)), out.starts});
    }
    if (choices.empty()) return false;
    std::stable_sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto pick = static_cast<size_t>(std::lround(progress * static_cast<double>(choices.size() - 1)));
    out.starts = choices[pick].second;
    return true;
}

}  // namespace

bool buildLevel(const LevelShape& shape, double progress, Rng& rng, LevelDraft& out) {
    const int realLinks = shape.links - (shape.selfLink ? 1 : 0);
    std::vector<std::pair<int, int>> edges = makeGraph(shape.rings, realLinks, rng);
    if (static_cast<int>(edges.size()) != realLinks) return false;

    // Answer positions.
    std::vector<P> rings;
    bool placed = false;
    for (int tries = 0; tries < 3000 && !placed; ++tries) {
        rings.clear();
        for (int k = 0; k < shape.rings; ++k) {
            P p;
            int guard = 0;
            do {
                p = rounded(randomRingSpot(rng));
            } while (!farFrom(p, rings, ringSeparation(shape.rings)) && ++guard < 200);
            if (guard >= 200) break;
            rings.push_back(p);
        }
        placed = static_cast<int>(rings.size()) == shape.rings && layoutFits(rings, edges);
    }
    if (!placed) return false;

    // Stars: a few under rings in the fuller levels, the rest on links, every link used when there are enough.
    const double gap = shape.stars >= 11 ? 52 : 60;
    std::vector<P> stars;
    int under = 0;
    if (shape.stars >= 7 && rng.chance(0.5)) ++under;
    if (shape.stars >= 11 && rng.chance(0.3)) ++under;
    std::vector<int> ringOrder(shape.rings);
    for (int k = 0; k < shape.rings; ++k) ringOrder[k] = k;
    shuffle(ringOrder, rng);
    std::set<int> ringsWithStar;
    for (int u = 0; u < under; ++u) {
        P p;
        if (!spotUnderRing(rings, ringOrder[u], stars, gap, rng, p)) return false;
        stars.push_back(p);
        ringsWithStar.insert(ringOrder[u]);
    }
    std::vector<int> edgeOrder(edges.size());
    for (size_t e = 0; e < edges.size(); ++e) edgeOrder[e] = static_cast<int>(e);
    shuffle(edgeOrder, rng);
    size_t nextEdge = 0;
    while (static_cast<int>(stars.size()) < shape.stars) {
        int e;
        if (nextEdge < edgeOrder.size()) {
            e = edgeOrder[nextEdge++];
        } else {
            // Longer links take more stars.
            double total = 0;
            for (auto [a, b] : edges) total += dist(rings[a], rings[b]);
            double pick = rng.range(0, total);
            e = 0;
            for (size_t k = 0; k < edges.size(); ++k) {
                pick -= dist(rings[edges[k].first], rings[edges[k].second]);
                if (pick <= 0) {
                    e = static_cast<int>(k);
                    break;
                }
            }
        }
        P p;
        bool ok = spotOnLink(rings, edges[e], stars, gap, rng, p);
        for (int other = 0; !ok && other < static_cast<int>(edges.size()); ++other) {
            ok = spotOnLink(rings, edges[other], stars, gap, rng, p);
        }
        if (!ok) return false;
        stars.push_back(p);
    }

    // Links in their written order, with the self link somewhere among them.
    std::vector<std::pair<int, int>> links = edges;
    if (shape.selfLink) {
        const int ring = edges[rng.below(static_cast<int>(edges.size()))].first;
        links.insert(links.begin() + rng.below(static_cast<int>(links.size()) + 1), {ring, ring});
    }
    out.stars = vecs(stars);
    out.answer = vecs(rings);
    out.links = links;

    std::vector<P> hidden;
    if (!placeHiddenStars(rings, edges, stars, ringsWithStar, progress, rng, out, hidden)) return false;
    out.hidden = vecs(hidden);
    return placeStarts(rings, progress, rng, out);
}

bool generateLevel(const LevelShape& shape, double progress, uint64_t seed, LevelDraft& out) {
    Rng rng(seed);
    for (int attempt = 0; attempt < kBuildAttempts; ++attempt) {
        if (buildLevel(shape, progress, rng, out) && judgeLevel(out).empty()) return true;
    }
    return false;
}

}  // namespace level_rules
