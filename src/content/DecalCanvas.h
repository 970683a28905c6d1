#pragma once
// Drawing helpers shared by the decal generators: seeded hashes, noise and cells that wrap around the
// texture (so finishes tile), signed distances for crisp sticker shapes, and colour mixing. Internal to
// the content module.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace tv::content::decal {

inline constexpr float kPi = 3.14159265358979f;

inline std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
inline std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    return Hash(std::uint32_t(x) * 0x9e3779b1u ^ Hash(std::uint32_t(y) * 0x85ebca77u ^ seed));
}
inline float Hash01(int x, int y, std::uint32_t seed) {
    return float(Hash(x, y, seed) & 0xffffffu) / 16777216.0f;
}

inline int Wrap(int i, int period) {
    return ((i % period) + period) % period;
}

// Value noise on a lattice of `px` by `py` cells across the unit square, wrapping at its edges.
inline float PeriodicNoise(glm::vec2 uv, int px, int py, std::uint32_t seed) {
    float x = uv.x * float(px), y = uv.y * float(py);
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int dx, int dy) { return Hash01(Wrap(ix + dx, px), Wrap(iy + dy, py), seed); };
    float a = at(0, 0), b = at(1, 0), c = at(0, 1), d = at(1, 1);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

// Octaves of wrapping noise, 0..1; `stretch` widens cells along x (brush strokes, tiger stripes).
inline float PeriodicFbm(glm::vec2 uv, int cells, int octaves, std::uint32_t seed, int stretch = 1) {
    float sum = 0, amp = 0.5f, norm = 0;
    int cx = std::max(1, cells / stretch), cy = cells;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * PeriodicNoise(uv, cx, cy, seed + std::uint32_t(o) * 1013u);
        norm += amp;
        amp *= 0.5f;
        cx *= 2;
        cy *= 2;
    }
    return sum / norm;
}

// Wrapping cells of `n` by `n` jittered points: the nearest two distances (in cell units) and the
// nearest point's id.
struct Cell {
    float f1 = 1e9f;
    float f2 = 1e9f;
    std::uint32_t id = 0;
    glm::vec2 toCentre{0.0f};
};
inline Cell PeriodicCells(glm::vec2 uv, int n, std::uint32_t seed, float jitter = 0.9f) {
    glm::vec2 p = uv * float(n);
    int ix = int(std::floor(p.x)), iy = int(std::floor(p.y));
    Cell c;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int gx = ix + dx, gy = iy + dy;
            int wx = Wrap(gx, n), wy = Wrap(gy, n);
            glm::vec2 q(float(gx) + 0.5f + (Hash01(wx, wy, seed) - 0.5f) * jitter,
                        float(gy) + 0.5f + (Hash01(wx, wy, seed ^ 0x5bd1e995u) - 0.5f) * jitter);
            float d = glm::length(p - q);
            if (d < c.f1) {
                c.f2 = c.f1;
                c.f1 = d;
                c.id = Hash(wx, wy, seed ^ 0x27d4eb2fu);
                c.toCentre = q - p;
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    return c;
}

inline float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
inline Color Mix(Color a, Color b, float t) {
    return a + (b - a) * t;
}
inline Color Shade(Color c, float k) {
    return Color(glm::clamp(glm::vec3(c) * k, 0.0f, 1.0f), c.a);
}
// Hue 0..1 at full saturation, value v.
inline Color Hue(float h, float s = 1.0f, float v = 1.0f) {
    h = h - std::floor(h);
    glm::vec3 k =
        glm::clamp(glm::abs(glm::mod(h * 6.0f + glm::vec3(0, 4, 2), 6.0f) - 3.0f) - 1.0f, 0.0f, 1.0f);
    return Color(v * glm::mix(glm::vec3(1), k, s), 1);
}

// Signed distances (negative inside), in the units of p.
inline float SdCircle(glm::vec2 p, float r) {
    return glm::length(p) - r;
}
inline float SdBox(glm::vec2 p, glm::vec2 half) {
    glm::vec2 d = glm::abs(p) - half;
    return glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f);
}
inline float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
template <std::size_t N>
float SdPolygon(glm::vec2 p, const glm::vec2 (&v)[N]) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
inline float SdStar(glm::vec2 p, float r, int points, float inner) {
    float a = std::atan2(p.x, p.y);
    float seg = 2 * kPi / float(points);
    float ang = std::fmod(a + seg * 64.0f, seg) - seg * 0.5f;
    glm::vec2 q = glm::length(p) * glm::vec2(std::cos(ang), std::abs(std::sin(ang)));
    glm::vec2 tip(r, 0), valley(r * inner * std::cos(seg * 0.5f), r * inner * std::sin(seg * 0.5f));
    glm::vec2 e = valley - tip, w = q - tip;
    float h = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    float d = glm::length(w - e * h);
    return (e.x * w.y - e.y * w.x) > 0 ? -d : d;
}
inline glm::vec2 Rotate(glm::vec2 p, float rad) {
    float c = std::cos(rad), s = std::sin(rad);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// Antialiased coverage of a distance, `px` being one pixel in the same units.
inline float Cover(float d, float px) {
    return std::clamp(0.5f - d / px, 0.0f, 1.0f);
}

// Fills an image from a function of the pixel centre in 0..1 (y down). Big images are drawn in bands
// on several threads; `f` must only read shared state. Each pixel depends on its position alone, so
// the result is the same for any number of threads.
inline Image Paint(int size, const std::function<Color(glm::vec2)>& f) {
    Image img;
    img.width = img.height = size;
    img.rgba.resize(std::size_t(size) * size * 4);
    const float inv = 1.0f / float(size);
    auto rows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < size; ++x) {
                Color c = glm::clamp(f({(float(x) + 0.5f) * inv, (float(y) + 0.5f) * inv}), 0.0f, 1.0f);
                std::uint8_t* o = &img.rgba[(std::size_t(y) * size + x) * 4];
                // A NaN from a degenerate shape reads as 0 rather than an undefined byte.
                for (int k = 0; k < 4; ++k) o[k] = c[k] > 0.0f ? std::uint8_t(c[k] * 255.0f + 0.5f) : 0;
            }
    };
    const int workers = size >= 128 ? int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) : 1;
    std::vector<std::thread> threads;
    const int band = (size + workers - 1) / workers;
    for (int w = 1; w < workers; ++w) {
        int y0 = std::min(size, w * band), y1 = std::min(size, (w + 1) * band);
        try {
            threads.emplace_back(rows, y0, y1);
        } catch (const std::system_error&) {
            rows(y0, y1);  // no thread to spare: draw the band here
        }
    }
    rows(0, std::min(size, band));
    for (auto& t : threads) t.join();
    return img;
}

inline Color PaletteAt(const std::vector<Color>& colors, std::size_t i, Color fallback) {
    return colors.empty() ? fallback : colors[std::min(i, colors.size() - 1)];
}

}  // namespace tv::content::decal
