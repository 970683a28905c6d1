/*
 * Models buildings out of boxes and flat panes and appends them to the mesh builders of a
 * WorldSink. AddBuilding sets the building's placement on the builders, runs the routine for its
 * style and resets them, so the routines work in local space with the foot at height 0 and the
 * front towards -X. Sizes and lit windows vary by Hash01 of the building's seed and fixed indices,
 * not by a running generator. A sink whose glass and solid are the same builder gets the simpler
 * distant form of the windows.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "content/WorldPieces.h"
#include "content/WorldShapes.h"

namespace tv::content {
namespace {

using namespace world_shapes;

constexpr float kGroundFloorM = 4.2f;
constexpr float kFloorM = 3.2f;
constexpr glm::vec3 kUp{0, 1, 0};

// Capping at 1 lets factors above 1 brighten pale walls without leaving the colour range: 0.95 *
// 1.12 = 1.064 becomes 1. Alpha is kept.
Color Shade(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

// One wall of a building, seen from outside: its foot's centre, outward normal and width.
struct Face {
    glm::vec3 foot;
    glm::vec3 normal;
    float widthM;
    // For the front, (0, 1, 0) × (-1, 0, 0) gives (0, 0, 1), so positive distances along that wall
    // run towards +Z. The result has unit length because the normals are level.
    glm::vec3 right() const { return glm::cross(kUp, normal); }
};

// The four walls of a w × d footprint: 0 front (−X), 1 right (+Z), 2 back (+X), 3 left (−Z).
std::array<Face, 4> Faces(float w, float d) {
    // Front and back span the depth d, the two sides the width w.
    return {{{{-w * 0.5f, 0, 0}, {-1, 0, 0}, d},
             {{0, 0, d * 0.5f}, {0, 0, 1}, w},
             {{w * 0.5f, 0, 0}, {1, 0, 0}, d},
             {{0, 0, -d * 0.5f}, {0, 0, -1}, w}}};
}

// A flat pane a hair in front of a wall: centre (along the wall, height), size.
void Pane(MeshBuilder& b, const Face& f, float along, float y, glm::vec2 sizeM, float liftM = 0.04f) {
    // The lift keeps the pane from flickering against the wall in the same plane. Larger lifts lie
    // in front of smaller ones, which is how a door at 0.06 covers a window at 0.04.
    glm::vec3 r = f.right(), c = f.foot + r * along + kUp * y + f.normal * liftM;
    glm::vec3 hx = r * (sizeM.x * 0.5f), hy = kUp * (sizeM.y * 0.5f);
    b.AddFlatQuad(c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy);
}

struct WindowStyle {
    float spacingM = 3.0f;
    glm::vec2 sizeM{1.4f, 1.7f};
    float litChance = 0.25f;
};

// Windows of one floor along a wall, each lit or dark glass by the building's seed.
void WindowRow(WorldSink& s, const Face& f, float centreY, const WindowStyle& style, std::uint32_t seed,
               std::uint32_t row, float marginM = 1.4f) {
    // The margin is kept from the corner to the outermost window's centre. A 20 m wall with margin
    // 1.4 and spacing 3 gives floor(17.2 / 3) + 1 = 6 windows, the first at -7.5. On a wall
    // narrower than both margins floor yields -1 and so no window, where plain truncation would
    // still give one.
    int count = static_cast<int>(std::floor((f.widthM - 2.0f * marginM) / style.spacingM)) + 1;
    if (count < 1) return;
    float first = -(static_cast<float>(count - 1) * style.spacingM) * 0.5f;
    if (&s.glass == &s.solid) {
        // From afar a floor's windows read as one dark band: two triangles instead of two a window.
        s.solid.SetColor({0.2f, 0.26f, 0.34f, 1});
        // Reaches from the outer edge of the first window to that of the last: six windows 1.5 m
        // wide at spacing 3 make 16.5 m.
        const float span = static_cast<float>(count - 1) * style.spacingM + style.sizeM.x;
        Pane(s.solid, f, 0.0f, centreY, {span, style.sizeM.y});
        return;
    }
    for (int i = 0; i < count; ++i) {
        // One number decides both lit or dark and the shade, by stretching its part of the range
        // back to 0 to 1. At a chance of 0.25, h = 0.1 is lit with k = 0.4 and warm, h = 0.2 has k
        // = 0.8 and is cooler. The row number must differ between rows of a building, or their
        // patterns repeat.
        float h = Hash01(seed, row, static_cast<std::uint32_t>(i));
        float along = first + static_cast<float>(i) * style.spacingM;
        if (h < style.litChance) {
            // Warm, a few cooler: lamps differ from room to room.
            float k = h / std::max(style.litChance, 1e-3f);
            s.glow.SetColor(k < 0.75f ? Color{1.0f, 0.84f - 0.1f * k, 0.55f, 1}
                                      : Color{0.92f, 0.95f, 1.0f, 1});
            Pane(s.glow, f, along, centreY, style.sizeM);
        } else {
            // The lower bound on the divisor covers a litChance of 1, which leaves no dark part of
            // the range.
            float t = (h - style.litChance) / std::max(1.0f - style.litChance, 1e-3f);
            s.glass.SetColor({0.16f + 0.08f * t, 0.22f + 0.07f * t, 0.30f + 0.06f * t, 1});
            Pane(s.glass, f, along, centreY, style.sizeM);
        }
    }
}

// Outer faces are flush with w × d. The walls along X run the full width and the other two are
// shortened by two thicknesses, so the corners do not overlap.
void Parapet(MeshBuilder& b, float w, float d, float top, float heightM, float thickM) {
    b.AddBox({0, top + heightM * 0.5f, (d - thickM) * 0.5f}, {w, heightM, thickM});
    b.AddBox({0, top + heightM * 0.5f, -(d - thickM) * 0.5f}, {w, heightM, thickM});
    b.AddBox({(w - thickM) * 0.5f, top + heightM * 0.5f, 0}, {thickM, heightM, d - 2 * thickM});
    b.AddBox({-(w - thickM) * 0.5f, top + heightM * 0.5f, 0}, {thickM, heightM, d - 2 * thickM});
}

void Block(WorldSink& s, const PlacedBuilding& p, bool tower) {
    const float w = p.sizeM.x, h = p.sizeM.y, d = p.sizeM.z;
    const std::uint32_t seed = p.seed;
    MeshBuilder& b = s.solid;
    b.SetColor(p.wallColor);
    b.AddBox({0, h * 0.5f, 0}, {w, h, d});
    b.SetColor(Shade(p.wallColor, 0.55f));
    b.AddBox({0, 0.3f, 0}, {w + 0.3f, 0.6f, d + 0.3f});  // plinth
    b.SetColor(Shade(p.wallColor, 1.12f));
    b.AddBox({0, kGroundFloorM, 0}, {w + 0.25f, 0.35f, d + 0.25f});  // band over the shops
    if (tower) {
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                b.AddBox({sx * w * 0.5f, h * 0.5f, sz * d * 0.5f}, {0.7f, h, 0.7f});
    }
    // Roof: a parapet round a darker deck, plant boxes on top.
    b.SetColor(Shade(p.wallColor, 0.9f));
    Parapet(b, w + 0.2f, d + 0.2f, h, 0.8f, 0.35f);
    b.SetColor(p.roofColor);
    // The deck reaches 0.05 m under the parapet on each side, whose inner faces are w - 0.5 apart,
    // so no gap shows. Its top lies 0.06 m above the body's.
    b.AddBox({0, h + 0.03f, 0}, {w - 0.4f, 0.06f, d - 0.4f});
    b.SetColor({0.62f, 0.63f, 0.65f, 1});
    int units = 1 + static_cast<int>(Hash01(seed, 7) * 3.0f);
    for (int i = 0; i < units; ++i) {
        glm::vec3 size(1.5f + 2.0f * Hash01(seed, 8, i), 1.0f + Hash01(seed, 9, i),
                       1.5f + 2.0f * Hash01(seed, 10, i));
        // Keeps the box at least 0.75 m inside the wall line: with w = 20 and size.x = 2.5 the
        // centre stays within ±8 and the edge within 9.25.
        glm::vec3 at((Hash01(seed, 11, i) - 0.5f) * (w - size.x - 1.5f), h + size.y * 0.5f,
                     (Hash01(seed, 12, i) - 0.5f) * (d - size.z - 1.5f));
        b.AddBox(at, size);
    }
    // The parts stack from the roof: at h = 60 the top storey ends at 63.2, the mast at 69.2, and
    // the lamp, from 69.1 to 69.5, encloses the mast's tip.
    if (tower) {
        b.SetColor(Shade(p.wallColor, 0.8f));
        b.AddBox({0, h + 1.6f, 0}, {w * 0.55f, 3.2f, d * 0.55f});
        b.SetColor({0.75f, 0.75f, 0.78f, 1});
        b.AddBox({0, h + 3.2f + 3.0f, 0}, {0.2f, 6.0f, 0.2f});
        s.glow.SetColor({1.0f, 0.25f, 0.2f, 1});
        s.glow.AddBox({0, h + 3.2f + 6.1f, 0}, {0.4f, 0.4f, 0.4f});  // aircraft warning light
    }

    WindowStyle upper;
    upper.spacingM = tower ? 2.3f : 3.0f;
    upper.sizeM = tower ? glm::vec2(1.8f, 2.3f) : glm::vec2(1.5f, 1.8f);
    upper.litChance = tower ? 0.3f : 0.22f;
    WindowStyle shop{3.4f, {2.8f, 2.6f}, 0.55f};
    // The 0.6 m leaves room under the roof edge. For h = 20, 15.2 / 3.2 = 4.75 gives 4 floors,
    // centred at 6.2, 9.4, 12.6 and 15.8. Low buildings get none.
    const int floors = std::max(0, static_cast<int>((h - kGroundFloorM - 0.6f) / kFloorM));
    auto faces = Faces(w, d);
    for (std::uint32_t fi = 0; fi < 4; ++fi) {
        const Face& f = faces[fi];
        for (int fl = 0; fl < floors; ++fl) {
            float y = kGroundFloorM + 0.4f + kFloorM * (static_cast<float>(fl) + 0.5f);
            // Wall times 100 plus floor keeps the row numbers distinct below 100 floors; the shops
            // start at 9000 to stay clear of them.
            WindowRow(s, f, y, upper, seed, fi * 100 + static_cast<std::uint32_t>(fl));
        }
        if (fi == 0 || fi == 2) WindowRow(s, f, 2.0f, shop, seed, 9000 + fi, 2.0f);
    }
    // The entrance: a dark doorway in the middle of the front with a canopy.
    b.SetColor({0.12f, 0.12f, 0.14f, 1});
    // Lifted above the windows' 0.04, as an odd number of shop windows puts one right behind the
    // doorway.
    Pane(b, faces[0], 0.0f, 1.4f, {2.2f, 2.8f}, 0.06f);
    b.SetColor(Shade(p.wallColor, 0.6f));
    b.AddBox({-w * 0.5f - 0.8f, 3.1f, 0}, {1.6f, 0.15f, 3.2f});
}

void House(WorldSink& s, const PlacedBuilding& p) {
    const float w = p.sizeM.x, h = p.sizeM.y, d = p.sizeM.z;
    MeshBuilder& b = s.solid;
    b.SetColor(p.wallColor);
    b.AddBox({0, h * 0.5f, 0}, {w, h, d});
    b.SetColor(Shade(p.wallColor, 0.6f));
    b.AddBox({0, 0.25f, 0}, {w + 0.2f, 0.5f, d + 0.2f});
    b.SetColor(p.roofColor);
    AddGableRoof(b, h, w, d, 2.2f + 0.6f * Hash01(p.seed, 1), 0.45f);
    b.SetColor({0.55f, 0.36f, 0.30f, 1});
    // The chimney's place along the house varies by seed within ±0.3 of the depth, so ±3 m for a
    // 10 m house.
    b.AddBox({w * 0.22f, h + 2.0f, d * (Hash01(p.seed, 2) - 0.5f) * 0.6f}, {0.7f, 2.2f, 0.7f});  // chimney
    WindowStyle style{2.6f, {1.1f, 1.3f}, 0.2f};
    auto faces = Faces(w, d);
    for (std::uint32_t fi = 0; fi < 4; ++fi) {
        WindowRow(s, faces[fi], 1.6f, style, p.seed, fi * 10, 1.8f);
        // The upper row is measured down from the wall's top, so it follows the height. With panes
        // 1.3 m tall the two rows stay apart only when h exceeds 4.3.
        WindowRow(s, faces[fi], h - 1.4f, style, p.seed, fi * 10 + 1, 1.4f);
    }
    b.SetColor({0.42f, 0.27f, 0.18f, 1});
    Pane(b, faces[0], d * 0.25f, 1.05f, {1.1f, 2.1f}, 0.06f);  // front door
}

void Warehouse(WorldSink& s, const PlacedBuilding& p) {
    const float w = p.sizeM.x, h = p.sizeM.y, d = p.sizeM.z;
    MeshBuilder& b = s.solid;
    b.SetColor(p.wallColor);
    b.AddBox({0, h * 0.5f, 0}, {w, h, d});
    b.SetColor(Shade(p.wallColor, 0.75f));
    b.AddBox({0, 0.6f, 0}, {w + 0.1f, 1.2f, d + 0.1f});  // concrete skirt
    b.SetColor(p.roofColor);
    AddGableRoof(b, h, w, d, 1.4f, 0.3f);
    auto faces = Faces(w, d);
    // Roller doors on the front: stacked slats in two greys.
    int doors = d > 30.0f ? 3 : 2;
    for (int i = 0; i < doors; ++i) {
        // Spreads the doors evenly about the middle: three on a 36 m front stand at -12, 0 and 12,
        // two on a 24 m front at ±6.
        float along = (static_cast<float>(i) - (doors - 1) * 0.5f) * (d / static_cast<float>(doors));
        for (int slat = 0; slat < 6; ++slat) {
            b.SetColor(slat % 2 ? Color{0.70f, 0.71f, 0.72f, 1} : Color{0.60f, 0.61f, 0.63f, 1});
            // Six slats of 0.75 m starting at 0.4 end at 4.9, exactly where the lintel begins.
            Pane(b, faces[0], along, 0.4f + 0.75f * (static_cast<float>(slat) + 0.5f), {4.4f, 0.75f}, 0.05f);
        }
        b.SetColor({0.95f, 0.72f, 0.12f, 1});
        Pane(b, faces[0], along, 5.05f, {5.0f, 0.3f}, 0.07f);  // door lintel, safety yellow
    }
    WindowStyle high{4.0f, {2.2f, 0.9f}, 0.15f};
    // The front is left out, as the roller doors take it.
    for (std::uint32_t fi : {1u, 3u, 2u}) WindowRow(s, faces[fi], h - 1.5f, high, p.seed, fi, 2.5f);
}

}  // namespace

void AddBuilding(WorldSink& sink, const PlacedBuilding& building) {
    const glm::mat4 m = Placement(building.position, building.yawDeg);
    // A distant sink names one builder three times and gets the same matrix three times, so this
    // has to replace the transform, not multiply onto it.
    for (MeshBuilder* b : {&sink.solid, &sink.glass, &sink.glow}) b->SetTransform(m);
    switch (building.style) {
        case BuildingStyle::Office:
            Block(sink, building, false);
            break;
        case BuildingStyle::Tower:
            Block(sink, building, true);
            break;
        case BuildingStyle::House:
            House(sink, building);
            break;
        case BuildingStyle::Warehouse:
            Warehouse(sink, building);
            break;
    }
    // Later pieces go into the same builders; without the reset they would land in this building's
    // local space.
    for (MeshBuilder* b : {&sink.solid, &sink.glass, &sink.glow}) b->ResetTransform();
}

}  // namespace tv::content
