#pragma once
// Skid marks: dark strips on the ground where tyres slide, all in one dynamic mesh drawn with one draw
// call. Segments live in a ring buffer (the oldest is reused when it is full) and fade out over the
// last part of their life (about a minute in all). One SkidMarks object per scene; it samples the
// wheels of the cars it tracks (the player vehicle by default) after every physics step, so it needs
// no vehicle event (onSkidSegment stays for the scoring and others). Code may also add segments directly.
//
// The mesh is in world space: leave the object at the origin, unrotated.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Color.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {

class Mesh;
class Material;
class MeshRenderer;
class VehicleController;

class SkidMarks final : public Component {
  public:
    int maxSegments = 4096;
    float lifetimeSeconds = 60.0f;
    float fadeSeconds = 15.0f;        // the last part of the life over which a mark fades out
    float minSegmentLengthM = 0.45f;  // shorter pieces are merged into the next one
    float maxSegmentLengthM = 4.0f;   // longer gaps (a teleport) break the strip
    float liftM = 0.02f;              // above the ground, against z-fighting
    Color color{0.035f, 0.035f, 0.04f, 1.0f};
    float maxAlpha = 0.85f;
    float fadeRefreshSeconds = 0.5f;  // how often fading alone rebuilds the mesh
    bool trackPlayerVehicle = true;

    void Track(VehicleController& car);
    void Untrack(VehicleController& car);

    // Adds one piece of strip `stripId` (one per wheel: consecutive pieces of a strip join without
    // gaps). A piece that starts away from the strip's end begins a new strip.
    void AddSegment(const SkidSegment& segment, std::uint64_t stripId);
    // Ends a strip: the next piece with this id starts afresh.
    void BreakStrip(std::uint64_t stripId);
    void Clear();

    std::size_t liveSegmentCount() const { return count_; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    // Alpha a segment of this age is drawn with, before its intensity.
    float FadeAt(float ageSeconds) const;
    // Rebuilds the mesh now if anything changed (LateUpdate does it once per frame).
    void RebuildIfDirty();

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    struct Quad {
        glm::vec3 corners[4];  // start left, start right, end right, end left
        glm::vec3 normal;
        float intensity;
        double bornTime;
    };
    struct Strip {
        std::uint64_t id = 0;
        bool started = false;    // anchor is set
        bool hasEdge = false;    // a quad was laid: the next one starts at its end edge
        glm::vec3 anchor{0.0f};  // where the next quad starts
        glm::vec3 endLeft{0.0f}, endRight{0.0f};
        float intensity = 0.0f;  // strongest slide since the last quad
    };
    struct TrackedCar {
        Ref<VehicleController> car;
    };
    Strip& StripFor(std::uint64_t id);
    void Sample(VehicleController& car);
    void PushQuad(const Quad& q);
    void ExpireOld(double now);
    void Rebuild(double now);
    double Now() const;

    std::vector<Quad> ring_;
    std::size_t head_ = 0;   // next slot written
    std::size_t count_ = 0;  // live quads, the newest ending just before head_
    std::vector<Strip> strips_;
    std::vector<TrackedCar> tracked_;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    bool dirty_ = false;
    double lastRebuild_ = -1.0;
};

}  // namespace tv
