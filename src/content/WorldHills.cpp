#include "content/WorldHills.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/WorldDressing.h"
#include "content/WorldPieces.h"
#include "content/WorldShapes.h"
#include "platform/render/MeshBuilder.h"

namespace tv::content {
namespace {

using world_shapes::Hash01;

// Smooth value noise on a unit lattice.
float ValueNoise(glm::vec2 p, std::uint32_t seed) {
    glm::vec2 i = glm::floor(p), f = p - i;
    auto corner = [&](float dx, float dz) {
        return Hash01(static_cast<std::uint32_t>(static_cast<int>(i.x + dx)),
                      static_cast<std::uint32_t>(static_cast<int>(i.y + dz)), seed);
    };
    glm::vec2 s = f * f * (3.0f - 2.0f * f);
    return glm::mix(glm::mix(corner(0, 0), corner(1, 0), s.x), glm::mix(corner(0, 1), corner(1, 1), s.x),
                    s.y);
}

// Rolling hills beyond the ground's edge, flat where the ground ends.
float RollingHillsM(glm::vec2 p, float beyond, float bandM, std::uint32_t seed) {
    float n = 0.0f, amp = 1.0f, norm = 0.0f;
    glm::vec2 q = p / 260.0f;
    for (int octave = 0; octave < 3; ++octave) {
        n += ValueNoise(q, seed + static_cast<std::uint32_t>(octave)) * amp;
        norm += amp;
        amp *= 0.45f;
        q *= 2.1f;
    }
    n /= norm;
    const float rise = glm::smoothstep(0.0f, bandM * 0.45f, beyond);
    const float crest = 30.0f + 110.0f * n * n + 40.0f * glm::smoothstep(bandM * 0.4f, bandM, beyond);
    return rise * crest;
}

// The ridge: a steep face from its foot up to the crest, a gentler back down to the ground's edge, and
// that level on beyond it. The crest wanders a few metres up and down along its length.
float RidgeM(glm::vec2 p, float halfSizeM, std::uint32_t seed) {
    const float d = RidgeFootX(halfSizeM) - p.x;
    if (d <= 0.0f) return 0.0f;
    const float face = RidgeFootX(halfSizeM) - RidgeCrestX(halfSizeM);
    const float crest = kRidgeCrestHeightM + 10.0f * (ValueNoise({p.y / 170.0f, 3.5f}, seed + 17u) - 0.5f);
    // Knolls and gullies on the slopes, none at the foot, so the ridge meets the ground cleanly.
    const float bumps = 7.0f * (ValueNoise(p / 70.0f, seed + 23u) - 0.5f) * glm::smoothstep(10.0f, 70.0f, d);
    if (d < face) return 0.03f + crest * glm::smoothstep(0.0f, face, d) + bumps;
    return 0.03f + crest - 18.0f * glm::smoothstep(face, face * 2.0f, d) + bumps;
}

Color TerrainColour(glm::vec2 p, float heightM, float up) {
    const Color grass{0.34f, 0.52f, 0.24f, 1}, dark{0.25f, 0.42f, 0.2f, 1}, dry{0.55f, 0.55f, 0.33f, 1},
        rock{0.48f, 0.45f, 0.42f, 1};
    // Patches of darker grass, so a long slope does not read as one flat colour.
    Color c = glm::mix(grass, dark, glm::smoothstep(0.45f, 0.75f, ValueNoise(p / 45.0f, 91u)));
    c = glm::mix(c, dry, glm::smoothstep(45.0f, 130.0f, heightM));
    return glm::mix(c, rock, glm::smoothstep(0.8f, 0.6f, up));
}

Color CoastColour(glm::vec2, float heightM, float up) {
    const Color wet{0.58f, 0.52f, 0.40f, 1}, sand{0.84f, 0.77f, 0.58f, 1}, grass{0.38f, 0.54f, 0.27f, 1},
        rock{0.50f, 0.48f, 0.46f, 1};
    Color c = glm::mix(wet, sand, glm::smoothstep(kSeaLevelM - 0.2f, kSeaLevelM + 0.25f, heightM));
    c = glm::mix(c, grass, glm::smoothstep(1.6f, 2.6f, heightM));
    return glm::mix(c, rock, glm::smoothstep(0.93f, 0.8f, up));
}

std::shared_ptr<Mesh> Grid(glm::vec2 lo, glm::vec2 hi, glm::vec2 cellM,
                           const std::function<float(glm::vec2)>& height,
                           Color (*colour)(glm::vec2, float, float), float uvTileM) {
    MeshBuilder b("terrain");
    const glm::vec2 extent = hi - lo;
    const int nx = std::max(2, static_cast<int>(std::lround(extent.x / cellM.x)) + 1);
    const int nz = std::max(2, static_cast<int>(std::lround(extent.y / cellM.y)) + 1);
    const glm::vec2 step = extent / glm::vec2(static_cast<float>(nx - 1), static_cast<float>(nz - 1));
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            // The lattice's ends land exactly on the rectangle, so pieces that share an edge meet.
            const glm::vec2 q{x + 1 == nx ? hi.x : lo.x + step.x * static_cast<float>(x),
                              z + 1 == nz ? hi.y : lo.y + step.y * static_cast<float>(z)};
            const float y = height(q);
            const float dx = height(q + glm::vec2(step.x, 0)) - height(q - glm::vec2(step.x, 0));
            const float dz = height(q + glm::vec2(0, step.y)) - height(q - glm::vec2(0, step.y));
            const glm::vec3 n = glm::normalize(glm::vec3(-dx / (2.0f * step.x), 1.0f, -dz / (2.0f * step.y)));
            b.AddVertex({q.x, y, q.y}, n, q / uvTileM, colour(q, y, n.y));
        }
    }
    const auto row = static_cast<std::uint32_t>(nx);
    for (int z = 0; z + 1 < nz; ++z) {
        for (int x = 0; x + 1 < nx; ++x) {
            const auto a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            b.AddQuad(a, a + row, a + row + 1, a + 1);
        }
    }
    return b.Build();
}

float EdgeHeight(glm::vec2 p, float halfSizeM, float bandM, std::uint32_t seed) {
    const float beyond = std::max(std::abs(p.x), std::abs(p.y)) - halfSizeM;
    float h = RidgeM(p, halfSizeM, seed);
    if (beyond > 0.0f) h += RollingHillsM(p, beyond, bandM, seed);
    // East of the coast the hills go down under the sea.
    const float sea = glm::smoothstep(CoastLineX(halfSizeM) - 120.0f, CoastLineX(halfSizeM) - 20.0f, p.x);
    return glm::mix(h, -3.0f, sea);
}

constexpr float kHeadlandZ = 700.0f;
const glm::vec2 kHeadlandRadii{115.0f, 90.0f};
glm::vec2 HeadlandCentre(float halfSizeM) {
    return {CoastLineX(halfSizeM) + 95.0f, kHeadlandZ};
}

}  // namespace

float EdgeHeightM(glm::vec2 p, float halfSizeM, std::uint32_t seed) {
    return EdgeHeight(p, halfSizeM, kHillBandM, seed);
}

float CoastHeightM(glm::vec2 p, float halfSizeM) {
    const float x = p.x - CoastLineX(halfSizeM);
    float berm = -5.0f;
    if ((p.y < kHarbourZMinM || p.y > kHarbourZMaxM) && x > -24.0f && x < 24.0f) {
        berm = x < -4.0f ? -0.05f + 0.6f * glm::smoothstep(-24.0f, -4.0f, x)
                         : 0.55f - 1.5f * glm::smoothstep(-4.0f, 20.0f, x);
    }
    const float r = glm::length((p - HeadlandCentre(halfSizeM)) / kHeadlandRadii);
    const float head = r < 1.3f ? 5.0f * glm::smoothstep(1.0f, 0.55f, r) - 1.0f : -5.0f;
    return std::max(berm, head);
}

bool InSea(glm::vec2 p, float halfSizeM, std::uint32_t seed) {
    const float coast = CoastLineX(halfSizeM);
    if (std::abs(p.y) <= halfSizeM) return p.x >= coast && CoastHeightM(p, halfSizeM) < kSeaLevelM;
    return p.x >= coast - 80.0f && EdgeHeightM(p, halfSizeM, seed) < kSeaLevelM;
}

float LandHeightM(glm::vec2 p, float halfSizeM, std::uint32_t seed) {
    return std::max({0.0f, EdgeHeightM(p, halfSizeM, seed), CoastHeightM(p, halfSizeM)});
}

float HillHeightM(glm::vec2 p, float halfSizeM, float bandM, std::uint32_t seed) {
    const float beyond = std::max(std::abs(p.x), std::abs(p.y)) - halfSizeM;
    // On the edge itself too: the west strip meets the ridge there.
    return beyond < 0.0f ? 0.0f : EdgeHeight(p, halfSizeM, bandM, seed);
}

std::shared_ptr<Mesh> BuildEdgeTerrain(glm::vec2 lo, glm::vec2 hi, glm::vec2 cellM, float halfSizeM,
                                       std::uint32_t seed, bool coast) {
    if (coast)
        return Grid(
            lo, hi, cellM, [&](glm::vec2 p) { return CoastHeightM(p, halfSizeM); }, CoastColour, 6.0f);
    return Grid(
        lo, hi, cellM, [&](glm::vec2 p) { return EdgeHeightM(p, halfSizeM, seed); }, TerrainColour, 12.0f);
}

std::vector<HillPiece> BuildHillRing(float halfSizeM, float bandM, std::uint32_t seed, float cellM) {
    const float h = halfSizeM, o = halfSizeM + bandM;
    // Whole cells across the band and across the map keep the strips' shared edges on one lattice.
    const float cells = std::max(1.0f, std::round(bandM / std::max(cellM, 1.0f)));
    const glm::vec2 cell(bandM / cells);
    auto height = [&](glm::vec2 p) { return HillHeightM(p, h, bandM, seed); };
    auto strip = [&](glm::vec2 lo, glm::vec2 hi) {
        return HillPiece{Grid(lo, hi, cell, height, TerrainColour, 12.0f), glm::vec3(0.0f)};
    };
    std::vector<HillPiece> pieces;
    pieces.push_back(strip({-o, h}, {o, o}));    // north, corners included
    pieces.push_back(strip({-o, -o}, {o, -h}));  // south
    pieces.push_back(strip({h, -h}, {o, h}));    // east, under the sea
    pieces.push_back(strip({-o, -h}, {-h, h}));  // west
    return pieces;
}

std::shared_ptr<Mesh> BuildRidge(float halfSizeM, std::uint32_t seed) {
    // Finer across the ridge than along it: the face's curve needs the samples, the crest line does not.
    return BuildEdgeTerrain({-halfSizeM, -halfSizeM}, {RidgeFootX(halfSizeM), halfSizeM}, {12.5f, 25.0f},
                            halfSizeM, seed, false);
}

std::shared_ptr<Mesh> BuildCoast(float halfSizeM) {
    const float x = CoastLineX(halfSizeM), h = halfSizeM;
    const glm::vec2 c = HeadlandCentre(h), r = kHeadlandRadii * 1.05f;
    const float headS = c.y - r.y, headN = c.y + r.y;
    MeshBuilder b("coast");
    for (auto [z0, z1] : {std::pair{-h, kHarbourZMinM}, std::pair{kHarbourZMaxM, headS}, std::pair{headN, h}})
        b.AddMesh(*BuildEdgeTerrain({x - 24.0f, z0}, {x + 24.0f, z1}, {4.0f, 20.0f}, h, 0, true));
    b.AddMesh(*BuildEdgeTerrain({x - 30.0f, headS}, {c.x + r.x, headN}, {5.0f, 5.0f}, h, 0, true));
    return b.Build();
}

std::shared_ptr<Mesh> BuildSea(float halfSizeM, float reachM) {
    const float x0 = CoastLineX(halfSizeM);
    MeshBuilder b("sea");
    const Color shallow{0.20f, 0.46f, 0.50f, 1}, deep{0.05f, 0.19f, 0.31f, 1};
    auto quad = [&](glm::vec2 lo, glm::vec2 hi, Color west, Color east) {
        const glm::vec3 up(0, 1, 0);
        const std::uint32_t a = b.AddVertex({lo.x, kSeaLevelM, lo.y}, up, lo / 40.0f, west);
        const std::uint32_t bb =
            b.AddVertex({lo.x, kSeaLevelM, hi.y}, up, glm::vec2(lo.x, hi.y) / 40.0f, west);
        const std::uint32_t c = b.AddVertex({hi.x, kSeaLevelM, hi.y}, up, hi / 40.0f, east);
        const std::uint32_t d =
            b.AddVertex({hi.x, kSeaLevelM, lo.y}, up, glm::vec2(hi.x, lo.y) / 40.0f, east);
        b.AddQuad(a, bb, c, d);
    };
    // Bands out from the shore, so the water darkens with the depth it stands for.
    auto depth = [&](float out) { return glm::mix(shallow, deep, std::min(1.0f, std::sqrt(out / 900.0f))); };
    const float bands[] = {0.0f, 30.0f, 140.0f, 600.0f, reachM};
    for (int i = 0; i + 1 < 5; ++i) {
        quad({x0 + bands[i], -reachM}, {x0 + bands[i + 1], reachM}, depth(bands[i]), depth(bands[i + 1]));
    }
    // Beyond the ground's north and south edges the hills go under a little west of the coast.
    quad({x0 - 80.0f, halfSizeM}, {x0, reachM}, shallow, shallow);
    quad({x0 - 80.0f, -reachM}, {x0, -halfSizeM}, shallow, shallow);
    return b.Build();
}

}  // namespace tv::content
