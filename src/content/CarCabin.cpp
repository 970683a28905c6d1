// The cabin: a loft over four stations (rear window base, roof rear, roof front, windscreen base). Its
// panels are cut into window cells, which go to the glass mesh, and frame cells (pillars, roof), which
// are painted outside and trimmed inside so the cabin reads as closed from any side.
#include <algorithm>
#include <cmath>

#include "content/CarParts.h"

namespace tv::content {
namespace {

using Polyline = std::vector<glm::vec3>;

struct Window {
    float s0, s1, t0, t1;
};

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Arc-length parameters of a polyline's points, 0..1.
std::vector<float> Params(const Polyline& a, const Polyline& b) {
    std::vector<float> u(a.size(), 0.0f);
    for (std::size_t i = 1; i < a.size(); ++i)
        u[i] = u[i - 1] + 0.5f * (glm::length(a[i] - a[i - 1]) + glm::length(b[i] - b[i - 1]));
    float total = std::max(u.back(), 1e-6f);
    for (auto& v : u) v /= total;
    return u;
}

glm::vec3 At(const Polyline& p, const std::vector<float>& u, float s) {
    for (std::size_t i = 1; i < p.size(); ++i) {
        if (s <= u[i] || i + 1 == p.size()) {
            float t = (s - u[i - 1]) / std::max(1e-6f, u[i] - u[i - 1]);
            return glm::mix(p[i - 1], p[i], std::clamp(t, 0.0f, 1.0f));
        }
    }
    return p.back();
}

struct CabinBuilders {
    SurfaceBuilder& body;
    SurfaceBuilder& glass;
    glm::vec3 inside;
};

// The glass sits this far behind its frame; the reveal between them is the black seal.
constexpr float kGlassInset = 0.012f;
const Color kSeal{0.035f, 0.035f, 0.04f, 1};

glm::vec3 Inset(glm::vec3 p, glm::vec3 inside) {
    return p + glm::normalize(inside - p) * kGlassInset;
}

// The surface between polylines a (t = 0) and b (t = 1), cut into window and frame cells.
void Panel(CabinBuilders& out, const Polyline& a, const Polyline& b, const std::vector<Window>& windows,
           std::vector<float> sParams = {}) {
    std::vector<float> u = sParams.empty() ? Params(a, b) : sParams;
    std::vector<float> ss = u, ts = {0.0f, 1.0f};
    for (const auto& w : windows) {
        ss.insert(ss.end(), {w.s0, w.s1});
        ts.insert(ts.end(), {w.t0, w.t1});
    }
    auto tidy = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end(), [](float x, float y) { return std::abs(x - y) < 1e-4f; }),
                v.end());
    };
    tidy(ss);
    tidy(ts);
    auto point = [&](float s, float t) { return glm::mix(At(a, u, s), At(b, u, s), t); };
    auto glassAt = [&](std::size_t i, std::size_t j) {
        if (i + 1 >= ss.size() || j + 1 >= ts.size()) return false;
        float sm = (ss[i] + ss[i + 1]) * 0.5f, tm = (ts[j] + ts[j + 1]) * 0.5f;
        return std::any_of(windows.begin(), windows.end(),
                           [&](const Window& w) { return sm > w.s0 && sm < w.s1 && tm > w.t0 && tm < w.t1; });
    };
    for (std::size_t i = 0; i + 1 < ss.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ts.size(); ++j) {
            glm::vec3 p00 = point(ss[i], ts[j]), p10 = point(ss[i + 1], ts[j]);
            glm::vec3 p11 = point(ss[i + 1], ts[j + 1]), p01 = point(ss[i], ts[j + 1]);
            if (glassAt(i, j)) {
                const glm::vec3 q00 = Inset(p00, out.inside), q10 = Inset(p10, out.inside);
                const glm::vec3 q11 = Inset(p11, out.inside), q01 = Inset(p01, out.inside);
                out.glass.QuadAway(q00, q10, q11, q01, out.inside);
                // Seals on the edges the window shares with its frame, facing into the opening.
                const glm::vec3 centre = (p00 + p10 + p11 + p01) * 0.25f;
                auto seal = [&](glm::vec3 a, glm::vec3 b, glm::vec3 qa, glm::vec3 qb) {
                    out.body.QuadAway(a, b, qb, qa, (a + b) - centre);
                };
                out.body.SetSubmesh(kTrimSlot);
                out.body.SetColor(kSeal);
                if (j == 0 || !glassAt(i, j - 1)) seal(p00, p10, q00, q10);
                if (!glassAt(i, j + 1)) seal(p01, p11, q01, q11);
                if (i == 0 || !glassAt(i - 1, j)) seal(p00, p01, q00, q01);
                if (!glassAt(i + 1, j)) seal(p10, p11, q10, q11);
                out.body.SetColor({1, 1, 1, 1});
                continue;
            }
            out.body.SetSubmesh(kPaintSlot);
            out.body.QuadAway(p00, p10, p11, p01, out.inside);
            // The same cell seen from inside: headliner and pillar trim.
            glm::vec3 far = (p00 + p10 + p11 + p01) * 0.25f * 2.0f - out.inside;
            out.body.SetSubmesh(kTrimSlot);
            out.body.QuadAway(p00, p10, p11, p01, far);
        }
    }
}

}  // namespace

void BuildCabin(const CarShape& s, SurfaceBuilder& body, SurfaceBuilder& glass) {
    const float wb = s.beltHalfWidth, wr = s.roofHalfWidth;
    // The roof's edges are rounded (a quarter circle in three steps) and its middle crowned; a section
    // at height share h (0 at the belt, 1 at the roof) blends the belt line into that outline.
    const float rr = std::min({0.09f, (s.roofY - s.beltY) * 0.18f, wr * 0.25f});
    const float crown = 0.025f;
    std::vector<glm::vec2> roof = {{wr, s.roofY - rr}};
    for (float a : {0.5235988f, 1.0471976f})
        roof.push_back({wr - rr + rr * std::cos(a), s.roofY - rr + rr * std::sin(a)});
    roof.push_back({wr - rr, s.roofY});
    roof.push_back({(wr - rr) * 0.5f, s.roofY + crown * 0.75f});
    roof.push_back({0, s.roofY + crown});
    auto top = [&](float z, float h) {
        Polyline right;
        for (auto p : roof) right.push_back({Lerp(p.x * wb / wr, p.x, h), Lerp(s.TopAt(z), p.y, h), z});
        // Left side, over the crown, to the right side.
        Polyline full;
        for (std::size_t i = 0; i < right.size(); ++i) full.push_back({-right[i].x, right[i].y, z});
        for (std::size_t i = right.size() - 1; i-- > 0;) full.push_back(right[i]);
        return full;
    };
    Polyline ringA = top(s.zA, 0), ringB = top(s.zB, 1), ringC = top(s.zC, 1), ringD = top(s.zD, 0);

    CabinBuilders out{body, glass, {0, (s.beltY + s.roofY) * 0.5f, (s.zA + s.zD) * 0.5f}};
    body.SetSmooth(true);
    glass.SetSmooth(true);
    Panel(out, ringA, ringB, {{0.07f, 0.93f, 0.05f, 0.93f}});  // windscreen
    Panel(out, ringB, ringC, {});                              // roof
    Panel(out, ringC, ringD, {{0.09f, 0.91f, 0.08f, 0.92f}});  // rear window

    // Sides: from the belt line up to the roof's edge, rear to front.
    const std::vector<float> zs = {s.zD, s.zC, s.zB, s.zA};
    const std::vector<float> hs = {0, 1, 1, 0};
    auto sOf = [&](float z) { return (z - s.zD) / (s.zA - s.zD); };
    std::vector<float> u;
    for (float z : zs) u.push_back(sOf(z));
    std::vector<Window> windows;
    const float t0 = 0.07f, t1 = 0.9f;
    const float rearStart =
        sOf(Lerp(s.zD, s.zC, s.style == BodyStyle::Pickup || s.style == BodyStyle::Offroad ? 0.2f : 0.5f));
    if (s.fourDoors) {
        float pillar = sOf(Lerp(s.zC, s.zB, 0.42f));
        float half = 0.045f / (s.zA - s.zD);
        windows = {{rearStart, pillar - half, t0, t1}, {pillar + half, 1.0f, t0, t1}};
    } else {
        windows = {{rearStart, 1.0f, t0, t1}};
    }
    for (float side : {-1.0f, 1.0f}) {
        Polyline belt, roof;
        for (std::size_t i = 0; i < zs.size(); ++i) {
            Polyline r = top(zs[i], hs[i]);
            glm::vec3 sh = side > 0 ? r.back() : r.front();
            belt.push_back({side * wb, s.TopAt(zs[i]), zs[i]});
            roof.push_back(sh);
        }
        Panel(out, belt, roof, windows, u);
    }
}

}  // namespace tv::content
