/*
 * Steps a trailer through three states in FixedUpdate: armed and looking for a car, towing while
 * joint_ is nonzero, and disarmed until the hitch points have separated. While free it offers cars
 * to TryHitch; while towing it only checks that car and joint still exist. Hitch changes pass
 * through RaiseHitch to StepEventQueue, so listeners run after the step. BuildTrailer assembles an
 * object for this component to work on.
 */
#include "platform/vehicle/TrailerLink.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/StepEventQueue.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

void TrailerLink::DetachTrailer() {
    if (joint_) {
        if (PhysicsWorld* w = Engine::Current().FindService<PhysicsWorld>()) w->DestroyJoint(joint_);
    }
    joint_ = 0;
    towing_.Reset();
    // Otherwise the next FixedUpdate could find the points still together and hitch again at once.
    // No onHitch is raised here.
    armed_ = false;
}

void TrailerLink::OnDisable() {
    DetachTrailer();
}

void TrailerLink::RaiseHitch(bool attached) {
    // AfterStep keeps one entry per source and callback, so changes are collected here and
    // delivered in order by one call.
    pendingHitch_.push_back(attached);
    StepEventQueue::AfterStep(*this, [](Component& c) {
        auto& link = static_cast<TrailerLink&>(c);
        std::vector<bool> changes;
        // Emptied before invoking, so a listener that causes another change does not alter the
        // vector being walked.
        std::swap(changes, link.pendingHitch_);
        for (bool on : changes) link.onHitch.Invoke(on);
    });
}

bool TrailerLink::TryHitch(VehicleController& car) {
    Rigidbody* mine = GetComponent<Rigidbody>();
    Rigidbody* theirs = car.rigid();
    if (!mine || !theirs) return false;
    glm::vec3 a = transform().TransformPoint(hitchPoint);
    glm::vec3 b = car.transform().TransformPoint(carHitchPoint);
    float d = glm::distance(a, b);
    if (!armed_) {
        // Re-arm once the points have separated, so that a detached trailer does not snap back.
        if (d > attachDistance * 1.5f) armed_ = true;
        return false;
    }
    if (d > attachDistance) return false;
    int id = Engine::Current().GetService<PhysicsWorld>().CreateBallJoint(*mine, *theirs, b);
    // An id of 0 means no joint. Nothing has changed yet, so a later step can try again.
    if (!id) return false;
    joint_ = id;
    towing_ = Ref<VehicleController>(car);
    RaiseHitch(true);
    return true;
}

void TrailerLink::FixedUpdate() {
    if (joint_) {
        // The car went away (destroyed or disabled): the joint is gone with it.
        PhysicsWorld& w = Engine::Current().GetService<PhysicsWorld>();
        if (!towing_ || !w.HasJoint(joint_)) {
            joint_ = 0;
            towing_.Reset();
            armed_ = false;
            RaiseHitch(false);
        }
        return;
    }
    if (onlyPlayerVehicle) {
        if (VehicleController* p = VehicleRegistry::Get().playerVehicle().get()) TryHitch(*p);
        return;
    }
    for (VehicleController* c : FindObjectsOfType<VehicleController>()) {
        // The trailer may carry a VehicleController itself, as BuildTrailer's does, and must not
        // hitch to its own.
        if (&c->gameObject() == &gameObject()) continue;
        if (TryHitch(*c)) return;
    }
}

TrailerLink& BuildTrailer(const TrailerDef& def, GameObject& root) {
    root.SetTag("Trailer");
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.mass = def.massKg;
    GameObject& body = GameObject::Create("Trailer Body", &root.transform());
    body.SetTag("Trailer");
    // The underside sits 0.35 above the root: a body 0.5 high has its centre at 0.6.
    body.transform().SetLocalPosition({0.0f, 0.35f + def.bodySize.y * 0.5f, 0.0f});
    body.AddComponent<BoxCollider>().size = def.bodySize;
    std::vector<VehicleWheel*> wheels;
    for (int i = 0; i < 2; ++i) {
        GameObject& wo = GameObject::Create(i == 0 ? "Wheel L" : "Wheel R", &root.transform());
        wo.SetTag("Trailer");
        wo.transform().SetLocalPosition(
            {(i == 0 ? -0.5f : 0.5f) * def.trackWidth, def.wheelRadius + 0.1f, def.axleZ});
        VehicleWheel& w = wo.AddComponent<VehicleWheel>();
        w.radius = def.wheelRadius;
        w.brakeTorque = 800.0f;
        w.suspensionSpring = {25000.0f, 3000.0f, 0.5f};
        GameObject& model = GameObject::Create("wheelModel", &wo.transform());
        w.wheelModel = Ref<GameObject>(model);
        wheels.push_back(&w);
    }
    // A small jockey wheel under the towbar keeps the trailer level when it stands alone.
    {
        GameObject& wo = GameObject::Create("Jockey Wheel", &root.transform());
        wo.SetTag("Trailer");
        // Under the towbar, 40% of the way out: z 2.32 by default, with the hitch point at 2.8.
        wo.transform().SetLocalPosition(
            {0.0f, 0.12f + 0.1f, def.bodySize.z * 0.5f + def.towbarLength * 0.4f});
        VehicleWheel& w = wo.AddComponent<VehicleWheel>();
        w.radius = 0.12f;
        w.brakeTorque = 0.0f;
        w.inertia = 0.1f;
        w.suspensionSpring = {20000.0f, 2500.0f, 0.5f};
        // Put at index 0, ahead of "Wheel L" and "Wheel R".
        wheels.insert(wheels.begin(), &w);
    }
    VehicleController& c = root.AddComponent<VehicleController>();
    c.engineRunning = false;
    c.carName = "Trailer";
    c.SetWheels(wheels);
    // 0.4 ahead of the axle, so the weight rests partly on the jockey wheel instead of tipping the
    // trailer backwards.
    rb.SetCenterOfMass({0.0f, 0.6f, def.axleZ + 0.4f});
    TrailerLink& link = root.AddComponent<TrailerLink>();
    link.hitchPoint = {0.0f, 0.45f, def.bodySize.z * 0.5f + def.towbarLength};
    return link;
}

}  // namespace tv
