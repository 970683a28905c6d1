#include "driving/MissionBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <queue>

#include "content/WorldLayout.h"
#include "content/WorldPlan.h"
#include "driving/CarrierGameManager.h"
#include "driving/DriftGameManager.h"
#include "driving/GameUIManager.h"
#include "driving/MissionArea.h"
#include "driving/SmashGameManager.h"
#include "driving/SmashItem.h"
#include "driving/TimeRaceGameManager.h"
#include "platform/automation/ObjectPath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/TrailerLink.h"
#include "platform/vehicle/VehicleBot.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

namespace {

constexpr float kGateRadiusM = 3.5f;  // aim well inside a 14 m gate
constexpr float kTapEverySeconds = 0.25f;
constexpr float kBaseReachM = 20.0f;
constexpr float kBaseStopM = 2.5f;
constexpr float kRingSlideSeconds = 8.0f;
constexpr float kRingGripSeconds = 3.0f;
constexpr float kRingSlideKmh = 55.0f;
constexpr float kRingGripKmh = 12.0f;  // an area's start volume reaches about this far round its base

bool Shown(const Ref<GameObject>& g) {
    return g && g->activeInHierarchy();
}

// A player's tap: only a button that shows, uncovered, on screen takes it.
bool Tap(const Ref<ui::Button>& b) {
    if (!b || !b->gameObject().activeInHierarchy()) return false;
    return ui::UiSystem::Get().ClickObject(b->gameObject()).empty();
}

std::vector<glm::vec3> Positions(const std::vector<Ref<GameObject>>& objects) {
    std::vector<glm::vec3> out;
    for (const Ref<GameObject>& g : objects)
        if (g) out.push_back(g->transform().position());
    return out;
}

float PlanarDistance(glm::vec3 a, glm::vec3 b) {
    glm::vec2 d(a.x - b.x, a.z - b.z);
    return glm::length(d);
}

// How close the straight run from a to b passes to p.
float PassDistance(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-4f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// The map's roads as a graph of points along their centre lines (no step longer than kStepM); the ends a
// crossing joins, and points of different roads that nearly touch, are linked.
class RoadGraph {
  public:
    static constexpr float kStepM = 25.0f;
    static constexpr float kJoinM = 14.0f;
    static constexpr float kLaneOffsetM = 3.5f;  // clear of a 4 m pad on the centre line

    explicit RoadGraph(const content::WorldLayout& layout) {
        std::vector<std::pair<int, int>> ends;  // first and last node of each road
        std::vector<int> roadOf;
        for (const content::WorldRoad& road : layout.roads) {
            int first = static_cast<int>(nodes_.size());
            for (std::size_t i = 0; i < road.centreLine.size(); ++i) {
                glm::vec3 p = road.centreLine[i];
                if (i > 0) {
                    glm::vec3 q = road.centreLine[i - 1];
                    int pieces = static_cast<int>(std::ceil(glm::distance(p, q) / kStepM));
                    for (int k = 1; k < pieces; ++k)
                        Add(q + (p - q) * (static_cast<float>(k) / pieces), true);
                }
                Add(p, i > 0);
                roadOf.resize(nodes_.size(), static_cast<int>(ends.size()));
            }
            ends.emplace_back(first, static_cast<int>(nodes_.size()) - 1);
        }
        for (const content::WorldCrossing& x : layout.crossings)
            for (const content::CrossingConnection& a : x.connections)
                for (const content::CrossingConnection& b : x.connections) {
                    if (a.road < 0 || b.road < 0 || a.road >= static_cast<int>(ends.size()) ||
                        b.road >= static_cast<int>(ends.size()))
                        continue;
                    auto endOf = [&](const content::CrossingConnection& c) {
                        const auto& e = ends[static_cast<std::size_t>(c.road)];
                        return c.end == content::RoadEnd::Start ? e.first : e.second;
                    };
                    Link(endOf(a), endOf(b));
                }
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            for (std::size_t j = i + 1; j < nodes_.size(); ++j)
                if (roadOf[i] != roadOf[j] && PlanarDistance(nodes_[i], nodes_[j]) < kJoinM)
                    Link(static_cast<int>(i), static_cast<int>(j));
    }

    // Road points from near `from` to near `to`, then `to` itself.
    std::vector<glm::vec3> Route(glm::vec3 from, glm::vec3 to) const {
        int a = Nearest(from), b = Nearest(to);
        if (a < 0 || b < 0) return {to};
        std::vector<float> cost(nodes_.size(), std::numeric_limits<float>::max());
        std::vector<int> prev(nodes_.size(), -1);
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        cost[static_cast<std::size_t>(a)] = 0.0f;
        open.emplace(0.0f, a);
        while (!open.empty()) {
            auto [c, n] = open.top();
            open.pop();
            if (n == b) break;
            if (c > cost[static_cast<std::size_t>(n)]) continue;
            for (auto [m, w] : edges_[static_cast<std::size_t>(n)]) {
                if (c + w < cost[static_cast<std::size_t>(m)]) {
                    cost[static_cast<std::size_t>(m)] = c + w;
                    prev[static_cast<std::size_t>(m)] = n;
                    open.emplace(c + w, m);
                }
            }
        }
        std::vector<glm::vec3> route;
        if (a != b && prev[static_cast<std::size_t>(b)] < 0) return {to};
        for (int n = b; n >= 0; n = n == a ? -1 : prev[static_cast<std::size_t>(n)])
            route.push_back(nodes_[static_cast<std::size_t>(n)]);
        std::reverse(route.begin(), route.end());
        // Join the road ahead rather than turn back to its nearest point.
        if (route.size() > 1 && PlanarDistance(from, route[1]) < PlanarDistance(route[0], route[1]))
            route.erase(route.begin());
        // Keep to the right-hand lane: boost pads sit on the centre line.
        std::vector<glm::vec3> lane = route;
        for (std::size_t i = 0; i < route.size(); ++i) {
            glm::vec3 ahead = route[std::min(i + 1, route.size() - 1)] - route[i > 0 ? i - 1 : 0];
            ahead.y = 0.0f;
            if (glm::length(ahead) < 1e-3f) continue;
            ahead = glm::normalize(ahead);
            lane[i] += glm::vec3(ahead.z, 0.0f, -ahead.x) * kLaneOffsetM;
        }
        route = std::move(lane);
        route.push_back(to);
        return route;
    }

    float DistanceToRoad(glm::vec3 p) const {
        int n = Nearest(p);
        return n < 0 ? std::numeric_limits<float>::max()
                     : PlanarDistance(p, nodes_[static_cast<std::size_t>(n)]);
    }

  private:
    void Add(glm::vec3 p, bool linkToPrevious) {
        nodes_.push_back(p);
        edges_.emplace_back();
        int n = static_cast<int>(nodes_.size()) - 1;
        if (linkToPrevious) Link(n - 1, n);
    }
    void Link(int a, int b) {
        if (a == b) return;
        float w = glm::distance(nodes_[static_cast<std::size_t>(a)], nodes_[static_cast<std::size_t>(b)]);
        edges_[static_cast<std::size_t>(a)].emplace_back(b, w);
        edges_[static_cast<std::size_t>(b)].emplace_back(a, w);
    }
    int Nearest(glm::vec3 p) const {
        int best = -1;
        float d = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            float di = PlanarDistance(p, nodes_[i]);
            if (di < d) {
                d = di;
                best = static_cast<int>(i);
            }
        }
        return best;
    }

    std::vector<glm::vec3> nodes_;
    std::vector<std::vector<std::pair<int, float>>> edges_;
};

constexpr float kStraightToM = 120.0f;
constexpr float kOffRoadM = 40.0f;
constexpr float kPostPassM = 4.0f;     // a post is passed from this far before it to this far after
constexpr float kPadWallM = 3.0f;      // the walls round a pad stand this far out from its edge
constexpr float kUTurnM = 80.0f;       // what turning back on a road is worth in metres driven on
constexpr float kPadClearM = 4.5f;     // a pad is 4 x 7 m
constexpr float kPadSideStepM = 3.5f;  // a car 1.8 m wide this far off the pad's middle misses it
constexpr float kPadLineUpM = 20.0f;

// A boost pad driven against throws the car back: go round those that push the other way.
std::vector<glm::vec3> AroundBoostPads(glm::vec3 from, const std::vector<glm::vec3>& route) {
    GameObject* pads = FindByPath("BoostPads");
    if (!pads || route.empty()) return route;
    auto flatDir = [](glm::vec3 v) {
        v.y = 0.0f;
        float l = glm::length(v);
        return l > 1e-3f ? v / l : glm::vec3(0.0f);
    };
    std::vector<glm::vec3> out;
    glm::vec3 a = from;
    for (std::size_t i = 0; i < route.size(); ++i) {
        glm::vec3 b = route[i];
        glm::vec3 dir = flatDir(b - a);
        float len = PlanarDistance(a, b);
        if (len > 1.0f) {
            glm::vec3 side(dir.z, 0.0f, -dir.x);
            for (Transform* pad : pads->transform().children()) {
                glm::vec3 p = pad->position(), push = pad->forward();
                if (PlanarDistance(b, p) < kPadClearM) {
                    // A point on the pad (a gate may stand there) moves off it, still inside the gate, and
                    // the car lines up with the way on before it crosses.
                    glm::vec3 on = i + 1 < route.size() ? flatDir(route[i + 1] - b) : dir;
                    if (glm::dot(push, on) > 0.5f) continue;
                    // Beside the pad and along its axis, so the run past it stays clear of it.
                    glm::vec3 axis = flatDir(push), axisSide(axis.z, 0.0f, -axis.x);
                    float s = glm::dot(a - p, axisSide) < 0.0f ? -1.0f : 1.0f;
                    b = p + axisSide * (s * kPadSideStepM);
                    float upstream = glm::dot(on, axis) < 0.0f ? 1.0f : -1.0f;
                    out.push_back(b + axis * (upstream * kPadLineUpM));
                    continue;
                }
                if (glm::dot(push, dir) > 0.5f || PassDistance(a, b, p) > kPadClearM) continue;
                float along = glm::dot(p - a, dir);
                if (along < 0.0f || along > len || PlanarDistance(a, p) < kPadClearM) continue;
                // Pass it on the side the run already leans to, the right when dead on; never by a
                // point behind where the run starts.
                float s = glm::dot(a + dir * along - p, side) < 0.0f ? -1.0f : 1.0f;
                for (float k : {-kPadClearM * 1.5f, kPadClearM * 1.5f})
                    if (along + k > 1.0f && along + k < len)
                        out.push_back(p + dir * k + side * (s * kPadClearM));
            }
        }
        out.push_back(b);
        a = b;
    }
    return out;
}

}  // namespace

// What the bot knows of the map it plays on, read when it starts playing.
struct MissionBotMap {
    explicit MissionBotMap(const content::WorldLayout& layout) : roads(layout), pads(layout.pads) {
        // What stands solid beside the roads: lamp posts, the trees near them, rocks.
        content::WorldDressing dressing = content::PlanWorldDressing(layout, layout.dressing.seed);
        for (const content::PlacedProp& lamp : dressing.lamps)
            posts.push_back({lamp.position, content::kLampFootprintM});
        for (const content::PlacedTree& tree : dressing.trees)
            if (tree.solid) posts.push_back({tree.position, content::FootprintRadiusM(tree)});
        for (const content::PlacedRock& rock : dressing.rocks)
            posts.push_back({rock.position, content::FootprintRadiusM(rock)});
        // A pad offers its middle and its four quarters, so that one stays clear of a gate on it.
        for (const content::WorldPad& pad : layout.pads) {
            rings.push_back({pad.centre, 25.0f, 12.0f, false});
            float q = pad.sizeM * 0.25f;
            float r = std::min(20.0f, q * 0.6f);
            for (glm::vec2 o : {glm::vec2(q, q), glm::vec2(q, -q), glm::vec2(-q, q), glm::vec2(-q, -q)})
                rings.push_back({pad.centre + glm::vec3(o.x, 0.0f, o.y), r, r * 0.5f, false});
        }
        for (const content::WorldRoad& road : layout.roads) {
            const auto& line = road.centreLine;
            if (line.size() < 8 || glm::distance(line.front(), line.back()) > 1.0f) continue;
            glm::vec3 c(0.0f);
            for (glm::vec3 p : line) c += p;
            c /= static_cast<float>(line.size());
            float r = 0.0f;
            for (glm::vec3 p : line) r += PlanarDistance(p, c);
            r /= static_cast<float>(line.size());
            if (r < 60.0f) rings.push_back({c, r, road.widthM * 0.5f, true});
        }
    }

    // Near enough to drive straight at; farther, the roads lead there. Off the roads (on a pad, say) the
    // way on is across the open ground, not back to the nearest road. Onto or off a pad, through one
    // of its ways in: walls stand round the rest.
    std::vector<glm::vec3> RouteTo(glm::vec3 from, glm::vec3 to) const {
        const content::WorldPad* padFrom = PadAt(from);
        const content::WorldPad* padTo = PadAt(to);
        if (padFrom != padTo) {
            const content::WorldPad& pad = padFrom ? *padFrom : *padTo;
            glm::vec3 inside, outside;
            float best = std::numeric_limits<float>::max();
            for (const auto& [in, out] : Doors(pad)) {
                float d = PlanarDistance(from, padFrom ? in : out) + PlanarDistance(padFrom ? out : in, to);
                if (d < best) {
                    best = d;
                    inside = in;
                    outside = out;
                }
            }
            std::vector<glm::vec3> route;
            if (padFrom) {
                route = {inside, outside};
                std::vector<glm::vec3> on = RouteTo(outside, to);
                route.insert(route.end(), on.begin(), on.end());
            } else {
                route = RouteTo(from, outside);
                route.push_back(inside);
                route.push_back(to);
            }
            return route;
        }
        if (PlanarDistance(from, to) < kStraightToM || roads.DistanceToRoad(from) > kOffRoadM) return {to};
        return roads.Route(from, to);
    }

    const content::WorldPad* PadAt(glm::vec3 p) const {
        for (const content::WorldPad& pad : pads) {
            float h = pad.sizeM * 0.5f + kPadWallM;
            if (std::fabs(p.x - pad.centre.x) < h && std::fabs(p.z - pad.centre.z) < h) return &pad;
        }
        return nullptr;
    }

    // A pad's ways in, each as a point inside and one outside: the gap in the middle of its south wall
    // and its west side either side of the low wall there.
    static std::vector<std::pair<glm::vec3, glm::vec3>> Doors(const content::WorldPad& pad) {
        const glm::vec3 c = pad.centre;
        const float h = pad.sizeM * 0.5f + kPadWallM, step = 12.0f;
        std::vector<std::pair<glm::vec3, glm::vec3>> doors = {
            {c + glm::vec3(0.0f, 0.0f, -h + step), c + glm::vec3(0.0f, 0.0f, -h - step)}};
        float wall = pad.westBarrierLengthM * 0.5f;
        float gap = (pad.sizeM * 0.5f + wall) * 0.5f;  // the middle of the open part beyond the wall
        for (float side : {-1.0f, 1.0f}) {
            float z = wall > 0.0f ? side * gap : 0.0f;
            doors.push_back({c + glm::vec3(-h + step, 0.0f, z), c + glm::vec3(-h - step, 0.0f, z)});
        }
        return doors;
    }

    // A straight run that would clip a post passes beside it.
    std::vector<glm::vec3> AroundPosts(glm::vec3 from, const std::vector<glm::vec3>& route) const {
        constexpr float kCarHalfWidthM = 0.9f, kMarginM = 1.0f;
        std::vector<glm::vec3> out;
        glm::vec3 a = from;
        for (glm::vec3 b : route) {
            glm::vec2 ab(b.x - a.x, b.z - a.z);
            float len = glm::length(ab);
            if (len > 1.0f) {
                glm::vec2 dir = ab / len, side(dir.y, -dir.x);
                std::vector<std::pair<float, glm::vec3>> steps;
                for (const Post& post : posts) {
                    glm::vec2 ap(post.at.x - a.x, post.at.z - a.z);
                    float along = glm::dot(ap, dir), across = glm::dot(ap, side);
                    float clear = post.radius + kCarHalfWidthM + kMarginM;
                    if (along < 2.0f || along > len - 2.0f || std::fabs(across) > clear) continue;
                    // Round it on the side the run already leans to, by enough that a point counted
                    // reached from a gate's radius away still keeps the car clear.
                    float s = across > 0.0f ? -1.0f : 1.0f;
                    glm::vec2 q = glm::vec2(post.at.x, post.at.z) + side * (s * (clear + kGateRadiusM));
                    for (float k : {-kPostPassM, kPostPassM})
                        if (along + k > 1.0f && along + k < len - 1.0f)
                            steps.emplace_back(along + k, glm::vec3(q.x + dir.x * k, b.y, q.y + dir.y * k));
                }
                std::sort(steps.begin(), steps.end(),
                          [](const auto& x, const auto& y) { return x.first < y.first; });
                for (const auto& step : steps) out.push_back(step.second);
            }
            out.push_back(b);
            a = b;
        }
        return out;
    }

    struct Post {
        glm::vec3 at;
        float radius;
    };

    RoadGraph roads;
    std::vector<Post> posts;
    std::vector<content::WorldPad> pads;
    std::vector<MissionBot::DriftRing> rings;
};

void MissionBot::Play(MissionArea& area) {
    map_ = std::make_shared<const MissionBotMap>(content::DriveMapLayout());
    area_ = &area;
    result_.clear();
    pending_.clear();
    won_ = false;
    elapsed_ = phaseTime_ = 0.0f;
    followedFrom_ = -1;
    ringStage_ = 0;
    carrierStage_ = 0;
    smashTarget_.Reset();
    level_ = area.currentLevel;
    phase_ = LevelStarted() ? Phase::WaitGo : Phase::ToBase;
    if (VehicleController* car = Car()) {
        // The bot's hands replace the player's devices until it is done.
        if (auto* input = car->GetComponent<PlayerVehicleInput>(); input && input->enabled()) {
            input->SetEnabled(false);
            playerInput_ = input;
        }
        if (VehicleBot* hands = Hands()) {
            hands->SetEnabled(true);
            hands->Stop();
        }
    }
}

void MissionBot::Halt() {
    if (phase_ != Phase::Done && phase_ != Phase::Idle) result_ = "stopped";
    phase_ = Phase::Idle;
    if (VehicleBot* hands = hands_.get()) {
        hands->Stop();
        hands->SetEnabled(false);
    }
    if (VehicleController* car = Car()) car->input = {};
    if (PlayerVehicleInput* input = playerInput_.get()) input->SetEnabled(true);
    playerInput_.Reset();
}

void MissionBot::OnDestroy() {
    Halt();
}

VehicleController* MissionBot::Car() const {
    return VehicleRegistry::Get().playerVehicle().get();
}

VehicleBot* MissionBot::Hands() {
    VehicleController* car = Car();
    if (!car) return nullptr;
    VehicleBot* hands = hands_.get();
    if (hands && &hands->gameObject() == &car->gameObject()) return hands;
    hands = car->GetComponent<VehicleBot>();
    if (!hands) hands = &car->gameObject().AddComponent<VehicleBot>();
    hands_ = hands;
    return hands;
}

std::string MissionBot::Progress() const {
    MissionArea* a = area_.get();
    if (!a) return "";
    char buf[160] = "";
    if (auto* d = dynamic_cast<DriftGameManager*>(a))
        std::snprintf(buf, sizeof buf, "gates %d/%d, drift %.0f of %.0f m", d->currentCheckPointValue,
                      d->requiredCheckPointValue, d->currentDriftValue, d->requiredDriftValue);
    else if (auto* t = dynamic_cast<TimeRaceGameManager*>(a))
        std::snprintf(buf, sizeof buf, "gates %d/%d, %.1f s left", t->currentCheckPointValue,
                      t->requiredCheckPointValue, t->currentTimeLeft);
    else if (auto* m = dynamic_cast<SmashGameManager*>(a))
        std::snprintf(buf, sizeof buf, "%d points, %.1f s left", m->currentSmashPoint, m->currentTimeLeft);
    else if (auto* c = dynamic_cast<CarrierGameManager*>(a))
        std::snprintf(buf, sizeof buf, "hitched %s, corners %d%d%d%d, %.1f s left",
                      c->isHitched() ? "yes" : "no", c->isCollFrontLeft, c->isCollFrontRight,
                      c->isCollRearLeft, c->isCollRearRight, c->currentTimeLeft);
    return buf;
}

void MissionBot::Finish(const std::string& result) {
    if (MissionArea* a = area_.get())
        Log::Info("MissionBot: {} {} after {:.1f} s ({})", a->areaName(), result, elapsed_, Progress());
    Halt();
    result_ = result;
    phase_ = Phase::Done;
}

void MissionBot::Fail(const std::string& reason) {
    Finish("failed " + std::to_string(level_ + 1) + " " + reason);
}

bool MissionBot::LevelStarted() const {
    // A started level has put its base away; an idle area shows it.
    MissionArea* a = area_.get();
    return a && a->gameObject().activeInHierarchy() && a->baseMarker && !a->baseMarker->activeSelf();
}

void MissionBot::Update() {
    if (phase_ == Phase::Idle || phase_ == Phase::Done) return;
    const float dt = static_cast<float>(Engine::Current().time().deltaTime());
    elapsed_ += dt;
    phaseTime_ += dt;
    MissionArea* a = area_.get();
    GameUIManager* ui = GameUIManager::TryInstance();
    VehicleController* car = Car();
    VehicleBot* hands = Hands();
    if (!a || !ui || !car || !hands) {
        Fail(!a ? "the area is gone" : !ui ? "no mission screens" : "no player car");
        return;
    }
    if (!a->gameObject().activeInHierarchy() && phase_ != Phase::Result) {
        Fail("the area is retired");
        return;
    }
    auto next = [&](Phase p) {
        phase_ = p;
        phaseTime_ = 0.0f;
    };
    if (logEverySeconds > 0.0f && std::fmod(phaseTime_, logEverySeconds) < dt) {
        glm::vec3 p = car->transform().position();
        const DriveControls& in = car->input;
        glm::vec3 aim = hands->points.empty()
                            ? p
                            : hands->points[static_cast<std::size_t>(std::clamp(
                                  hands->currentPoint, 0, static_cast<int>(hands->points.size()) - 1))];
        Log::Info(
            "MissionBot: {} phase {} at {:.1f} s: car at {:.0f} {:.0f}, {:.0f} km/h{}; hands {:.1f} {:.1f} "
            "{:.1f} {:.1f} to {:.0f} {:.0f}; {}",
            a->areaName(), static_cast<int>(phase_) * 10 + ringStage_, phaseTime_, p.x, p.z, car->speed,
            car->driftingNow ? " drifting" : "", in.throttle, in.brake, in.steer, in.handbrake, aim.x, aim.z,
            Progress());
    }
    switch (phase_) {
        case Phase::ToBase: {
            glm::vec3 base = a->transform().position();
            // The start screen is this area's while the car stands in its volume.
            bool atBase = PlanarDistance(car->transform().position(), base) < kBaseReachM;
            if (atBase && ui->isGameScreenActive && Shown(ui->gameStartScreen)) {
                hands->Stop();
                next(Phase::PressStart);
                break;
            }
            bool following = hands->mode == VehicleBot::Mode::FollowPoints && !hands->points.empty() &&
                             PlanarDistance(hands->points.back(), base) < 0.5f;
            // Stop by the base (its sign may stand on the spot), then try again if no screen came.
            if (!following || (hands->finished() && phaseTime_ - stoppedAt_ > 2.0f)) {
                glm::vec3 here = car->transform().position();
                hands->Follow(map_->AroundPosts(here, AroundBoostPads(here, map_->RouteTo(here, base))),
                              cruiseKmh + 20.0f, 5.0f, true);
                hands->stopRadius = kBaseStopM;
                stoppedAt_ = std::numeric_limits<float>::max();
            }
            if (hands->finished() && stoppedAt_ > phaseTime_) stoppedAt_ = phaseTime_;
            if (phaseTime_ > approachSeconds) Fail("stuck");
            break;
        }
        case Phase::PressStart:
            if (!ui->isGameScreenActive || !Shown(ui->gameStartScreen)) {
                if (LevelStarted()) {
                    level_ = a->currentLevel;
                    next(Phase::WaitGo);
                } else if (phaseTime_ > 2.0f) {
                    next(Phase::ToBase);  // rolled out of the volume
                }
                break;
            }
            if (std::fmod(phaseTime_, kTapEverySeconds) < dt && Tap(ui->GameStartButton)) {
                level_ = a->currentLevel;
                next(Phase::WaitGo);
            }
            if (phaseTime_ > 10.0f) Fail("stuck");
            break;
        case Phase::WaitGo:
            hands->Stop();
            // The fade and the move to the start come first; "GO!" sets isGameNow.
            if (phaseTime_ > 1.0f && ui->isGameNow && LevelStarted()) {
                level_ = a->currentLevel;
                followedFrom_ = -1;
                ringStage_ = 0;
                carrierStage_ = -1;
                smashTarget_.Reset();
                next(Phase::Playing);
            } else if (phaseTime_ > 20.0f) {
                Fail("stuck");
            }
            break;
        case Phase::Playing: {
            if (ReadResult()) {
                hands->Stop();
                next(Phase::Result);
                break;
            }
            std::string kind = a->gameKind();
            if (kind == "drift")
                PlayDrift();
            else if (kind == "timeRace")
                PlayTimeRace();
            else if (kind == "smash")
                PlaySmash();
            else
                PlayCarrier();
            if (phaseTime_ > levelSeconds) Fail("stuck");
            break;
        }
        case Phase::Result:
            hands->Stop();
            if (std::fmod(phaseTime_, kTapEverySeconds) < dt && TapResultButtons()) Finish(pending_);
            if (phaseTime_ > 30.0f) Finish(pending_);
            break;
        default:
            break;
    }
}

bool MissionBot::ReadResult() {
    GameUIManager& ui = GameUIManager::Instance();
    MissionArea& a = *area_;
    std::string level = std::to_string(level_ + 1);
    if (Shown(ui.finishedScreen)) {
        won_ = true;
        pending_ = "won " + level + " " + std::to_string(a.levelReward(level_));
        return true;
    }
    if (Shown(ui.faildScreen) || Shown(ui.adNitroScreen)) {
        won_ = false;
        pending_ =
            "failed " + level + " " + (std::string(a.gameKind()) == "drift" ? "short of drift" : "time out");
        return true;
    }
    return false;
}

bool MissionBot::TapResultButtons() {
    GameUIManager& ui = GameUIManager::Instance();
    MissionArea& a = *area_;
    if (won_) {
        bool more = a.currentLevel < a.maxLevel;
        if (Tap(more && continueAfterWin ? ui.finishedContinueButton : ui.finishedLeaveButton)) return true;
        Tap(ui.noThanksButtonReward);  // the double-cash offer comes first
        return false;
    }
    if (Tap(ui.leaveButton)) return true;
    Tap(ui.noThanksButtonNitro);  // the nitro offer comes first
    return false;
}

void MissionBot::FollowCourse(const std::vector<glm::vec3>& gates, int passed, bool drift) {
    VehicleBot& hands = *Hands();
    const float dt = static_cast<float>(Engine::Current().time().deltaTime());
    passed = std::clamp(passed, 0, static_cast<int>(gates.size()));
    if (passed >= static_cast<int>(gates.size())) {
        hands.Stop();
        return;
    }
    // The bot's own count running past the gate the mission waits for means it was missed: go back.
    aheadTime_ = hands.currentPoint > nextGateAt_ || hands.finished() ? aheadTime_ + dt : 0.0f;
    if (passed != followedFrom_ || aheadTime_ > 3.0f) {
        // Gates far apart are joined along the roads.
        std::vector<glm::vec3> route;
        glm::vec3 from = Car()->transform().position();
        nextGateAt_ = -1;
        for (std::size_t i = static_cast<std::size_t>(passed); i < gates.size(); ++i) {
            std::vector<glm::vec3> leg = map_->RouteTo(from, gates[i]);
            route.insert(route.end(), leg.begin(), leg.end());
            if (nextGateAt_ < 0) nextGateAt_ = static_cast<int>(route.size()) - 1;
            from = gates[i];
        }
        route = map_->AroundPosts(Car()->transform().position(),
                                  AroundBoostPads(Car()->transform().position(), route));
        // The next gate's point may have moved off a pad: the nearest to the gate in the route's first leg.
        int limit = std::min(static_cast<int>(route.size()), nextGateAt_ + 8);
        for (int k = 0; k < limit; ++k)
            if (PlanarDistance(route[static_cast<std::size_t>(k)], gates[static_cast<std::size_t>(passed)]) <
                PlanarDistance(route[static_cast<std::size_t>(nextGateAt_)],
                               gates[static_cast<std::size_t>(passed)]))
                nextGateAt_ = k;
        float kmh = drift ? 60.0f : cruiseKmh + 20.0f;
        if (drift)
            hands.DriftThrough(route, kmh, kGateRadiusM + 1.5f);
        else
            hands.Follow(route, kmh, kGateRadiusM, false);
        followedFrom_ = passed;
        aheadTime_ = 0.0f;
    }
}

bool MissionBot::DriftOnARing(glm::vec3 keepClearOf) {
    VehicleController& car = *Car();
    glm::vec3 here = car.transform().position();
    if (ringStage_ == 0) {
        // The nearest open round place whose circle keeps clear of the last gate: passing that gate
        // short of the total loses the level.
        constexpr float kGateClearM = 9.0f;  // half a 14 m gate, which turns to face the car, and half a car
        // The way there must keep clear of that gate too; the nearest place by the way there wins.
        auto entryTo = [&](const MissionBot::DriftRing& r) {
            glm::vec3 out = here - r.centre;
            float a0 = std::atan2(-out.z, out.x);
            return r.centre + r.radius * glm::vec3(std::cos(a0), 0.0f, -std::sin(a0));
        };
        const MissionBot::DriftRing* best = nullptr;
        std::vector<glm::vec3> bestRoute;
        float bestLength = std::numeric_limits<float>::max();
        for (const MissionBot::DriftRing& r : map_->rings) {
            float fromGate = PlanarDistance(r.centre, keepClearOf);
            if (std::fabs(fromGate - r.radius) < r.band + kGateClearM) continue;
            std::vector<glm::vec3> route = map_->AroundPosts(here, map_->RouteTo(here, entryTo(r)));
            float length = 0.0f;
            bool clear = true;
            glm::vec3 a = here;
            for (glm::vec3 b : route) {
                clear = clear && PassDistance(a, b, keepClearOf) > kGateClearM;
                length += PlanarDistance(a, b);
                a = b;
            }
            if (!clear || length >= bestLength) continue;
            best = &r;
            bestRoute = std::move(route);
            bestLength = length;
        }
        if (!best) return false;
        ring_ = *best;
        Log::Info("MissionBot: drifting round {:.0f} {:.0f}, {:.0f} m across, for the drift total",
                  ring_.centre.x, ring_.centre.z, ring_.radius * 2.0f);
        // Round the way the car already turns about the centre, so that it does not turn back first.
        glm::vec3 out = here - ring_.centre, ahead = car.transform().forward();
        ringSense_ = out.x * ahead.z - out.z * ahead.x < 0.0f ? 1.0f : -1.0f;
        Hands()->Follow(bestRoute, cruiseKmh, 6.0f, false);
        ringStage_ = 1;
        return true;
    }
    VehicleBot& hands = *Hands();
    const float dt = static_cast<float>(Engine::Current().time().deltaTime());
    float off = std::fabs(PlanarDistance(here, ring_.centre) - ring_.radius);
    auto slide = [&] {
        hands.DriftRound(RingAhead(), ring_.centre, ringSlideKmh());
        hands.ringBand = ring_.band * 0.4f;
        ringStage_ = 2;
        ringTime_ = 0.0f;
    };
    auto grip = [&] {
        hands.Follow(RingAhead(), ringGripKmh(), 6.0f, false);
        hands.loop = true;
        ringStage_ = 4;
        ringTime_ = 0.0f;
    };
    if (ringStage_ == 1) {
        if (hands.finished()) grip();
        return true;
    }
    // A drift counts once its banner closes, and an unbroken slide never closes it: straighten up
    // every so often, and back onto the circle's line before sliding again.
    ringTime_ += dt;
    if (ringStage_ == 2 && ringTime_ > kRingSlideSeconds)
        grip();
    else if (ringStage_ == 4 && ringTime_ > kRingGripSeconds && off < ring_.band * 0.3f)
        slide();
    return true;
}

std::vector<glm::vec3> MissionBot::RingAhead() const {
    // A sixteenth of a turn apart, the first one ahead of the car.
    glm::vec3 out = Car()->transform().position() - ring_.centre;
    float a0 = std::atan2(-out.z, out.x);
    std::vector<glm::vec3> ring;
    for (int k = 1; k <= 16; ++k) {
        float a = a0 + ringSense_ * static_cast<float>(k) * 0.39269908f;
        ring.push_back(ring_.centre + ring_.radius * glm::vec3(std::cos(a), 0.0f, -std::sin(a)));
    }
    return ring;
}

float MissionBot::ringSlideKmh() const {
    return ring_.onRoad ? kRingSlideKmh - 10.0f : kRingSlideKmh;
}

float MissionBot::ringGripKmh() const {
    // On a road ring the slower pace keeps the car on the line; on a pad a crawl lets the skids stop.
    return ring_.onRoad ? 25.0f : kRingGripKmh;
}

void MissionBot::PlayDrift() {
    auto& d = static_cast<DriftGameManager&>(*area_);
    if (level_ < 0 || level_ >= static_cast<int>(d.DriftLevelsData.size())) return;
    std::vector<glm::vec3> gates = Positions(d.DriftLevelsData[static_cast<std::size_t>(level_)].checkPoints);
    const int n = static_cast<int>(gates.size());
    int passed = d.currentCheckPointValue;
    bool shortOfDrift = d.currentDriftValue < d.requiredDriftValue;
    if (passed == n - 1 && shortOfDrift) {
        // Short of the total before the last gate: slide round an open place until the meter has paid in
        // enough (a drift counts once its banner closes), then take the last gate.
        if (DriftOnARing(gates.back())) return;
        // Nowhere open: circling where the car stands would leave the road, so the last gate ends it.
    }
    if (ringStage_ != 0) {
        ringStage_ = 0;
        followedFrom_ = -1;
    }
    // Once the total is in, the gates are all that is left: grip is surer than a slide.
    if (!shortOfDrift && driftingCourse_) followedFrom_ = -1;
    driftingCourse_ = shortOfDrift;
    FollowCourse(gates, passed, shortOfDrift);
}

void MissionBot::PlayTimeRace() {
    auto& t = static_cast<TimeRaceGameManager&>(*area_);
    if (level_ < 0 || level_ >= static_cast<int>(t.timeRaceLevelsData.size())) return;
    FollowCourse(Positions(t.timeRaceLevelsData[static_cast<std::size_t>(level_)].checkPoints),
                 t.currentCheckPointValue, false);
}

void MissionBot::PlaySmash() {
    auto& s = static_cast<SmashGameManager&>(*area_);
    if (level_ < 0 || level_ >= static_cast<int>(s.smashLevelsData.size())) return;
    VehicleBot& hands = *Hands();
    glm::vec3 here = Car()->transform().position();
    std::vector<glm::vec3> minus;
    std::vector<SmashItem*> plus;
    for (const Ref<GameObject>& g : s.smashLevelsData[static_cast<std::size_t>(level_)].gameItems) {
        if (!g || !g->activeInHierarchy()) continue;
        SmashItem* item = g->GetComponent<SmashItem>();
        if (!item) continue;
        if (item->isPlusPoint)
            plus.push_back(item);
        else
            minus.push_back(g->transform().position());
    }
    SmashItem* target = static_cast<SmashItem*>(smashTarget_.get());
    bool live = target && target->gameObject().activeInHierarchy();
    if (!live || hands.finished()) {
        // The nearest plus item whose run does not pass over a minus item; any, at a cost, otherwise.
        target = nullptr;
        float best = std::numeric_limits<float>::max();
        for (SmashItem* item : plus) {
            glm::vec3 p = item->transform().position();
            float cost = PlanarDistance(here, p);
            for (glm::vec3 m : minus)
                if (PassDistance(here, p, m) < 2.5f) cost += 60.0f;
            if (cost < best) {
                best = cost;
                target = item;
            }
        }
        smashTarget_ = target;
        if (target)
            hands.RamPoint(target->transform().position(), 35.0f);
        else
            hands.Stop();
    }
}

void MissionBot::PlayCarrier() {
    auto& c = static_cast<CarrierGameManager&>(*area_);
    VehicleBot& hands = *Hands();
    TrailerLink* link = c.tempTrailer ? c.tempTrailer->GetComponent<TrailerLink>() : nullptr;
    if (!link) {
        hands.Stop();
        return;
    }
    Transform& t = link->transform();
    if (!link->isAttached()) {
        glm::vec3 hitch = t.TransformPoint(link->hitchPoint);
        bool moved = PlanarDistance(hitch, hands.reverseTarget) > 1.0f;
        if (carrierStage_ != 0 || moved || (hands.finished() && phaseTime_ > 1.0f)) {
            hands.hitchOffset = link->carHitchPoint;
            hands.ReverseTo(hitch, t.forward());
            carrierStage_ = 0;
        }
        return;
    }
    if (carrierStage_ == 1 || !Shown(c.trailerFinishArea)) return;
    Transform& bay = c.trailerFinishArea->transform();
    glm::vec3 axis = bay.forward();
    axis.y = 0.0f;
    axis = glm::normalize(axis);
    glm::vec3 centre = bay.position();
    // Come in along the bay from the side the car is on.
    if (glm::dot(axis, centre - Car()->transform().position()) < 0.0f) axis = -axis;
    float carAhead = -link->carHitchPoint.z + link->hitchPoint.z;
    hands.TowTo(centre + axis * carAhead, axis);
    carrierStage_ = 1;
}

}  // namespace tv
