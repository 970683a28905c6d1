/*
 * Builds the landmarks' vertices and triangles from a few primitives: boxes, cut-off cones, flat
 * patches and single triangles. Box and Frustum set the builder's transform and colour on each
 * call; Patch sets only the colour and Triangle neither, so their callers must set the transform
 * beforehand. The Add functions append to a builder owned by the caller and leave its transform
 * reset, so that the next piece does not inherit their placement. The Build functions own a
 * builder and return its finished mesh. Flat layers lie a few millimetres or centimetres apart in
 * height, which keeps coplanar surfaces from flickering through each other.
 */
#include "content/LandmarkMeshes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/WorldShapes.h"

namespace tv::content {
namespace {

using world_shapes::Hash01;

// Both helpers multiply on the right, so each step happens in the space left by the one before.
// Turn(Move(place, p), a, axis) therefore turns a part about its own point p, not about the
// landmark's foot.
glm::mat4 Move(const glm::mat4& m, glm::vec3 by) {
    return glm::translate(m, by);
}
glm::mat4 Turn(const glm::mat4& m, float deg, glm::vec3 axis) {
    return glm::rotate(m, glm::radians(deg), axis);
}

// The centre and size are in the space of `place`. The transform stays set afterwards, so a piece
// made of boxes has to reset it once at its end.
void Box(MeshBuilder& b, const glm::mat4& place, Color c, glm::vec3 centre, glm::vec3 size) {
    b.SetTransform(place);
    b.SetColor(c);
    b.AddBox(centre, size);
}

// The side of a cone cut off round local y, from radius r0 at y0 to r1 at y1; a cap on top if asked.
void Frustum(MeshBuilder& b, const glm::mat4& place, Color c, float y0, float r0, float y1, float r1, int n,
             bool capTop = false) {
    // There is no cap at the bottom, so the lower end has to be hidden by another part, stand on
    // something or be meant to stay open.
    b.SetTransform(place);
    b.SetColor(c);
    // The normal tilts up by the change in radius per metre of height. With r0 = 2, r1 = 1 and a
    // height of 4, lean is 0.25; a side that widens upwards gets a negative lean. The floor of
    // 1e-3 prevents a division by zero when y0 equals y1.
    const float lean = (r0 - r1) / std::max(y1 - y0, 1e-3f);
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertexCount());
    // n + 1 columns are made for n sides: the last lies on the first but has u = 1 instead of 0,
    // so the texture coordinate does not run backwards across the seam.
    for (int i = 0; i <= n; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
        const glm::vec3 normal = glm::normalize(out + glm::vec3(0, lean, 0));
        const float u = static_cast<float>(i) / static_cast<float>(n);
        b.AddVertex(out * r0 + glm::vec3(0, y0, 0), normal, {u, 0});
        b.AddVertex(out * r1 + glm::vec3(0, y1, 0), normal, {u, 1});
    }
    // Vertices lie in pairs, bottom then top, so column i starts at first + 2i and the next column
    // two further on. The quad runs from the next bottom to this one and then up, which is
    // counter-clockwise seen from outside.
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a0 = first + static_cast<std::uint32_t>(2 * i), a1 = a0 + 2;
        b.AddQuad(a1, a0, a0 + 1, a1 + 1);
    }
    if (!capTop) return;
    // The cap needs its own rim vertices, because those of the side carry sideways normals and
    // would shade the flat top as if it were round.
    const std::uint32_t centre = b.AddVertex({0, y1, 0}, {0, 1, 0}, {0.5f, 0.5f});
    const std::uint32_t rim = static_cast<std::uint32_t>(b.vertexCount());
    for (int i = 0; i <= n; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        b.AddVertex({std::cos(a) * r1, y1, std::sin(a) * r1}, {0, 1, 0}, {0.5f, 0.5f});
    }
    for (int i = 0; i < n; ++i)
        b.AddTriangle(centre, rim + static_cast<std::uint32_t>(i + 1), rim + static_cast<std::uint32_t>(i));
}

// Counter-clockwise points give a normal towards the viewer. The points must not lie on one line,
// or the cross product is zero and cannot be normalised. C++ leaves open which AddVertex call runs
// first, but each index still lands in its own argument, so the winding holds.
void Triangle(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
    const glm::vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
    b.AddTriangle(b.AddVertex(p0, n, {0, 0}), b.AddVertex(p1, n, {1, 0}), b.AddVertex(p2, n, {0, 1}));
}

// A flat, upward quad over a rectangle in the builder's space, at height y.
void Patch(MeshBuilder& b, Color c, glm::vec2 lo, glm::vec2 hi, float y) {
    // The y of lo and hi is world or local z. Both components of lo must be no greater than those
    // of hi: swapping just one axis winds the quad to face down. Texture coordinates come from the
    // position, one unit per 8 m, so neighbouring patches line up.
    b.SetColor(c);
    const glm::vec3 up(0, 1, 0);
    const std::uint32_t a = b.AddVertex({lo.x, y, lo.y}, up, lo / 8.0f),
                        bb = b.AddVertex({lo.x, y, hi.y}, up, {lo.x / 8.0f, hi.y / 8.0f}),
                        cc = b.AddVertex({hi.x, y, hi.y}, up, hi / 8.0f),
                        d = b.AddVertex({hi.x, y, lo.y}, up, {hi.x / 8.0f, lo.y / 8.0f});
    b.AddQuad(a, bb, cc, d);
}

// Colours shared by several pieces; a piece's own paints stay local to its function. The alpha is
// 1 in all of them.
const Color kConcrete{0.55f, 0.54f, 0.52f, 1}, kDarkConcrete{0.42f, 0.42f, 0.41f, 1},
    kSafetyYellow{0.95f, 0.78f, 0.12f, 1}, kWhitePaint{0.93f, 0.93f, 0.9f, 1}, kRed{0.78f, 0.12f, 0.1f, 1},
    kAsphalt{0.2f, 0.2f, 0.22f, 1}, kSteel{0.55f, 0.57f, 0.6f, 1}, kDark{0.12f, 0.12f, 0.14f, 1};

}  // namespace

// Works in world coordinates, with the rectangle's y standing for z. The height must be above
// zero, since the ramp's length and normal are both derived from it. At 1.2 m the ramp reaches
// 10.8 m west of q.min.x, outside the rectangle itself.
void AddQuaySlab(MeshBuilder& b, const LandmarkRect& q, float h) {
    b.ResetTransform();
    const float ramp = h * 9.0f;  // about 6°, a car drives up without noticing
    // Top, the landward ramp, the sea wall and the two ends.
    Patch(b, kConcrete, q.min, q.max, h);
    b.SetColor(kConcrete);
    // The slope climbs along (ramp, h), so (-h, ramp) is at right angles to it and points up and
    // to the west. The foot lies 2 cm above zero to stay clear of ground at that height.
    const glm::vec3 rampNormal = glm::normalize(glm::vec3(-h, ramp, 0));
    const std::uint32_t r0 = b.AddVertex({q.min.x - ramp, 0.02f, q.min.y}, rampNormal, {0, 0}),
                        r1 = b.AddVertex({q.min.x - ramp, 0.02f, q.max.y}, rampNormal, {0, 1}),
                        r2 = b.AddVertex({q.min.x, h, q.max.y}, rampNormal, {1, 1}),
                        r3 = b.AddVertex({q.min.x, h, q.min.y}, rampNormal, {1, 0});
    b.AddQuad(r0, r1, r2, r3);
    b.SetColor(kDarkConcrete);
    // The wall goes on to 1.5 m below zero, so that no gap opens under the quay where the ground
    // falls away to the sea.
    b.AddFlatQuad({q.max.x, -1.5f, q.max.y}, {q.max.x, -1.5f, q.min.y}, {q.max.x, h, q.min.y},
                  {q.max.x, h, q.max.y});
    // The exact comparison of floats inside the loop is sound because z is a plain copy of one of
    // the two fields. Each end lists its points in the opposite direction, so that both face away
    // from the quay.
    for (float z : {q.min.y, q.max.y}) {
        const glm::vec3 foot{q.min.x - ramp, 0.0f, z}, inner{q.min.x, 0.0f, z}, outer{q.max.x, 0.0f, z},
            top0{q.min.x, h, z}, top1{q.max.x, h, z};
        // The end wall over the slab and the ramp's side (a triangle).
        if (z == q.max.y) {
            b.AddFlatQuad(inner, outer, top1, top0);
            Triangle(b, foot, inner, top0);
        } else {
            b.AddFlatQuad(outer, inner, top0, top1);
            Triangle(b, inner, foot, top0);
        }
    }
    b.ResetTransform();
}

void AddQuayEdge(MeshBuilder& b, const LandmarkRect& q, float h) {
    b.ResetTransform();
    // Joints between the slabs, so the apron does not read as one blank sheet.
    const Color joint{0.44f, 0.43f, 0.42f, 1};
    // These joints stop 2.4 m before the sea edge, just short of the yellow line, which starts at
    // 2.2 m.
    for (float z = q.min.y + 25.0f; z < q.max.y; z += 25.0f)
        Patch(b, joint, {q.min.x, z - 0.1f}, {q.max.x - 2.4f, z + 0.1f}, h + 0.005f);
    // Joints closer than 5 m to the sea edge are left out. A quay 50 m wide gets a single one at
    // 25 m, because 50 is not below 45.
    for (float x = q.min.x + 25.0f; x < q.max.x - 5.0f; x += 25.0f)
        Patch(b, joint, {x - 0.1f, q.min.y}, {x + 0.1f, q.max.y}, h + 0.005f);
    Patch(b, kSafetyYellow, {q.max.x - 2.2f, q.min.y}, {q.max.x - 1.8f, q.max.y}, h + 0.01f);
    b.SetColor(kDarkConcrete);
    b.AddBox({q.max.x - 0.35f, h + 0.06f, (q.min.y + q.max.y) * 0.5f}, {0.7f, 0.12f, q.max.y - q.min.y});
    b.ResetTransform();
}

// The post narrows up to 0.55 m and needs no cap, since the wider head starts at that height and
// closes the top with its own.
void AddBollard(MeshBuilder& b, const glm::mat4& place) {
    Frustum(b, place, kDark, 0.0f, 0.22f, 0.55f, 0.18f, 8, false);
    Frustum(b, place, kDark, 0.55f, 0.3f, 0.68f, 0.3f, 8, true);
    b.ResetTransform();
}

// Odd variants are blue and even ones orange. The legs reach top, 30 m with the present constants,
// and the parts above are placed relative to it, so a change of kCraneHeightM moves them along.
void AddCrane(MeshBuilder& b, const glm::mat4& place, int variant) {
    const Color paint = variant % 2 ? Color{0.16f, 0.36f, 0.66f, 1} : Color{0.88f, 0.4f, 0.1f, 1};
    const float hx = kCraneLegSpanXM * 0.5f, hz = kCraneLegSpanZM * 0.5f, top = kCraneHeightM - 4.0f;
    for (float x : {-hx, hx}) {
        for (float z : {-hz, hz}) Box(b, place, paint, {x, top * 0.5f, z}, {kCraneLegM, top, kCraneLegM});
        Box(b, place, kDark, {x, 0.5f, 0}, {1.6f, 1.0f, kCraneLegSpanZM + 2.0f});  // bogies on the rail
        Box(b, place, paint, {x, 9.0f, 0}, {0.6f, 0.6f, kCraneLegSpanZM});         // cross-brace
        Box(b, place, paint, {x, top - 1.0f, 0}, {1.2f, 1.6f, kCraneLegSpanZM + 1.2f});
    }
    for (float z : {-hz, hz}) Box(b, place, paint, {0, top - 0.8f, z}, {kCraneLegSpanXM + 1.2f, 1.6f, 1.2f});
    // The boom over the water and its back span, a machinery house, the A-frame and its stays.
    Box(b, place, paint, {-2.5f, top + 1.2f, 9.0f}, {1.4f, 2.0f, 50.0f});
    // Centred at z = 9 and 50 m long, the boom runs from -16 to 34, which is 28 m beyond the
    // seaward legs at z = 6.
    Box(b, place, paint, {2.5f, top + 1.2f, 9.0f}, {1.4f, 2.0f, 50.0f});
    Box(b, place, kWhitePaint, {0, top + 3.5f, -6.0f}, {7.0f, 3.0f, 8.0f});
    Box(b, place, paint, {0, top + 8.0f, 0}, {1.0f, 12.0f, 1.0f});
    // Each stay is a box placed by its midpoint, running from the A-frame's head at (top + 14, z =
    // 0) down to the boom at (top + 2, z). For z = 17 the length is hypot(17, 12), about 20.8 m,
    // and the turn about 35°. For z = -12 atan2 gives 135°, which makes the same box slope down to
    // the back.
    for (float z : {17.0f, -12.0f}) {
        const float len = std::hypot(z, 12.0f);
        const glm::mat4 stay =
            Turn(Move(place, {0, top + 8.0f, z * 0.5f}), glm::degrees(std::atan2(12.0f, z)), {1, 0, 0});
        Box(b, stay, kSteel, {0, 0, 0}, {0.25f, 0.25f, len});
    }
    // The trolley and the spreader hanging over the water.
    Box(b, place, kDark, {0, top, 22.0f}, {5.0f, 1.2f, 3.0f});
    Box(b, place, kSteel, {0, top - 8.0f, 22.0f}, {0.12f, 14.0f, 0.12f});
    Box(b, place, kSafetyYellow, {0, top - 15.5f, 22.0f}, {2.6f, 0.8f, 12.4f});
    b.ResetTransform();
}

// Each container counts with its gap, so a stack of 3 columns and 2 rows measures 7.77 by 25 m,
// half a gap of margin included on each side. The height is that of the full levels, even where a
// top container is left out.
glm::vec3 ContainerStackSizeM(const ContainerStack& s) {
    return {s.columns * (kContainerSizeM.x + kContainerGapM), s.levels * kContainerSizeM.y,
            s.rows * (kContainerSizeM.z + kContainerGapM * 2.0f)};
}

// Colours and missing tops are drawn from the cell, the level and the seed alone, with no running
// random state, so neither depends on the order of the loops.
void AddContainerStack(MeshBuilder& b, const glm::mat4& place, const ContainerStack& s, std::uint32_t seed) {
    static const Color kPaint[] = {
        {0.72f, 0.16f, 0.12f, 1}, {0.12f, 0.3f, 0.6f, 1},   {0.16f, 0.48f, 0.3f, 1}, {0.88f, 0.5f, 0.12f, 1},
        {0.55f, 0.56f, 0.58f, 1}, {0.86f, 0.86f, 0.82f, 1}, {0.1f, 0.48f, 0.52f, 1}, {0.55f, 0.36f, 0.2f, 1}};
    const glm::vec3 size = ContainerStackSizeM(s);
    const float dx = kContainerSizeM.x + kContainerGapM, dz = kContainerSizeM.z + kContainerGapM * 2.0f;
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            // The number is unique up to 16 columns. Beyond that, column 16 of one row shares its
            // number, and so its picks, with column 0 of the next.
            const std::uint32_t cell = static_cast<std::uint32_t>(r * 16 + c);
            // The top levels thin out, so the stacks' tops step.
            int levels = s.levels;
            // At most one level goes, and only from stacks of two or more, so no cell ends up
            // empty through this.
            if (levels > 1 && Hash01(cell, 7u, seed) < 0.3f) --levels;
            for (int l = 0; l < levels; ++l) {
                const glm::vec3 at{-size.x * 0.5f + dx * (static_cast<float>(c) + 0.5f),
                                   kContainerSizeM.y * (static_cast<float>(l) + 0.5f),
                                   -size.z * 0.5f + dz * (static_cast<float>(r) + 0.5f)};
                // Scaling by 8 turns the hash into an index into the eight paints; the remainder
                // keeps it in bounds even if the hash came out as exactly 1.
                const Color paint =
                    kPaint[static_cast<int>(Hash01(cell * 131u + static_cast<std::uint32_t>(l) * 17u,
                                                   seed * 7919u + 3u, 0x5bd1e995u) *
                                            8.0f) %
                           8];
                Box(b, place, paint, at, kContainerSizeM);
                // Darker door frames at both ends read as containers rather than boxes.
                const Color frame = glm::mix(paint, kDark, 0.45f);
                // The frames are 4 cm larger across than the container and stick out 1 cm past its
                // end, so their faces do not coincide with its paint. The 15 cm gap between
                // columns leaves room for them.
                for (float end : {-1.0f, 1.0f})
                    Box(b, place, frame, at + glm::vec3(0, 0, end * (kContainerSizeM.z * 0.5f - 0.1f)),
                        {kContainerSizeM.x + 0.04f, kContainerSizeM.y + 0.04f, 0.22f});
            }
        }
    }
    b.ResetTransform();
}

// All measures follow the given size. At 30 m wide the ridge rises 3.6 m above the walls, and the
// roof overhangs them by 0.4 m on each side.
void AddWarehouse(MeshBuilder& b, const glm::mat4& place, glm::vec3 s) {
    const Color wall{0.62f, 0.68f, 0.72f, 1}, roof{0.36f, 0.4f, 0.44f, 1}, door{0.3f, 0.33f, 0.36f, 1};
    Box(b, place, wall, {0, s.y * 0.5f, 0}, s);
    // A shallow gable along z.
    b.SetTransform(place);
    b.SetColor(roof);
    const float rise = s.x * 0.12f, hx = s.x * 0.5f + 0.4f, hz = s.z * 0.5f + 0.4f;
    const glm::vec3 ridge0{0, s.y + rise, -hz}, ridge1{0, s.y + rise, hz};
    b.AddFlatQuad({-hx, s.y, -hz}, {-hx, s.y, hz}, ridge1, ridge0);
    b.AddFlatQuad({hx, s.y, hz}, {hx, s.y, -hz}, ridge0, ridge1);
    b.SetColor(wall);
    // The gable ends are triangles passed as quads: the ridge point is given twice, so the second
    // half has no area.
    b.AddFlatQuad({-s.x * 0.5f, s.y, s.z * 0.5f}, {s.x * 0.5f, s.y, s.z * 0.5f}, {0, s.y + rise, s.z * 0.5f},
                  {0, s.y + rise, s.z * 0.5f});
    b.AddFlatQuad({s.x * 0.5f, s.y, -s.z * 0.5f}, {-s.x * 0.5f, s.y, -s.z * 0.5f},
                  {0, s.y + rise, -s.z * 0.5f}, {0, s.y + rise, -s.z * 0.5f});
    // Two roller doors on the front, a stripe under the eaves.
    const float doorW = std::min(10.0f, s.x * 0.3f), doorH = std::min(7.0f, s.y * 0.7f);
    for (float x : {-s.x * 0.22f, s.x * 0.22f})
        Box(b, place, door, {x, doorH * 0.5f, s.z * 0.5f + 0.05f}, {doorW, doorH, 0.1f});
    Box(b, place, {0.16f, 0.34f, 0.58f, 1}, {0, s.y - 0.8f, 0}, {s.x + 0.1f, 0.8f, s.z + 0.1f});
    b.ResetTransform();
}

// The two ends must differ, or the direction cannot be normalised; LandmarkPlacements::hasRunway
// tests just that.
void AddRunway(MeshBuilder& b, glm::vec2 from, glm::vec2 to, float w) {
    const glm::vec2 along = glm::normalize(to - from);
    const float length = glm::distance(from, to);
    const glm::vec2 mid = (from + to) * 0.5f;
    // Puts the origin at the runway's middle and turns local +z to point from `from` to `to`, so
    // all markings below are laid out straight. For a runway towards +x, atan2(1, 0) gives 90°,
    // and a turn of that much about y carries +z to +x.
    b.SetTransform(glm::rotate(glm::translate(glm::mat4(1.0f), {mid.x, 0, mid.y}),
                               std::atan2(along.x, along.y), glm::vec3(0, 1, 0)));
    const float hl = length * 0.5f, hw = w * 0.5f;
    // The asphalt reaches 3 m past the nominal size. Its height lies between that of AddPavedArea,
    // 0.02, and the paint, so where the two overlap the runway's surface is the upper one.
    Patch(b, kAsphalt, {-hw - 3.0f, -hl - 3.0f}, {hw + 3.0f, hl + 3.0f}, 0.025f);
    const float y = 0.035f;
    for (float x : {-hw + 1.0f, hw - 1.0f}) Patch(b, kWhitePaint, {x - 0.45f, -hl}, {x + 0.45f, hl}, y);
    // Centre-line dashes, stopping short of the threshold bars.
    for (float z = -hl + 70.0f; z + 30.0f < hl - 60.0f; z += 50.0f)
        Patch(b, kWhitePaint, {-0.45f, z}, {0.45f, z + 30.0f}, y);
    // Both ends share this code through the sign of `end`. At the -1 end the sign reverses which
    // distance is smaller, so min and max restore the order Patch needs to face up.
    for (float end : {-1.0f, 1.0f}) {
        const float z0 = end * (hl - 6.0f), z1 = end * (hl - 36.0f);
        for (int i = 0; i < 8; ++i) {
            // Eight bars on each side share the space between the centre and the edge line. At 45
            // m wide they are 2.19 m apart for a bar width of 1.8 m; below about 39 m the
            // neighbours start to merge.
            const float x = 3.0f + static_cast<float>(i) * (hw - 5.0f) / 8.0f;
            for (float side : {-1.0f, 1.0f})
                Patch(b, kWhitePaint, {side * x - 0.9f, std::min(z0, z1)},
                      {side * x + 0.9f, std::max(z0, z1)}, y);
        }
        // Aiming-point blocks.
        const float a0 = end * (hl - 300.0f), a1 = end * (hl - 345.0f);
        for (float side : {-1.0f, 1.0f})
            Patch(b, kWhitePaint, {side * 8.0f - 2.5f, std::min(a0, a1)},
                  {side * 8.0f + 2.5f, std::max(a0, a1)}, y);
    }
    b.ResetTransform();
}

void AddPavedArea(MeshBuilder& b, const LandmarkRect& a) {
    b.ResetTransform();
    Patch(b, {0.48f, 0.48f, 0.47f, 1}, a.min, a.max, 0.02f);
    // A yellow guide line along the long side's middle.
    const glm::vec2 c = (a.min + a.max) * 0.5f, e = a.max - a.min;
    // A square area gets its line along x. The line stops 2 m before the ends along x and 1 m
    // along z, so the longer side has to exceed 4 m or 2 m respectively.
    if (e.x >= e.y)
        Patch(b, kSafetyYellow, {a.min.x + 2.0f, c.y - 0.2f}, {a.max.x - 2.0f, c.y + 0.2f}, 0.03f);
    else
        Patch(b, kSafetyYellow, {c.x - 0.2f, a.min.y + 1.0f}, {c.x + 0.2f, a.max.y - 1.0f}, 0.03f);
}

// One outline across x serves both the shell and the gables: the shell stretches it along z, and
// each gable fills it.
void AddHangar(MeshBuilder& b, const glm::mat4& place) {
    const Color wall{0.72f, 0.73f, 0.7f, 1}, roof{0.44f, 0.5f, 0.46f, 1}, door{0.52f, 0.56f, 0.6f, 1};
    const glm::vec3 s = kHangarSizeM;
    const float hx = s.x * 0.5f, hz = s.z * 0.5f, eaves = 6.0f;
    // The arch's profile across x: the walls up to the eaves, then an arc to the top.
    std::vector<glm::vec2> arch{{-hx, 0.0f}};
    const int n = 10;
    // The angle falls from 180° to 0°, so the points run from left to right. With the present size
    // they go from (-20, 6) over (0, 14) to (20, 6), and the two floor points make 13 in all.
    for (int i = 0; i <= n; ++i) {
        const float a = glm::pi<float>() * (1.0f - static_cast<float>(i) / static_cast<float>(n));
        arch.push_back({std::cos(a) * hx, eaves + std::sin(a) * (s.y - eaves)});
    }
    arch.push_back({hx, 0.0f});
    b.SetTransform(place);
    for (std::size_t i = 0; i + 1 < arch.size(); ++i) {
        const glm::vec2 p = arch[i], q = arch[i + 1];
        // The first and last of the 12 strips are the upright walls, the ten between them the
        // roof.
        b.SetColor(i == 0 || i + 2 == arch.size() ? wall : roof);
        b.AddFlatQuad({p.x, p.y, -hz}, {p.x, p.y, hz}, {q.x, q.y, hz}, {q.x, q.y, -hz});
    }
    // Front and back gables as fans from the middle of the floor.
    for (float z : {hz, -hz}) {
        b.SetColor(wall);
        const glm::vec3 normal(0, 0, z > 0 ? 1.0f : -1.0f);
        const std::uint32_t centre = b.AddVertex({0, 0, z}, normal, {0.5f, 0});
        const std::uint32_t rim = static_cast<std::uint32_t>(b.vertexCount());
        for (glm::vec2 p : arch) b.AddVertex({p.x, p.y, z}, normal, {p.x / s.x + 0.5f, p.y / s.y});
        // A fan works because the middle of the floor sees the whole outline. The points run left
        // to right seen from the front, so the order is swapped there and kept at the back, making
        // both gables face outwards.
        for (std::uint32_t i = 0; i + 1 < arch.size(); ++i) {
            if (z > 0)
                b.AddTriangle(centre, rim + i + 1, rim + i);
            else
                b.AddTriangle(centre, rim + i, rim + i + 1);
        }
    }
    // Sliding doors across most of the front, with dark seams between the leaves.
    Box(b, place, door, {0, 5.5f, hz + 0.08f}, {s.x - 8.0f, 11.0f, 0.16f});
    // Five seams divide the 32 m of door into six leaves. They start just inside the door's
    // surface and stand out from it.
    for (int i = -2; i <= 2; ++i)
        Box(b, place, kDark, {static_cast<float>(i) * (s.x - 8.0f) / 6.0f, 5.5f, hz + 0.18f},
            {0.2f, 11.0f, 0.05f});
    Box(b, place, kSafetyYellow, {0, 11.3f, hz + 0.1f}, {s.x - 7.0f, 0.6f, 0.2f});
    b.ResetTransform();
}

void AddWindsock(MeshBuilder& b, const glm::mat4& place) {
    Frustum(b, place, kWhitePaint, 0.0f, 0.09f, 8.0f, 0.06f, 6, true);
    // Five bands, orange and white, narrowing and drooping a little downwind (+z).
    const glm::mat4 sock = Turn(Move(place, {0, 7.6f, 0.3f}), 8.0f, {1, 0, 0});
    // The second turn lays the frustum's y axis along the sock. Each band starts at the radius
    // where the last one ended, going from 0.45 to 0.2 m over 3.5 m, so there are no steps. The
    // bands are left uncapped, as a sock is open.
    for (int i = 0; i < 5; ++i) {
        const float z0 = static_cast<float>(i) * 0.7f, r0 = 0.45f - static_cast<float>(i) * 0.05f;
        const glm::mat4 band = Turn(Move(sock, {0, 0, z0}), 90.0f, {1, 0, 0});
        Frustum(b, band, i % 2 ? kWhitePaint : Color{0.95f, 0.42f, 0.08f, 1}, 0.0f, r0, 0.7f, r0 - 0.05f, 8);
    }
    b.ResetTransform();
}

// Any variant other than 0 gives the yellow livery. The origin is on the ground under the
// aircraft: the boxes of the main wheels and the tail wheel all reach down to y = 0.
std::shared_ptr<Mesh> BuildAircraft(int variant) {
    MeshBuilder b("aircraft");
    const Color body = variant ? Color{0.96f, 0.8f, 0.18f, 1} : Color{0.94f, 0.94f, 0.92f, 1};
    const Color trim = variant ? Color{0.14f, 0.26f, 0.62f, 1} : kRed;
    const glm::mat4 I(1.0f);
    // Fuselage along z, tapering to the tail; a nose cowling and a cabin glass band.
    const glm::mat4 alongZ = Turn(Move(I, {0, 1.6f, -3.8f}), 90.0f, {1, 0, 0});
    Frustum(b, alongZ, body, 0.0f, 0.25f, 5.0f, 0.75f, 10);
    Frustum(b, alongZ, body, 5.0f, 0.75f, 7.4f, 0.8f, 10);
    Frustum(b, alongZ, trim, 7.4f, 0.8f, 8.4f, 0.45f, 10, true);
    Box(b, I, kDark, {0, 2.2f, 2.0f}, {1.3f, 0.5f, 1.6f});
    Box(b, I, trim, {0, 1.5f, -0.5f}, {1.55f, 0.18f, 6.0f});
    // High wing on struts, tailplane and fin, propeller, fixed gear.
    Box(b, I, body, {0, 2.55f, 1.6f}, {11.0f, 0.16f, 1.6f});
    // The tips are slightly larger than the wing in each direction, so their colour covers it
    // without sharing a surface.
    Box(b, I, trim, {-5.3f, 2.56f, 1.6f}, {0.5f, 0.17f, 1.62f});
    Box(b, I, trim, {5.3f, 2.56f, 1.6f}, {0.5f, 0.17f, 1.62f});
    for (float x : {-1.8f, 1.8f}) {
        const glm::mat4 strut = Turn(Move(I, {x, 1.9f, 1.4f}), x > 0 ? 50.0f : -50.0f, {0, 0, 1});
        Box(b, strut, kSteel, {0, 0, 0}, {0.08f, 1.6f, 0.12f});
    }
    Box(b, I, body, {0, 1.65f, -3.4f}, {3.6f, 0.1f, 1.0f});
    Box(b, I, trim, {0, 2.3f, -3.5f}, {0.1f, 1.4f, 1.1f});
    Box(b, I, kDark, {0, 1.6f, 4.68f}, {2.0f, 0.18f, 0.06f});
    for (float x : {-1.1f, 1.1f}) {
        Box(b, I, kSteel, {x, 0.6f, 1.0f}, {0.08f, 1.0f, 0.08f});
        Box(b, I, kDark, {x, 0.3f, 1.0f}, {0.2f, 0.6f, 0.6f});
    }
    Box(b, I, kDark, {0, 0.25f, -3.4f}, {0.15f, 0.5f, 0.4f});
    return b.Build();
}

// The lamp height sets everything above the tower, while the gallery sits 3.5 m below it. It must
// be more than 3.5 m, because the taper divides by the gallery's height.
void AddLighthouse(MeshBuilder& b, const glm::mat4& place, float lamp) {
    const float gallery = lamp - 3.5f;
    // Bands of white and red from the base to the gallery.
    const float bands[] = {0.0f, gallery * 0.3f, gallery * 0.45f, gallery * 0.7f, gallery * 0.85f, gallery};
    // One straight taper for the whole tower, from the base radius to 2.6 m. Sampling it at both
    // edges of a band makes neighbouring bands meet at the same radius.
    auto radius = [&](float y) { return glm::mix(kLighthouseBaseRadiusM, 2.6f, y / gallery); };
    for (int i = 0; i + 1 < 6; ++i)
        Frustum(b, place, i % 2 ? kRed : kWhitePaint, bands[i], radius(bands[i]), bands[i + 1],
                radius(bands[i + 1]), 16);
    // Gallery floor and rail, the lamp room's frame and the red cap above the glass.
    Frustum(b, place, kDark, gallery, 3.6f, gallery + 0.4f, 3.6f, 16, true);
    Frustum(b, place, kDark, gallery + 1.1f, 3.5f, gallery + 1.2f, 3.5f, 16);
    for (int i = 0; i < 12; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 12.0f;
        Box(b, place, kDark, {std::cos(a) * 3.5f, gallery + 0.8f, std::sin(a) * 3.5f}, {0.08f, 0.8f, 0.08f});
    }
    Frustum(b, place, kDark, gallery + 0.4f, 2.0f, gallery + 1.0f, 2.0f, 12);
    // The upper frame begins at lamp + 1.5, the height at which the glass of BuildLighthouseLamp
    // ends when that mesh is placed at the lamp.
    Frustum(b, place, kDark, lamp + 1.5f, 2.1f, lamp + 1.8f, 2.1f, 12);
    Frustum(b, place, kRed, lamp + 1.8f, 2.1f, lamp + 3.2f, 0.5f, 12);
    Frustum(b, place, kDark, lamp + 3.2f, 0.15f, lamp + 4.4f, 0.05f, 6, true);
    // The keeper's house at the foot.
    Box(b, place, kWhitePaint, {0, 1.8f, -8.5f}, {7.0f, 3.6f, 6.0f});
    Box(b, place, kRed, {0, 3.8f, -8.5f}, {7.6f, 0.5f, 6.6f});
    b.ResetTransform();
}

std::shared_ptr<Mesh> BuildLighthouseLamp() {
    MeshBuilder b("lighthouseLamp");
    Frustum(b, glm::mat4(1.0f), {1.0f, 0.93f, 0.7f, 1}, -2.4f, 1.95f, 1.5f, 1.95f, 12, true);
    return b.Build();
}

std::shared_ptr<Mesh> BuildLighthouseBeam(float lengthM) {
    MeshBuilder b("lighthouseBeam");
    const int n = 12;
    // The fade is in the alpha, which the additive blend weighs the colour by: fog tints the colour, so a
    // black end would still glow fog-white from afar.
    const Color bright{1.0f, 0.93f, 0.72f, 0.3f}, none{1.0f, 0.93f, 0.72f, 0.0f};
    // Each cone widens from 0.8 m near the lamp to 11 m at the far end, where its axis has sunk by
    // 2 m, so the beam dips towards the ground. Colours are given per vertex, because the fade
    // needs a different alpha at either end.
    for (float dir : {1.0f, -1.0f}) {
        const std::uint32_t first = static_cast<std::uint32_t>(b.vertexCount());
        for (int i = 0; i <= n; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
            const glm::vec3 ring(std::cos(a), std::sin(a), 0.0f);
            b.AddVertex(ring * 0.8f + glm::vec3(0, 0, dir * 1.5f), ring, {0, 0}, bright);
            b.AddVertex(ring * 11.0f + glm::vec3(0, -2.0f, dir * lengthM), ring, {1, 0}, none);
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t a0 = first + static_cast<std::uint32_t>(2 * i), a1 = a0 + 2;
            b.AddQuad(a0, a1, a1 + 1, a0 + 1);
        }
    }
    return b.Build();
}

void AddTurbineTower(MeshBuilder& b, const glm::mat4& place, float hub) {
    const Color white{0.9f, 0.91f, 0.9f, 1};
    // The foundation reaches 2 m below the foot, so that sloping ground does not show a gap
    // beneath it.
    Frustum(b, place, kDarkConcrete, -2.0f, kTurbineBaseRadiusM + 1.6f, 0.6f, kTurbineBaseRadiusM + 1.4f, 12,
            true);
    // The tower ends 1.2 m under the hub, which is 0.1 m inside the nacelle's box and hides its
    // open top.
    Frustum(b, place, white, 0.6f, kTurbineBaseRadiusM, hub - 1.2f, 1.1f, 12);
    Box(b, place, white, {0, hub, 0.6f}, {2.6f, 2.6f, 7.5f});
    // The spinner shares the rotor's centre, kTurbineHubForwardM. Its back lies 0.5 m behind that
    // point, within the nacelle, which ends at z = 4.35.
    const glm::mat4 spinner = Turn(Move(place, {0, hub, kTurbineHubForwardM}), 90.0f, {1, 0, 0});
    Frustum(b, spinner, white, -0.5f, 1.1f, 1.1f, 0.2f, 10, true);
    b.ResetTransform();
}

std::shared_ptr<Mesh> BuildTurbineRotor() {
    MeshBuilder b("turbineRotor");
    const Color white{0.92f, 0.93f, 0.92f, 1};
    for (int i = 0; i < 3; ++i) {
        const glm::mat4 blade = Turn(glm::mat4(1.0f), 120.0f * static_cast<float>(i), {0, 0, 1});
        // Wide near the hub, thin at the tip; a red tip for aircraft.
        b.SetTransform(blade);
        b.SetColor(white);
        // The blade starts 1.2 m out, clear of the spinner's 1.1 m. Its sections join at 9.2 m and
        // end at 20.4 m by fixed numbers, whereas the red tip follows kTurbineRotorRadiusM; a new
        // radius needs both adjusted.
        b.AddBox({0, 1.2f + 4.0f, 0}, {1.5f, 8.0f, 0.35f});
        b.AddBox({0.1f, 9.2f + 5.6f, 0}, {1.0f, 11.2f, 0.25f});
        b.SetColor(kRed);
        b.AddBox({0.15f, kTurbineRotorRadiusM - 0.75f, 0}, {0.7f, 1.5f, 0.22f});
    }
    b.ResetTransform();
    return b.Build();
}

std::shared_ptr<Mesh> BuildZeppelin() {
    MeshBuilder b("zeppelin");
    const Color silver{0.78f, 0.8f, 0.83f, 1}, band{0.6f, 0.62f, 0.66f, 1};
    const glm::mat4 alongZ = Turn(glm::mat4(1.0f), 90.0f, {1, 0, 0});  // local y to world z
    const float length = 64.0f, radius = 9.0f;
    const int stations = 14;
    // The envelope is a chain of frustums: each starts from the radius and position where the last
    // one ended, beginning as a point at the tail.
    float y0 = -length * 0.5f, r0 = 0.0f;
    for (int i = 1; i <= stations; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stations);
        const float y1 = -length * 0.5f + length * t;
        // Fuller towards the nose (+z), slimmer tail.
        const float shape = std::sqrt(std::max(0.0f, 1.0f - std::pow(2.0f * t - 1.0f, 2.0f)));
        const float r1 = radius * shape * (0.85f + 0.15f * t);
        // Sections 4, 8 and 12 are the darker bands.
        Frustum(b, alongZ, i % 4 == 0 ? band : silver, y0, r0, y1, std::max(r1, 0.01f), 16);
        y0 = y1;
        r0 = r1;
    }
    const glm::mat4 I(1.0f);
    Box(b, I, {0.3f, 0.3f, 0.34f, 1}, {0, -radius - 1.0f, 6.0f}, {3.0f, 2.4f, 11.0f});
    Box(b, I, kDark, {0, -radius - 0.9f, 6.0f}, {3.05f, 0.7f, 9.0f});
    // Turning about the long axis places the fins a quarter turn apart, the upper and lower ones
    // red and the side ones silver. Their roots start 4.65 m from the axis, inside the envelope at
    // the fin's middle, where its radius is about 5 m.
    for (int i = 0; i < 4; ++i) {
        const glm::mat4 fin = Turn(I, 90.0f * static_cast<float>(i), {0, 0, 1});
        Box(b, fin, i % 2 ? silver : kRed, {0, radius * 0.55f + 2.2f, -length * 0.38f}, {0.3f, 5.0f, 9.0f});
    }
    return b.Build();
}

}  // namespace tv::content
