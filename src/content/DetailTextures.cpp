#include "content/DetailTextures.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/DecalCanvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineService.h"

namespace tv::content {
namespace {

// A square field of values that wraps at its edges, so that every pattern drawn in it tiles.
struct Field {
    int size;
    std::vector<float> v;
    explicit Field(int s) : size(s), v(std::size_t(s) * s, 0.0f) {}
    float& at(int x, int y) {
        x = ((x % size) + size) % size;
        y = ((y % size) + size) % size;
        return v[std::size_t(y) * size + x];
    }
};

using decal::Hash;

float Random01(std::uint32_t& state) {
    state = Hash(state + 0x9e3779b9U);
    return float(state >> 8) / 16777216.0f;
}

// Tileable fractal noise in about -1..1, `frequency` cells across.
float Noise(int x, int y, int size, int frequency, int octaves, int seed) {
    float sum = 0, amp = 1, norm = 0;
    int f = frequency;
    for (int o = 0; o < octaves; ++o, f *= 2, amp *= 0.5f) {
        const float u = float(x) / float(size) * float(f), v = float(y) / float(size) * float(f);
        sum += amp * stb_perlin_noise3_wrap_nonpow2(u, v, float(seed) * 1.7f, f, f, 0,
                                                    static_cast<unsigned char>(seed));
        norm += amp;
    }
    return sum / norm * 1.6f;
}

// Per-texel grain, -1..1.
float Grain(int x, int y, std::uint32_t seed) {
    return decal::Hash01(x, y, seed) * 2.0f - 1.0f;
}

// Asphalt: fine grain with bright stones, darker worn and patched areas, a few thin cracks.
Field Asphalt(int n) {
    Field f(n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float g = Grain(x, y, 11) * 0.10f + Noise(x, y, n, 32, 2, 3) * 0.05f;
            if (Grain(x, y, 12) > 0.93f) g += 0.16f;  // stones in the mix
            const float patch = Noise(x, y, n, 3, 3, 5);
            g -= std::clamp((patch - 0.15f) * 3.0f, 0.0f, 1.0f) * 0.12f;  // repaired or oil-darkened
            g += Noise(x, y, n, 6, 2, 9) * 0.05f;
            f.at(x, y) = g;
        }
    std::uint32_t s = 77;
    for (int c = 0; c < 5; ++c) {
        float x = Random01(s) * float(n), y = Random01(s) * float(n), a = Random01(s) * 6.2832f;
        const int steps = 20 + int(Random01(s) * 40.0f);
        for (int i = 0; i < steps; ++i) {
            a += (Random01(s) - 0.5f) * 0.8f;
            x += std::cos(a);
            y += std::sin(a);
            f.at(int(x), int(y)) -= 0.22f;
        }
    }
    return f;
}

// Grass: clumps of lighter and darker growth, short blades leaning every way, bare specks.
Field Grass(int n) {
    Field f(n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            f.at(x, y) = Noise(x, y, n, 4, 3, 21) * 0.16f + Noise(x, y, n, 24, 2, 23) * 0.08f +
                         Grain(x, y, 24) * 0.05f;
    std::uint32_t s = 99;
    const int blades = n * n / 10;
    for (int b = 0; b < blades; ++b) {
        const float x0 = Random01(s) * float(n), y0 = Random01(s) * float(n), a = Random01(s) * 6.2832f;
        const float shade = Random01(s) < 0.5f ? -0.16f : 0.14f;
        const int len = 2 + int(Random01(s) * 4.0f);
        for (int i = 0; i < len; ++i)
            f.at(int(x0 + std::cos(a) * float(i)), int(y0 + std::sin(a) * float(i))) +=
                shade * (1.0f - 0.15f * float(i));
    }
    return f;
}

// Concrete: mottled slabs, a sawn seam every half tile, fine pores.
Field Concrete(int n) {
    Field f(n);
    const int slab = std::max(n / 2, 1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float g = Noise(x, y, n, 5, 4, 31) * 0.09f + Grain(x, y, 32) * 0.04f;
            if (Grain(x, y, 33) > 0.97f) g -= 0.12f;  // pores
            // Each slab a little lighter or darker than its neighbours.
            g += (float(Hash(std::uint32_t(x / slab) * 31U + std::uint32_t(y / slab) * 17U + 5U) % 100U) /
                      100.0f -
                  0.5f) *
                 0.08f;
            const int sx = x % slab, sy = y % slab;
            if (sx == 0 || sy == 0)
                g -= 0.35f;
            else if (sx == 1 || sy == 1)
                g -= 0.12f;
            f.at(x, y) = g;
        }
    return f;
}

// Building: plaster mottle over faint brick courses (a course every sixteenth of the tile, the joints
// offset by half a brick each row) and a horizontal band where storeys meet.
Field Building(int n) {
    Field f(n);
    const int course = std::max(n / 16, 2);
    const int brick = course * 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float g = Noise(x, y, n, 6, 4, 41) * 0.08f + Grain(x, y, 42) * 0.03f;
            const int row = y / course;
            const int bx = (x + (row % 2) * (brick / 2)) % brick;
            if (y % course == 0 || bx == 0) g -= 0.16f;
            g += (float(Hash(std::uint32_t(row) * 13U +
                             std::uint32_t((x + (row % 2) * (brick / 2)) / brick) * 7U) %
                        100U) /
                      100.0f -
                  0.5f) *
                 0.06f;
            if (y % (n / 2) < course / 2) g -= 0.06f;
            f.at(x, y) = g;
        }
    return f;
}

// 0.5 + value in bytes, with the mean at exactly 128 (a factor of one).
void Store(const Field& f, Image& img, int channel) {
    const std::size_t count = f.v.size();
    double sum = 0;
    for (float v : f.v) sum += v;
    const float mean = float(sum / double(count));
    std::vector<int> bytes(count);
    long long diff = 128LL * static_cast<long long>(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = std::clamp(int(std::lround((0.5f + f.v[i] - mean) * 255.0f)), 0, 255);
        diff -= bytes[i];
    }
    // Rounding and clamping move the mean a little: spread the difference over texels that can take it.
    for (int round = 0; round < 255 && diff != 0; ++round)
        for (std::size_t i = 0; i < count && diff != 0; ++i) {
            const int step = diff > 0 ? 1 : -1;
            if (bytes[i] + step < 0 || bytes[i] + step > 255) continue;
            bytes[i] += step;
            diff -= step;
        }
    for (std::size_t i = 0; i < count; ++i) img.rgba[i * 4 + std::size_t(channel)] = std::uint8_t(bytes[i]);
}

class DetailTextureCache : public EngineService {
  public:
    std::shared_ptr<Texture> texture;
};

std::shared_ptr<Texture> MakeDetailTexture() {
    auto t = Texture::Create(MakeDetailImage(), "surface detail");
    t->srgb = false;
    t->wrap = TextureWrap::Repeat;
    // One texel a pixel from the nearest level: on a software rasteriser (and a phone) a filtered
    // lookup costs several of them. Grain reads as grain either way, and the detail has faded where a
    // level's step could show.
    t->mipmaps = true;
    t->linearFilter = false;
    return t;
}

}  // namespace

Image MakeDetailImage(int sizePx) {
    // A power of two keeps the mipmaps exact averages down to one texel.
    int n = 16;
    while (n * 2 <= std::clamp(sizePx, 16, 1024)) n *= 2;
    Image img;
    img.width = img.height = n;
    img.rgba.assign(std::size_t(n) * n * 4, 128);
    Store(Asphalt(n), img, 0);
    Store(Grass(n), img, 1);
    Store(Concrete(n), img, 2);
    Store(Building(n), img, 3);
    return img;
}

std::shared_ptr<Texture> DetailTexture() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return MakeDetailTexture();
    auto& cache = engine->GetService<DetailTextureCache>();
    if (!cache.texture) cache.texture = MakeDetailTexture();
    return cache.texture;
}

void ApplyDetail(Material& m, DetailKind kind, float strength, float tileM, float fadeM) {
    if (kind == DetailKind::None) {
        m.SetTexture("_DetailTex", nullptr);
        m.SetFloat("_DetailStrength", 0.0f);
        return;
    }
    // One channel per kind, in the enum's order; Auto leaves them all zero.
    Color mask{0, 0, 0, 0};
    if (kind != DetailKind::Auto) mask[int(kind) - int(DetailKind::Asphalt)] = 1.0f;
    auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    m.SetTexture("_DetailTex", DetailTexture());
    m.SetColor("_DetailMask", mask);
    m.SetFloat("_DetailStrength", std::clamp(finiteOr(strength, 1.0f), 0.0f, 2.0f));
    m.SetFloat("_DetailScale", std::max(finiteOr(tileM, 4.0f), 0.05f));
    m.SetFloat("_DetailFade", std::max(finiteOr(fadeM, 80.0f), 1.0f));
}

}  // namespace tv::content
