/*
 * Places small groups of animated onlookers beside a map's mission areas. For each area
 * AddBystanders draws a group size, BystanderSpots looks for standing room round the base that
 * leaves the car's way clear, and BuildAnimatedPerson makes a figure for each spot, which is then
 * turned towards the base. The draw is seeded from the area's id and kind, so it does not depend
 * on the other areas.
 */
#include "scenes/BystanderSetup.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/MissionLevels.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "world/Figures.h"

namespace tv::scenes {
namespace {

// Projects p onto the segment and clamps to its ends; a segment of almost no length counts as the
// point a.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
}

// How clear a spot is (metres of room; negative: not allowed).
float Room(const content::WorldLayout& layout, const content::MissionArea& area, glm::vec2 p) {
    const glm::vec2 base(area.base.position.x, area.base.position.z);
    const glm::vec2 start(area.start.position.x, area.start.position.z);
    const float yaw = glm::radians(area.start.yawDeg);
    // Yaw 0 points along +Z, which is why the sine goes to x and the cosine to z.
    const glm::vec2 ahead = start + 40.0f * glm::vec2(std::sin(yaw), std::cos(yaw));
    // The car drives from the start volume to its start pose and off along it.
    const float line = std::min(SegmentDistance(p, base, start), SegmentDistance(p, start, ahead)) - 4.0f;
    const float keepOut = content::KeepOutDistance(layout, p) - 1.5f;
    // A spot 5 m from the car's line and 6 m from the nearest keep-out gets min(5 - 4, 6 - 1.5) =
    // 1 m of room.
    return std::min(line, keepOut);
}

}  // namespace

content::HumanFigureParts BuildAnimatedPerson(Transform& parent, std::uint32_t seed, const std::string& name,
                                              const char* state) {
    content::HumanFigureParts parts = content::BuildHumanFigure(parent, seed, name);
    Animator& animator = parts.root->AddComponent<Animator>();
    for (AnimationClip& clip : content::HumanClips()) animator.AddClip(std::move(clip));
    // Runs after the clips are added, so the state can be found; with a null state nothing is
    // started here.
    if (state) animator.Play(state);
    animator.leftArm.upper = parts.bones[content::kUpperArmL];
    animator.leftArm.lower = parts.bones[content::kLowerArmL];
    animator.leftArm.hand = parts.bones[content::kHandL];
    animator.rightArm.upper = parts.bones[content::kUpperArmR];
    animator.rightArm.lower = parts.bones[content::kLowerArmR];
    animator.rightArm.hand = parts.bones[content::kHandR];
    content::FinishHumanFigure(parts, &animator);
    return parts;
}

std::vector<glm::vec3> BystanderSpots(const content::WorldLayout& layout, const content::MissionArea& area,
                                      int count) {
    const glm::vec3 base = area.base.position;
    // A radius of 3 m gives 6 and 9, so people stand alternately 6.5 m and 8.5 m from the base.
    const float inner = std::max(6.0f, area.radiusM + 0.5f), outer = std::max(9.0f, inner + 1.0f);
    // The group stands together: try each direction round the base and keep the one with most room.
    constexpr int kDirections = 24;
    const float spread = glm::radians(15.0f);
    float bestRoom = -1e9f;
    std::vector<glm::vec3> best;
    for (int d = 0; d < kDirections; ++d) {
        const float centre = glm::two_pi<float>() * static_cast<float>(d) / kDirections;
        std::vector<glm::vec3> spots;
        float room = 1e9f;
        for (int i = 0; i < count; ++i) {
            // Centres the group on its direction: three people stand at -15, 0 and +15 degrees.
            const float off = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * spread;
            const float r = i % 2 == 0 ? inner + 0.5f : outer - 0.5f;
            const glm::vec3 p = base + r * glm::vec3(std::sin(centre + off), 0.0f, std::cos(centre + off));
            // A direction is only as good as its tightest spot, so one blocked person rules out
            // the whole group there.
            room = std::min(room, Room(layout, area, {p.x, p.z}));
            spots.push_back(p);
        }
        if (room > bestRoom) {
            bestRoom = room;
            best = std::move(spots);
        }
    }
    // Even the best direction has someone in a forbidden place, so the area gets nobody; the
    // caller logs this and carries on.
    if (bestRoom < 0.0f) return {};
    return best;
}

void AddBystanders(const content::MapData& map, const DriveSceneAnchors&) {
    if (map.missionAreas.empty()) return;
    GameObject& group = GameObject::Create("Bystanders");
    // Runs on across the areas, so no two people are built from the same seed.
    std::uint32_t seed = 1;
    for (const content::MissionArea& area : map.missionAreas) {
        Random r(0xb157u + static_cast<std::uint64_t>(area.id) * 131u +
                 static_cast<std::uint64_t>(area.kind) * 7u);
        const int count = r.Range(3, 6);
        const std::vector<glm::vec3> spots = BystanderSpots(map.layout, area, count);
        if (spots.empty())
            Log::Info("Bystanders: no clear ground beside {}{}; nobody watches there.",
                      content::MissionKindName(area.kind), area.id);
        for (const glm::vec3& p : spots) {
            content::HumanFigureParts person =
                BuildAnimatedPerson(group.transform(), seed++, "bystander", nullptr);
            // The angle from atan2(x, z) turns the figure's +Z towards the base.
            const glm::vec3 to = area.base.position - p;
            person.root->transform().SetPositionAndRotation(
                p, glm::angleAxis(std::atan2(to.x, to.z), glm::vec3(0, 1, 0)));
            auto& pick = person.root->AddComponent<HumanRandomAnimation>();
            pick.animator = Ref<Animator>(person.root->GetComponent<Animator>());
        }
    }
}

}  // namespace tv::scenes
