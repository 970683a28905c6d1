/*
 * Turns sliding wheels into fading strips on the ground, all held in one mesh. Each fixed step
 * samples the player's car and the tracked cars, and every wheel feeds AddSegment under its own
 * strip id. AddSegment joins successive contact points into quads and stores them in a ring of
 * fixed capacity. LateUpdate drops expired quads and rebuilds the mesh when the ring has changed
 * or the fade is due for a refresh. Awake creates the mesh and material that this relies on.
 */
#include "platform/vehicleview/SkidMarks.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {
namespace {

// How hard a wheel slides, 0.3..1, from its slips against the default skid thresholds.
float SlideIntensity(const VehicleWheel& w) {
    // The larger ratio decides. At a threshold the result is 0.3 and from twice the threshold it
    // is 1; a sideways slip of 0.30 alone gives 0.5 * 0.7 + 0.3 = 0.65.
    float over = std::max(std::fabs(w.forwardSlip) / 0.25f, std::fabs(w.sidewaysSlip) / 0.20f);
    return std::clamp(over - 1.0f, 0.0f, 1.0f) * 0.7f + 0.3f;
}

std::uint64_t StripIdOf(const VehicleController& car, std::size_t wheel) {
    ObjectId id = car.objectId();
    // The wheel takes the low 8 bits, the index starts at bit 8 and the generation at bit 40, so
    // objects with the same index but another generation do not continue each other's strips.
    return (static_cast<std::uint64_t>(id.index) << 8 | wheel) ^
           (static_cast<std::uint64_t>(id.generation) << 40);
}

}  // namespace

double SkidMarks::Now() const {
    return Engine::Current().time().time;
}

void SkidMarks::Awake() {
    mesh_ = Mesh::Create("SkidMarks");
    material_ = Material::Create(ShaderKind::Lit, "SkidMarks");
    material_->blend = BlendMode::Alpha;
    material_->doubleSided = true;
    material_->SetColorMain({1.0f, 1.0f, 1.0f, 1.0f});
    material_->SetFloat("_Glossiness", 0.15f);
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r) r = &gameObject().AddComponent<MeshRenderer>();
    r->SetMesh(mesh_);
    r->SetSharedMaterial(material_);
    r->castShadows = false;
}

void SkidMarks::Track(VehicleController& car) {
    for (const TrackedCar& t : tracked_) {
        if (t.car.get() == &car) return;
    }
    tracked_.push_back({Ref<VehicleController>(car)});
}

void SkidMarks::Untrack(VehicleController& car) {
    // Also clears out entries whose car no longer exists.
    std::erase_if(tracked_, [&](const TrackedCar& t) { return !t.car || t.car.get() == &car; });
}

void SkidMarks::FixedUpdate() {
    VehicleController* player = trackPlayerVehicle ? VehicleRegistry::Get().playerVehicle().get() : nullptr;
    if (player) Sample(*player);
    std::erase_if(tracked_, [](const TrackedCar& t) { return !t.car; });
    for (const TrackedCar& t : tracked_) {
        // A player car that is tracked as well was already sampled above; a second sample in the
        // same step is avoided.
        if (VehicleController* c = t.car.get(); c && c != player) Sample(*c);
    }
}

void SkidMarks::Sample(VehicleController& car) {
    std::vector<VehicleWheel*> wheels = car.wheels();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const VehicleWheel& w = *wheels[i];
        std::uint64_t id = StripIdOf(car, i);
        if (!w.isSkidding || !w.isGrounded) {
            BreakStrip(id);
            continue;
        }
        SkidSegment seg;
        // Both ends are the same point because the strip's anchor remembers where the last piece
        // ended. The first sample of a skid therefore only sets the anchor.
        seg.from = w.contactPoint;
        seg.to = w.contactPoint;
        seg.normal = w.contactNormal;
        seg.width = w.width;
        seg.intensity = SlideIntensity(w);
        AddSegment(seg, id);
    }
}

// BreakStrip resets an entry but leaves it in the list, so the same wheel finds it again here.
SkidMarks::Strip& SkidMarks::StripFor(std::uint64_t id) {
    for (Strip& s : strips_) {
        if (s.id == id) return s;
    }
    Strip s;
    s.id = id;
    strips_.push_back(s);
    return strips_.back();
}

void SkidMarks::BreakStrip(std::uint64_t id) {
    for (Strip& s : strips_) {
        if (s.id == id) {
            s.started = s.hasEdge = false;
            s.intensity = 0.0f;
            return;
        }
    }
}

void SkidMarks::AddSegment(const SkidSegment& segment, std::uint64_t stripId) {
    // NaN fails every comparison, so it would slip past the length tests below and end up in the
    // anchor and the mesh.
    if (!std::isfinite(segment.to.x) || !std::isfinite(segment.to.y) || !std::isfinite(segment.to.z)) return;
    Strip& s = StripFor(stripId);
    // Catches a jump between two calls. The strip restarts at the new place instead of stretching
    // across the gap.
    if (s.started && glm::length(segment.from - s.anchor) > maxSegmentLengthM) s.started = s.hasEdge = false;
    if (!s.started) {
        s.started = true;
        s.hasEdge = false;
        s.anchor = segment.from;
        s.intensity = 0.0f;
    }
    // Keeps the strongest slide since the last quad, so a short peak survives when small steps are
    // merged.
    s.intensity = std::max(s.intensity, std::clamp(segment.intensity, 0.0f, 1.0f));
    glm::vec3 d = segment.to - s.anchor;
    float length = glm::length(d);
    // The anchor stays put, so short steps add up: with a minimum of 0.2 m, straight steps of 0.08
    // m produce a quad on the third, at 0.24 m.
    if (length < std::max(0.01f, minSegmentLengthM)) return;  // merged into the next piece
    if (length > maxSegmentLengthM) {
        // A jump (teleport, respawn): no strip across it.
        s.anchor = segment.to;
        s.hasEdge = false;
        return;
    }
    glm::vec3 n = glm::length(segment.normal) > 1e-4f ? glm::normalize(segment.normal) : glm::vec3(0, 1, 0);
    glm::vec3 side = glm::cross(n, d / length);
    if (glm::length(side) < 1e-4f) return;  // sliding straight along the normal: nothing to draw
    side = glm::normalize(side) * (0.5f * std::max(0.01f, segment.width));
    // Raises the strip along the normal, since surfaces in the same plane would flicker against
    // each other.
    glm::vec3 lift = n * liftM;

    Quad q;
    // Reusing the previous end edge keeps the strip closed in bends, where a freshly computed edge
    // would leave a wedge. Corners run start left, start right, end right, end left.
    if (s.hasEdge) {
        q.corners[0] = s.endLeft;
        q.corners[1] = s.endRight;
    } else {
        q.corners[0] = s.anchor - side + lift;
        q.corners[1] = s.anchor + side + lift;
    }
    q.corners[2] = segment.to + side + lift;
    q.corners[3] = segment.to - side + lift;
    q.normal = n;
    q.intensity = s.intensity;
    q.bornTime = Now();
    PushQuad(q);

    s.endRight = q.corners[2];
    s.endLeft = q.corners[3];
    s.hasEdge = true;
    s.anchor = segment.to;
    s.intensity = 0.0f;
}

void SkidMarks::PushQuad(const Quad& q) {
    std::size_t capacity = static_cast<std::size_t>(std::max(1, maxSegments));
    // Covers the first use and any change of maxSegments; a change discards all marks laid so far.
    if (ring_.size() != capacity) {
        ring_.assign(capacity, Quad{});
        head_ = count_ = 0;
    }
    ring_[head_] = q;
    head_ = (head_ + 1) % capacity;
    count_ = std::min(count_ + 1, capacity);  // a full ring drops its oldest
    dirty_ = true;
}

void SkidMarks::Clear() {
    count_ = head_ = 0;
    // Forgetting the strips stops the next quad from joining an edge that was just removed.
    strips_.clear();
    dirty_ = true;
}

float SkidMarks::FadeAt(float age) const {
    if (age >= lifetimeSeconds) return 0.0f;
    float fade = std::clamp(fadeSeconds, 0.0f, lifetimeSeconds);
    // With a lifetime of 20 s and a fade of 5 s, marks stay at full strength until 15 s and are at
    // 0.5 by 17.5 s.
    float start = lifetimeSeconds - fade;
    if (age <= start || fade <= 0.0f) return 1.0f;
    return 1.0f - (age - start) / fade;
}

void SkidMarks::ExpireOld(double now) {
    while (count_ > 0) {
        // head_ is the next slot to write, so the oldest lies count_ slots behind it. Adding the
        // size first keeps the unsigned sum from wrapping: head 2, count 5, size 8 gives slot 5.
        std::size_t oldest = (head_ + ring_.size() - count_) % ring_.size();
        // Quads are stored in order of birth, so the first one young enough ends the search.
        if (now - ring_[oldest].bornTime < lifetimeSeconds) break;
        --count_;
        dirty_ = true;
    }
}

void SkidMarks::LateUpdate() {
    RebuildIfDirty();
}

void SkidMarks::RebuildIfDirty() {
    double now = Now();
    ExpireOld(now);
    // Unchanged marks still need a periodic rebuild because their fade is baked into the vertex
    // colours. Expiry sets dirty_, so the last mark to go also gets a rebuild that empties the
    // mesh.
    if (!dirty_ && (count_ == 0 || now - lastRebuild_ < fadeRefreshSeconds)) return;
    Rebuild(now);
}

void SkidMarks::Rebuild(double now) {
    dirty_ = false;
    lastRebuild_ = now;
    if (!mesh_) return;
    Mesh& m = *mesh_;
    m.positions.resize(count_ * 4);
    m.normals.resize(count_ * 4);
    m.colors.resize(count_ * 4);
    m.indices.resize(count_ * 6);
    m.uvs.clear();
    std::size_t start = ring_.empty() ? 0 : (head_ + ring_.size() - count_) % ring_.size();
    // Corners are kept in world space, so they are brought into this object's space at each
    // rebuild.
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    for (std::size_t k = 0; k < count_; ++k) {
        const Quad& q = ring_[(start + k) % ring_.size()];
        Color c = color;
        c.a = maxAlpha * q.intensity * FadeAt(static_cast<float>(now - q.bornTime));
        std::uint32_t packed = PackRgba8(c);
        std::uint32_t base = static_cast<std::uint32_t>(k * 4);
        for (int v = 0; v < 4; ++v) {
            m.positions[base + v] = glm::vec3(toLocal * glm::vec4(q.corners[v], 1.0f));
            m.normals[base + v] = q.normal;
            m.colors[base + v] = packed;
        }
        // Wound counter-clockwise seen from the normal's side.
        const std::uint32_t tri[6] = {0, 2, 1, 0, 3, 2};
        // Two triangles share the diagonal from corner 0 to 2; for k = 2 the indices are 8, 10, 9
        // and 8, 11, 10.
        for (int i = 0; i < 6; ++i) m.indices[k * 6 + i] = base + tri[i];
    }
    m.Changed();
}

}  // namespace tv
