/*
 * Decides where buildings, lamps, barriers, cones, signs, rocks and trees stand, and returns them
 * as plain lists without building geometry. One planner runs its steps in a fixed order over a
 * shared record of occupied circles, so what is placed early has first claim on the ground and
 * later steps fit in around it. Candidates are mostly tested against the map's edge, the layout's
 * keep-out distance and the occupied circles, and dropped if they fail. All random choices come
 * from a single seeded stream, so adding, removing or reordering a draw changes everything planned
 * after it.
 */
#include "content/WorldPlan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <unordered_map>

#include "platform/engine/Random.h"

namespace tv::content {
namespace {

// Circles already taken on the ground, hashed into square cells so a check looks at a few of them.
class Occupancy {
  public:
    // Circles of up to kMaxRadius are filed only under the cell of their centre, so the search box
    // is widened by that radius to find ones that reach in from neighbouring cells. In a stored
    // vec3, x and y are the ground position and z is the radius. Circles that just touch count as
    // free.
    bool Free(glm::vec2 p, float r) const {
        const int x0 = Cell(p.x - r - kMaxRadius), x1 = Cell(p.x + r + kMaxRadius);
        const int z0 = Cell(p.y - r - kMaxRadius), z1 = Cell(p.y + r + kMaxRadius);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                auto it = cells_.find(Key(x, z));
                if (it == cells_.end()) continue;
                for (const glm::vec3& c : it->second) {
                    if (glm::distance(glm::vec2(c.x, c.y), p) < c.z + r) return false;
                }
            }
        }
        return true;
    }
    // Radii above kMaxRadius are stored in every cell they cover, so lookups stay local.
    void Take(glm::vec2 p, float r) {
        // A lookup already reaches 8 m past its own circle, so only the excess has to be spread:
        // radius 20 is filed in the cells within 12 m of its centre on each axis. Such a circle
        // may be tested more than once in a lookup, which does not change the answer. Nothing here
        // checks for overlap, so callers may record circles that cross.
        const float reach = std::max(r - kMaxRadius, 0.0f);
        for (int z = Cell(p.y - reach); z <= Cell(p.y + reach); ++z)
            for (int x = Cell(p.x - reach); x <= Cell(p.x + reach); ++x) cells_[Key(x, z)].push_back({p, r});
    }

  private:
    static constexpr float kCellM = 16.0f;
    static constexpr float kMaxRadius = 8.0f;
    // Floor rather than truncation, so that -1 and 1 fall into different cells instead of sharing
    // a double-width cell 0.
    static int Cell(float v) { return static_cast<int>(std::floor(v / kCellM)); }
    static long long Key(int x, int z) {
        // x fills the upper 32 bits and z the lower ones. The unsigned cast keeps a negative z
        // from spreading its sign over x's half.
        return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z);
    }
    std::unordered_map<long long, std::vector<glm::vec3>> cells_;
};

constexpr std::array<Color, 6> kOfficeWalls{{{0.82f, 0.80f, 0.74f, 1},
                                             {0.66f, 0.70f, 0.76f, 1},
                                             {0.78f, 0.60f, 0.48f, 1},
                                             {0.60f, 0.67f, 0.62f, 1},
                                             {0.88f, 0.86f, 0.82f, 1},
                                             {0.52f, 0.56f, 0.63f, 1}}};
constexpr std::array<Color, 5> kHouseWalls{{{0.94f, 0.87f, 0.70f, 1},
                                            {0.78f, 0.87f, 0.92f, 1},
                                            {0.93f, 0.77f, 0.70f, 1},
                                            {0.84f, 0.90f, 0.76f, 1},
                                            {0.95f, 0.95f, 0.92f, 1}}};
constexpr std::array<Color, 3> kHouseRoofs{
    {{0.62f, 0.26f, 0.20f, 1}, {0.30f, 0.32f, 0.36f, 1}, {0.46f, 0.31f, 0.22f, 1}}};
constexpr std::array<Color, 3> kWarehouseWalls{
    {{0.64f, 0.68f, 0.72f, 1}, {0.72f, 0.64f, 0.52f, 1}, {0.52f, 0.60f, 0.66f, 1}}};

template <std::size_t N>
Color Pick(Random& rng, const std::array<Color, N>& palette) {
    // The result is used directly as an index, so this relies on the integer Range leaving out its
    // upper bound.
    return palette[static_cast<std::size_t>(rng.Range(0, static_cast<int>(N)))];
}

constexpr float kStreetLampOutM = 1.8f;  // beyond the road's edge, on the pavement

// Holds the state of one planning run. The layout is kept by reference and must outlive the
// planner.
class Planner {
  public:
    Planner(const WorldLayout& layout, std::uint32_t seed) : layout_(layout), rng_(seed) {}

    WorldDressing Run() {
        // The order sets priority: buildings come first, as they need the most room, and trees
        // last, filling what is left. The drift pads also come before the ramps because both add
        // to one capped list of cones.
        PlanTown();
        PlanTownBlocks();
        PlanWarehouses();
        PlanLamps();
        PlanStreetLamps();
        PlanDriftPads();
        PlanRampSigns();
        PlanLoopSigns();
        PlanRocks();
        PlanTrees();
        // The result is moved out, so a planner can run only once.
        return std::move(out_);
    }

  private:
    const DressingZones& zones() const { return layout_.dressing; }

    // The margin applies to the keep-out distance alone; against other pieces the bare circles
    // decide. The edge test is made on each axis, as the map is square, and includes the radius so
    // that no part of the circle crosses the line.
    bool Clear(glm::vec2 p, float r, float margin) const {
        const float inner = layout_.runOffLineM() - 1.0f;  // the gravel bed stays clear
        if (std::abs(p.x) + r > inner || std::abs(p.y) + r > inner) return false;
        return taken_.Free(p, r) && KeepOutDistance(layout_, p) >= r + margin;
    }

    // The seed is drawn only for a building that is accepted, so a refused one leaves the stream
    // where it was after its own dimensions were drawn. Rotation does not matter to the test,
    // since the circle covers the footprint at any yaw.
    bool TryBuilding(PlacedBuilding b, float margin = 2.0f) {
        glm::vec2 p(b.position.x, b.position.z);
        float r = FootprintRadiusM(b);
        if (!Clear(p, r, margin)) return false;
        taken_.Take(p, r);
        b.seed = rng_.NextU32();
        out_.buildings.push_back(b);
        return true;
    }

    // A row of buildings along the straight, fronts on a line at frontX, walking along z.
    template <class MakeFn>
    void Row(float side, float frontX, float zFrom, float zTo, MakeFn make) {
        float z = zFrom;
        while (z < zTo) {
            PlacedBuilding b = make();
            const float along = b.sizeM.z;
            // The first building too long for the remaining stretch ends the row; no shorter one
            // is tried.
            if (z + along > zTo) break;
            // The centre is set back by half the depth so the front lies on frontX whatever the
            // depth. With yaw 0 on the positive side, a building's front is its local -X face.
            b.position = {side * (frontX + b.sizeM.x * 0.5f), 0.0f, z + along * 0.5f};
            b.yawDeg = side > 0 ? 0.0f : 180.0f;
            // The circles are wider than the footprints, so the gap drawn here is not always
            // enough. Two buildings of 14 by 18 m need centres 22.8 m apart, but a gap of 3 m
            // gives 21, so the second is refused, and a newly drawn one is tried 6 m further on.
            if (TryBuilding(b))
                z += along + rng_.Range(3.0f, 8.0f);
            else
                z += 6.0f;
        }
    }

    PlacedBuilding Office() {
        PlacedBuilding b;
        b.style = BuildingStyle::Office;
        // sizeM holds depth, height and width along the front, in that order. Heights go up in
        // steps of 3.2 m: a draw of 5 gives 17 m. Braces evaluate from left to right, which fixes
        // the order of the three draws.
        b.sizeM = {rng_.Range(12.0f, 17.0f), 3.2f * static_cast<float>(rng_.Range(4, 8)) + 1.0f,
                   rng_.Range(14.0f, 22.0f)};
        b.wallColor = Pick(rng_, kOfficeWalls);
        b.roofColor = {0.36f, 0.37f, 0.40f, 1};
        return b;
    }
    PlacedBuilding Tower() {
        PlacedBuilding b;
        b.style = BuildingStyle::Tower;
        float side = rng_.Range(12.0f, 15.0f);
        // The width builds on the same drawn side as the depth, so a tower is at most 4 m longer
        // than it is deep.
        b.sizeM = {side, 3.2f * static_cast<float>(rng_.Range(10, 16)) + 1.0f, side + rng_.Range(0.0f, 4.0f)};
        b.wallColor = Pick(rng_, kOfficeWalls);
        b.roofColor = {0.30f, 0.31f, 0.34f, 1};
        return b;
    }
    PlacedBuilding House() {
        PlacedBuilding b;
        b.style = BuildingStyle::House;
        b.sizeM = {rng_.Range(8.0f, 10.0f), rng_.Range(5.6f, 6.4f), rng_.Range(9.0f, 12.0f)};
        b.wallColor = Pick(rng_, kHouseWalls);
        b.roofColor = Pick(rng_, kHouseRoofs);
        return b;
    }
    PlacedBuilding Warehouse() {
        PlacedBuilding b;
        b.style = BuildingStyle::Warehouse;
        b.sizeM = {rng_.Range(18.0f, 26.0f), rng_.Range(7.0f, 9.0f), rng_.Range(26.0f, 36.0f)};
        b.wallColor = Pick(rng_, kWarehouseWalls);
        b.roofColor = {0.48f, 0.50f, 0.53f, 1};
        return b;
    }

    void PlanTown() {
        // Offices with some towers, or houses, fronts along the straight.
        for (const BuildingRow& row : zones().buildingRows) {
            // The choice between tower and office is drawn afresh for each building, so both kinds
            // mix within a row.
            if (row.houses)
                Row(row.side, row.frontXM, row.fromZ, row.toZ, [&] { return House(); });
            else
                Row(row.side, row.frontXM, row.fromZ, row.toZ,
                    [&] { return rng_.Value() < row.towerChance ? Tower() : Office(); });
        }
    }

    // The town grid's blocks: buildings along the streets round each block, fronts to the street,
    // walking each side from corner to corner. Yaws are quarter turns, so footprints are rectangles.
    void PlanTownBlocks() {
        struct Rect {
            glm::vec2 lo, hi;
        };
        for (const TownBlock& block : zones().townBlocks) {
            // Starts empty for each block, so buildings are compared only with those of their own
            // block. Keeping neighbouring blocks apart depends on the blocks not overlapping.
            std::vector<Rect> placed;
            // Tests the real rectangles rather than circles, which lets buildings stand much
            // closer together. A rectangle must lie inside the block, keep 2 m from those already
            // placed and have at least 1 m of keep-out distance at its corners and middle.
            auto fits = [&](const Rect& r) {
                if (r.lo.x < block.min.x || r.lo.y < block.min.y || r.hi.x > block.max.x ||
                    r.hi.y > block.max.y)
                    return false;
                for (const Rect& o : placed)
                    if (r.lo.x < o.hi.x + 2.0f && o.lo.x < r.hi.x + 2.0f && r.lo.y < o.hi.y + 2.0f &&
                        o.lo.y < r.hi.y + 2.0f)
                        return false;
                const glm::vec2 corners[] = {
                    r.lo, r.hi, {r.lo.x, r.hi.y}, {r.hi.x, r.lo.y}, (r.lo + r.hi) * 0.5f};
                for (glm::vec2 c : corners)
                    if (KeepOutDistance(layout_, c) < 1.0f) return false;
                return true;
            };
            // Sides: outward normal (towards the street) and the building yaw that faces it.
            struct Side {
                glm::vec2 normal;
                float yawDeg;
            };
            // Houses, and blocks with a tower chance below 0.3, are built up only on the two sides
            // facing -z and +z; denser blocks get all four. The yaws follow from the front being
            // local -X.
            std::vector<Side> sides{{{0, -1}, -90.0f}, {{0, 1}, 90.0f}};
            if (!block.houses && block.towerChance >= 0.3f) {
                sides.push_back({{-1, 0}, 0.0f});
                sides.push_back({{1, 0}, 180.0f});
            }
            for (const Side& side : sides) {
                // The unit vector along the side: a normal of (0, -1) gives (1, 0), so s runs over
                // x.
                const glm::vec2 along(std::abs(side.normal.y), std::abs(side.normal.x));
                const float from = side.normal.x == 0.0f ? block.min.x : block.min.y;
                const float to = side.normal.x == 0.0f ? block.max.x : block.max.y;
                // s is an absolute coordinate, and both branches of the body advance it, so the
                // loop needs no step of its own.
                for (float s = from; s < to;) {
                    PlacedBuilding b = block.houses                       ? House()
                                       : rng_.Value() < block.towerChance ? Tower()
                                                                          : Office();
                    const float depth = b.sizeM.x, width = b.sizeM.z;
                    // The front on the block's edge, the building reaching inwards.
                    glm::vec2 front = side.normal.y < 0   ? glm::vec2(0, block.min.y)
                                      : side.normal.y > 0 ? glm::vec2(0, block.max.y)
                                      : side.normal.x < 0 ? glm::vec2(block.min.x, 0)
                                                          : glm::vec2(block.max.x, 0);
                    // For the side with normal (0, -1), min.y = 100, s = 40, depth 14 and width
                    // 18, the centre is (49, 107) and the rectangle runs from (40, 100) to (58,
                    // 114), its front exactly on the block's edge.
                    glm::vec2 c = front - side.normal * (depth * 0.5f) + along * (s + width * 0.5f);
                    const glm::vec2 half = side.normal.x == 0.0f ? glm::vec2(width, depth) * 0.5f
                                                                 : glm::vec2(depth, width) * 0.5f;
                    const Rect r{c - half, c + half};
                    if (!fits(r)) {
                        // Unlike in Row, a misfit does not end the side: another building is drawn
                        // 5 m on, and a narrower one may still fit. This also steps the later
                        // sides past the corner buildings of the earlier ones.
                        s += 5.0f;
                        continue;
                    }
                    placed.push_back(r);
                    b.position = {c.x, 0.0f, c.y};
                    b.yawDeg = side.yawDeg;
                    b.seed = rng_.NextU32();
                    // The circle is recorded without being tested, because circles of close
                    // neighbours may cross. It is there for the later steps, such as rocks and
                    // trees.
                    taken_.Take(c, FootprintRadiusM(b));
                    out_.buildings.push_back(b);
                    s += width + (block.houses ? rng_.Range(5.0f, 12.0f) : rng_.Range(3.0f, 9.0f));
                }
            }
        }
    }

    void PlanWarehouses() {
        // An industrial strip, doors facing the way the row's yaw turns them.
        for (const WarehouseRow& row : zones().warehouseRows) {
            // s runs along x or z, and row.to is a limit on that same axis. stepM must be positive
            // for the loop to end. A refused warehouse leaves a gap, since the step does not
            // depend on success.
            for (float s = row.alongX ? row.from.x : row.from.y; s < row.to; s += row.stepM) {
                PlacedBuilding b = Warehouse();
                // With no jitter nothing is drawn, so turning it on for a row shifts the random
                // choices that follow.
                const float jitter = row.jitterM > 0.0f ? rng_.Range(-row.jitterM, row.jitterM) : 0.0f;
                b.position = row.alongX ? glm::vec3(s + jitter, 0.0f, row.from.y)
                                        : glm::vec3(row.from.x, 0.0f, s + jitter);
                b.yawDeg = row.yawDeg;
                TryBuilding(b);
            }
        }
    }

    // Two lamps a side along each town street, staggered, on the pavement with the arm over the road.
    // Buildings stand behind the pavement (their circles reach over it), so only the roads are checked.
    void PlanStreetLamps() {
        for (const WorldRoad& r : layout_.roads) {
            // Only the two ends of the centre line are used, so the street is treated as straight.
            // They must differ, as a zero vector cannot be normalised.
            if (r.kind != RoadKind::Town || r.centreLine.size() < 2) continue;
            const glm::vec2 a(r.centreLine.front().x, r.centreLine.front().z);
            const glm::vec2 b(r.centreLine.back().x, r.centreLine.back().z);
            const glm::vec2 dir = glm::normalize(b - a), right(dir.y, -dir.x);
            // The lamp model's head reaches 2.4 m from its pole, so at 1.8 m from the road's edge
            // it hangs 0.6 m over the carriageway.
            const float out = r.widthM * 0.5f + kStreetLampOutM;
            // On a street 100 m long, one side gets lamps at 20 and 70 m and the other at 45 and
            // 95 m.
            for (float side : {-1.0f, 1.0f}) {
                for (float t :
                     side > 0 ? std::array<float, 2>{0.2f, 0.7f} : std::array<float, 2>{0.45f, 0.95f}) {
                    const glm::vec2 q = glm::mix(a, b, t) + right * (side * out);
                    if (KeepOutDistance(layout_, q) < 1.5f) continue;
                    taken_.Take(q, kLampFootprintM);
                    // The arm (local +X) reaches back over the road: towards -right * side.
                    const glm::vec2 arm = -right * side;
                    // A yaw turns local +X to (cos, -sin) in x and z, hence the negated second
                    // component. For a street along +x and side 1, the arm must point to +z:
                    // atan2(-1, 0) gives -90 degrees, which does that.
                    out_.lamps.push_back({{q.x, 0.0f, q.y}, glm::degrees(std::atan2(-arm.y, arm.x))});
                }
            }
        }
    }

    void PlanLamps() {
        // Both sides of the straight, staggered, a little off the kerb.
        for (const LampRow& row : zones().lampRows) {
            for (float z = row.fromZ; z <= row.toZ; z += row.stepM) {
                for (float side : {-1.0f, 1.0f}) {
                    // The loop's limit is tested before the stagger is added, so the last lamp on
                    // the positive side can stand beyond toZ.
                    glm::vec3 p(side * row.offsetXM, 0.0f, z + (side > 0 ? row.staggerM : 0.0f));
                    glm::vec2 q(p.x, p.z);
                    if (KeepOutDistance(layout_, q) < 1.5f || RoadDistance(layout_, q) < 1.5f) continue;
                    // Asks for half a metre more than is recorded, to keep a little air between a
                    // lamp and whatever is already there.
                    if (!taken_.Free(q, kLampFootprintM + 0.5f)) continue;
                    taken_.Take(q, kLampFootprintM);
                    // The arm reaches over the road: local +X towards x = 0.
                    out_.lamps.push_back({p, side > 0 ? 180.0f : 0.0f});
                }
            }
        }
    }

    void PlanDriftPads() {
        for (const WorldPad& pad : layout_.pads) PlanDriftPad(pad);
    }

    void PlanDriftPad(const WorldPad& pad) {
        const glm::vec3 c = pad.centre;
        // The barriers stand 3 m outside the pad's edge.
        const float h = pad.sizeM * 0.5f + 3.0f;
        // Crash barriers on three sides; the south side leaves a gap to drive in, the west side is
        // the open edge towards the straight (the map builder keeps a low wall in its middle).
        out_.barriers.push_back({c + glm::vec3(-h, 0, h), c + glm::vec3(h, 0, h)});
        out_.barriers.push_back({c + glm::vec3(h, 0, h), c + glm::vec3(h, 0, -h)});
        // The third and fourth runs stop at x = 20 and x = -20 from the centre, leaving an
        // entrance 40 m wide. This layout needs h to be more than 20.
        out_.barriers.push_back({c + glm::vec3(h, 0, -h), c + glm::vec3(20.0f, 0, -h)});
        out_.barriers.push_back({c + glm::vec3(-20.0f, 0, -h), c + glm::vec3(-h, 0, -h)});
        // A slalom along the east side and a ring to drift around in the north-west corner, clear of
        // the pad's centre where cars are put back.
        for (float z = -70.0f; z <= 70.0f; z += 14.0f)
            out_.cones.push_back({c + glm::vec3(72.0f, 0, z), 0.0f});
        // The ring's centre, like the slalom line, is a fixed distance in metres and does not
        // follow pad.sizeM, while the barriers do.
        const glm::vec3 ring = c + glm::vec3(-55.0f, 0, 55.0f);
        for (int i = 0; i < 10; ++i) {
            // Ten cones 36 degrees apart on a circle of 9 m radius stand about 5.6 m from each
            // other. With the 11 of the slalom, a pad asks for 21.
            float a = glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
            out_.cones.push_back({ring + glm::vec3(std::cos(a), 0, std::sin(a)) * 9.0f, glm::degrees(a)});
        }
        // Cuts the list after each pad, so when the limit is reached the earlier pads keep their
        // cones and the later ones lose theirs.
        if (out_.cones.size() > static_cast<std::size_t>(kMaxCones)) out_.cones.resize(kMaxCones);
    }

    void PlanRampSigns() {
        for (const WorldRamp& r : layout_.ramps) {
            float yaw = glm::radians(r.yawDeg);
            // The ramp's own axes on the ground: yaw 0 gives forward +z and right +x, yaw 90 gives
            // forward +x and right -z.
            glm::vec3 right(std::cos(yaw), 0, -std::sin(yaw)), forward(std::sin(yaw), 0, std::cos(yaw));
            for (float side : {-1.0f, 1.0f}) {
                // Sharing the ramp's yaw turns the sign's face, local -Z, against the driving
                // direction, so it is seen on the approach. The board is 1.4 m wide, which leaves
                // 0.9 m between it and the ramp's side.
                glm::vec3 p = r.position + right * (side * (r.shape.widthM * 0.5f + 1.6f)) - forward * 1.5f;
                out_.rampSigns.push_back({p, r.yawDeg});
                // The place is recorded but not tested, so both signs of a ramp are set whatever
                // was there before.
                taken_.Take({p.x, p.z}, 0.6f);
            }
            // Cones mark the foot of each ramp.
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 p = r.position + right * (side * (r.shape.widthM * 0.5f + 0.5f)) - forward * 3.0f;
                // Ramps only get what the drift pads left under the limit, and the check is made
                // for each cone, so a ramp may end up with one.
                if (out_.cones.size() < static_cast<std::size_t>(kMaxCones)) out_.cones.push_back({p, 0.0f});
            }
        }
    }

    void PlanLoopSigns() {
        // Curve chevrons outside the tight bends of an oval road, facing its centre.
        for (const CurveSignSet& set : zones().curveSigns) {
            const glm::vec3 c(set.centre.x, 0.0f, set.centre.y);
            const glm::vec2 radii = set.radiiM;
            for (float atDeg : set.atDeg) {
                float a = glm::radians(atDeg);
                // atDeg is the ellipse's parameter, not a compass bearing, when the radii differ:
                // 45 degrees with radii 100 and 50 gives (70.7, 35.4), which lies at about 27
                // degrees from the x axis.
                glm::vec3 onRoad = c + glm::vec3(std::cos(a) * radii.x, 0, std::sin(a) * radii.y);
                // Points straight away from the centre, which is not the same as square to the
                // road on an ellipse. Position and yaw both use it.
                glm::vec3 out = glm::normalize(onRoad - c);
                glm::vec3 p = onRoad + out * set.outM;
                glm::vec2 q(p.x, p.z);
                if (RoadDistance(layout_, q) < 2.0f || !Clear(q, 0.6f, 1.0f)) continue;
                taken_.Take(q, 0.6f);
                // Local +Z points outwards, so the face on -Z looks back at the centre.
                out_.curveSigns.push_back({p, glm::degrees(std::atan2(out.x, out.z))});
            }
        }
    }

    void AddRock(glm::vec2 p, float size) {
        // The factor 0.6 matches FootprintRadiusM for rocks; change both together. Yaw and seed
        // are drawn only once the rock is accepted.
        if (!Clear(p, size * 0.6f, 3.0f)) return;
        taken_.Take(p, size * 0.6f);
        out_.rocks.push_back({{p.x, 0.0f, p.y}, size, rng_.Range(0.0f, 360.0f), rng_.NextU32()});
    }

    void PlanRocks() {
        const float inner = layout_.wallLineM() - 20.0f;
        for (int cluster = 0; cluster < zones().rockClusters; ++cluster) {
            glm::vec2 c(rng_.Range(-inner, inner), rng_.Range(-inner, inner));
            int n = rng_.Range(3, 7);
            for (int i = 0; i < n; ++i) {
                glm::vec2 p = c + glm::vec2(rng_.Range(-12.0f, 12.0f), rng_.Range(-12.0f, 12.0f));
                // The first rock of a cluster is the large one, and being placed first it claims
                // its ground. Smaller ones that land on it are dropped, so a cluster may end up
                // with fewer than n.
                AddRock(p, i == 0 ? rng_.Range(2.5f, 4.5f) : rng_.Range(0.6f, 2.0f));
            }
        }
        for (int i = 0; i < zones().loneRocks; ++i)
            AddRock({rng_.Range(-inner, inner), rng_.Range(-inner, inner)}, rng_.Range(0.8f, 3.0f));
    }

    // Kind and height have to be drawn before the test, because they set the radius. A refused
    // tree has therefore used up its draws already.
    void AddTree(glm::vec2 p, float coniferChance) {
        PlacedTree t;
        t.kind = rng_.Value() < coniferChance ? TreeKind::Conifer : TreeKind::Round;
        t.heightM = t.kind == TreeKind::Conifer ? rng_.Range(7.0f, 14.0f) : rng_.Range(5.5f, 10.0f);
        t.yawDeg = rng_.Range(0.0f, 360.0f);
        t.position = {p.x, 0.0f, p.y};
        float r = FootprintRadiusM(t);
        if (!Clear(p, r, 2.5f)) return;
        // Tested at the full radius but stored at 80 percent: two conifers of 10 m have radii of
        // 2.2 m and may stand 2.2 + 1.76 = 3.96 m apart instead of 4.4.
        taken_.Take(p, r * 0.8f);  // crowns may touch in a grove
        // Only trees near a road are marked solid; the others are placed the same way without the
        // mark.
        t.solid = RoadDistance(layout_, p) < kTreeColliderRoadDistanceM;
        out_.trees.push_back(t);
    }

    void PlanTrees() {
        const float inner = layout_.wallLineM() - 12.0f;
        // Groves of mixed trees.
        for (int grove = 0; grove < zones().groves; ++grove) {
            glm::vec2 c(rng_.Range(-inner, inner), rng_.Range(-inner, inner));
            // A grove with its middle close to a keep-out area is given up whole. Elsewhere its
            // trees are still tested one by one, so some may be missing at the edges.
            if (KeepOutDistance(layout_, c) < 12.0f) continue;
            float radius = rng_.Range(14.0f, 34.0f);
            // One chance for the whole grove, so some groves are nearly all conifers and others
            // nearly all round trees.
            float conifers = rng_.Value();
            int n = rng_.Range(6, 15);
            for (int i = 0; i < n; ++i) {
                // The square root spreads the trees evenly over the disc. Half the radius holds a
                // quarter of the area, and d stays below it for a quarter of the draws; without
                // the root, trees would crowd the middle.
                float a = rng_.Range(0.0f, glm::two_pi<float>()), d = radius * std::sqrt(rng_.Value());
                AddTree(c + glm::vec2(std::cos(a), std::sin(a)) * d, conifers);
            }
        }
        // Lone trees over the fields.
        for (int i = 0; i < zones().loneTrees; ++i)
            AddTree({rng_.Range(-inner, inner), rng_.Range(-inner, inner)}, 0.45f);
        // A belt of conifers along the walls so the map's edge reads as woodland, not a wall.
        const float belt = layout_.wallLineM() - 10.0f;
        // Each step tries one tree on all four sides. The spacing must be positive, or s never
        // reaches the end.
        for (float s = -belt; s < belt; s += zones().treeBeltSpacingM) {
            for (int side = 0; side < 4; ++side) {
                // Trees stand up to 14 m inwards from the belt line and up to 3 m off their step,
                // which hides the regular spacing.
                float across = belt - rng_.Range(0.0f, 14.0f), along = s + rng_.Range(-3.0f, 3.0f);
                glm::vec2 p = side == 0   ? glm::vec2(along, across)
                              : side == 1 ? glm::vec2(along, -across)
                              : side == 2 ? glm::vec2(across, along)
                                          : glm::vec2(-across, along);
                // One try in five is skipped at random to leave gaps, and Clear may refuse more.
                if (rng_.Value() < 0.8f) AddTree(p, 0.8f);
            }
        }
    }

    const WorldLayout& layout_;
    Random rng_;
    Occupancy taken_;
    WorldDressing out_;
};

}  // namespace

float FootprintRadiusM(const PlacedBuilding& b) {
    // Half the diagonal, the smallest circle that holds the rectangle at any yaw: 14 by 18 m gives
    // 11.4 m.
    return 0.5f * std::hypot(b.sizeM.x, b.sizeM.z);
}
float FootprintRadiusM(const PlacedTree& t) {
    // The round value reaches as far as the model's side blob, 0.16 + 0.2 of the height along x.
    // The conifer's is less than its lowest tier, 0.27 of the height, so the lower branches of
    // neighbours can overlap.
    return t.kind == TreeKind::Conifer ? t.heightM * 0.22f : t.heightM * 0.36f;
}
float FootprintRadiusM(const PlacedRock& r) {
    return r.sizeM * 0.6f;
}

// The planner lives for this call only, so the layout need not outlast it.
WorldDressing PlanWorldDressing(const WorldLayout& layout, std::uint32_t seed) {
    return Planner(layout, seed).Run();
}

}  // namespace tv::content
