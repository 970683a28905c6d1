#include <algorithm>
#include <cmath>

#include "content/WorldPieces.h"
#include "content/WorldShapes.h"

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

HillPiece Strip(glm::vec2 minXZ, glm::vec2 maxXZ, float cellM, float halfSizeM, float bandM,
                std::uint32_t seed) {
    HeightField f;
    glm::vec2 extent = maxXZ - minXZ;
    f.samplesX = std::max(2, static_cast<int>(std::lround(extent.x / cellM)) + 1);
    f.samplesZ = std::max(2, static_cast<int>(std::lround(extent.y / cellM)) + 1);
    f.cellSizeM = cellM;
    f.heightsM.resize(static_cast<std::size_t>(f.samplesX) * f.samplesZ);
    for (int z = 0; z < f.samplesZ; ++z) {
        for (int x = 0; x < f.samplesX; ++x) {
            glm::vec2 p = minXZ + glm::vec2(static_cast<float>(x), static_cast<float>(z)) * cellM;
            f.heightsM[static_cast<std::size_t>(z) * f.samplesX + x] = HillHeightM(p, halfSizeM, bandM, seed);
        }
    }
    glm::vec2 centre = (minXZ + maxXZ) * 0.5f;
    return {BuildTerrain(f, 12.0f, true), {centre.x, 0.0f, centre.y}};
}

}  // namespace

float HillHeightM(glm::vec2 p, float halfSizeM, float bandM, std::uint32_t seed) {
    const float beyond = std::max(std::abs(p.x), std::abs(p.y)) - halfSizeM;
    if (beyond <= 0.0f) return 0.0f;
    float n = 0.0f, amp = 1.0f, norm = 0.0f;
    glm::vec2 q = p / 260.0f;
    for (int octave = 0; octave < 3; ++octave) {
        n += ValueNoise(q, seed + static_cast<std::uint32_t>(octave)) * amp;
        norm += amp;
        amp *= 0.45f;
        q *= 2.1f;
    }
    n /= norm;
    // Flat where the ground ends, rising into rolling hills with higher crests behind.
    const float rise = glm::smoothstep(0.0f, bandM * 0.45f, beyond);
    const float crest = 30.0f + 110.0f * n * n + 40.0f * glm::smoothstep(bandM * 0.4f, bandM, beyond);
    return rise * crest;
}

std::vector<HillPiece> BuildHillRing(float halfSizeM, float bandM, std::uint32_t seed, float cellM) {
    const float h = halfSizeM, o = halfSizeM + bandM;
    // Whole cells across the band and across the map keep the strips' shared edges on one lattice.
    const float cells = std::max(1.0f, std::round(bandM / std::max(cellM, 1.0f)));
    const float cell = bandM / cells;
    std::vector<HillPiece> pieces;
    pieces.push_back(Strip({-o, h}, {o, o}, cell, h, bandM, seed));    // north, corners included
    pieces.push_back(Strip({-o, -o}, {o, -h}, cell, h, bandM, seed));  // south
    pieces.push_back(Strip({h, -h}, {o, h}, cell, h, bandM, seed));    // east
    pieces.push_back(Strip({-o, -h}, {-h, h}, cell, h, bandM, seed));  // west
    return pieces;
}

}  // namespace tv::content
