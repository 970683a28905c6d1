// Contact and trigger collection after a step, and the one place where their callbacks run.
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

using physics_detail::ColliderOfHit;
using physics_detail::InfoOf;
using physics_detail::ToGlm;

namespace {

// Touching means at least one point closer than this (Bullet keeps points a little apart too).
constexpr float kTouchDistance = 0.01f;

// One entry per pair of touching colliders, summed over the contact points the pair has in this
// step. The order of a and b follows their keys rather than Bullet's body order, so the normals
// and the impulse must be turned to match it.
struct StepContact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::vector<ContactPoint> points;  // normals from b towards a
    glm::vec3 impulseOnA{0.0f};
};

// Components on the collider's object, then on its body's object when that is another object.
template <class F>
void ForEachReceiver(Collider& c, F&& f) {
    // The receivers are gathered first and called afterwards, because a callback may add, remove
    // or destroy components while the lists are being walked. The Ref yields null for a destroyed
    // target, and the enabled check is made just before the call, so a component switched off by
    // an earlier receiver is skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& comp : c.gameObject().components()) targets.emplace_back(comp.get());
    Rigidbody* rb = c.attachedRigidbody();
    if (rb && &rb->gameObject() != &c.gameObject()) {
        for (const auto& comp : rb->gameObject().components()) targets.emplace_back(comp.get());
    }
    for (auto& t : targets) {
        Component* comp = t.get();
        if (comp && comp->isActiveAndEnabled()) f(*comp);
    }
}

// Velocity of the body's material at world point p: linear velocity plus spin times arm. With
// velocity (10,0,0), spin (0,2,0) and p one unit along z from the centre of mass, the result is
// (12,0,0). No body counts as standing still.
glm::vec3 PreStepPointVelocity(Rigidbody* rb, glm::vec3 p) {
    if (!rb) return glm::vec3(0.0f);
    return rb->preStepVelocity() + glm::cross(rb->preStepAngularVelocity(), p - rb->worldCenterOfMass());
}

// Builds the collision as seen by self, so the collider, body and object named in it are the other
// side's. With c null, as on exit, the contacts, impulse and relative velocity keep their
// defaults.
Collision MakeCollision(Collider& self, Collider& other, const StepContact* c, bool selfIsA) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other.gameObject();
    if (c) {
        // Each point is copied, since the same contact serves both sides and only b's view has its
        // normals flipped. Either way the normal ends up pointing towards self.
        for (ContactPoint p : c->points) {
            if (!selfIsA) p.normal = -p.normal;
            col.contacts.push_back(p);
        }
        col.impulse = selfIsA ? c->impulseOnA : -c->impulseOnA;
        glm::vec3 at = c->points.empty() ? self.transform().position() : c->points.front().point;
        // Velocity of self as seen from other: a body moving at (10,0,0) into a static collider
        // gets (10,0,0), and the opposite view gets (-10,0,0).
        col.relativeVelocity = PreStepPointVelocity(self.attachedRigidbody(), at) -
                               PreStepPointVelocity(other.attachedRigidbody(), at);
    }
    return col;
}

}  // namespace

// Works in three stages: gather this step's touching pairs, compare them with the pairs of the
// last step to make events, then run the callbacks. Callbacks come last because they can change
// the world, which must not happen while the manifolds are being read.
void PhysicsWorld::CollectAndDispatch() {
    std::map<Impl::PairKey, StepContact> now;
    btCollisionDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!InfoOf(o0) || !InfoOf(o1)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // The distance is negative when the shapes overlap, so -0.02 counts as touching and
            // 0.03 does not.
            if (pt.getDistance() > kTouchDistance) continue;
            // The indices pick the part of a compound that was hit, so one manifold between two
            // bodies can feed several collider pairs.
            Collider* a = ColliderOfHit(o0, pt.m_index0);
            Collider* b = ColliderOfHit(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            ContactPoint cp{ToGlm(pt.getPositionWorldOnB()), ToGlm(pt.m_normalWorldOnB), pt.getDistance()};
            glm::vec3 impulse = ToGlm(pt.m_normalWorldOnB) * pt.getAppliedImpulse();
            // Order the pair by id so that A and B do not swap between steps.
            if (KeyOf(a) > KeyOf(b)) {
                // After the swap the normal must again run from b to a, and the impulse must act
                // on the new a: an upward (0,1,0) becomes (0,-1,0).
                std::swap(a, b);
                cp.normal = -cp.normal;
                impulse = -impulse;
            }
            StepContact& sc = now[{KeyOf(a), KeyOf(b)}];
            sc.a = a;
            sc.b = b;
            sc.points.push_back(cp);
            sc.impulseOnA += impulse;
        }
    }

    enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        StepContact contact;
    };
    std::vector<Event> events;
    std::map<Impl::PairKey, Impl::Pair> touching;
    for (auto& [key, sc] : now) {
        // One trigger is enough to make the whole pair a trigger pair.
        bool trigger = sc.a->isTrigger || sc.b->isTrigger;
        bool was = impl_->touching.count(key) > 0;
        // The trigger flag is stored with the pair, because the exit event is chosen a step later
        // without reading the colliders.
        touching[key] = Impl::Pair{Ref<Collider>(sc.a), Ref<Collider>(sc.b), trigger};
        if (trigger) {
            events.push_back({was ? Kind::TriggerStay : Kind::TriggerEnter, sc.a, sc.b, {}});
        } else if (!was) {
            // A solid pair that was already touching produces no event; only trigger pairs report
            // a stay.
            events.push_back({Kind::CollisionEnter, sc.a, sc.b, sc});
        }
    }
    for (auto& [key, pair] : impl_->touching) {
        if (now.count(key)) continue;
        events.push_back({pair.trigger ? Kind::TriggerExit : Kind::CollisionExit, pair.a, pair.b, {}});
    }
    // Replaced before the callbacks run, as assigning it afterwards would overwrite any change
    // they made to it.
    impl_->touching = std::move(touching);

    for (Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        // A collider destroyed since the step has no one left to tell about.
        if (!a || !b) continue;
        switch (e.kind) {
            case Kind::TriggerEnter:
                ForEachReceiver(*a, [&](Component& c) { c.OnTriggerEnter(*b); });
                // Both references are read again, since a's receivers may have destroyed either
                // collider.
                if ((b = e.b.get()) && (a = e.a.get()))
                    ForEachReceiver(*b, [&](Component& c) { c.OnTriggerEnter(*a); });
                break;
            case Kind::TriggerStay:
                ForEachReceiver(*a, [&](Component& c) { c.OnTriggerStay(*b); });
                if ((b = e.b.get()) && (a = e.a.get()))
                    ForEachReceiver(*b, [&](Component& c) { c.OnTriggerStay(*a); });
                break;
            case Kind::TriggerExit:
                ForEachReceiver(*a, [&](Component& c) { c.OnTriggerExit(*b); });
                if ((b = e.b.get()) && (a = e.a.get()))
                    ForEachReceiver(*b, [&](Component& c) { c.OnTriggerExit(*a); });
                break;
            case Kind::CollisionEnter: {
                // Both views are built before any receiver runs, so b's side is told of the same
                // state as a's even if a's receivers change something.
                Collision ca = MakeCollision(*a, *b, &e.contact, true);
                Collision cb = MakeCollision(*b, *a, &e.contact, false);
                ForEachReceiver(*a, [&](Component& c) { c.OnCollisionEnter(ca); });
                if ((b = e.b.get()) && e.a.get())
                    ForEachReceiver(*b, [&](Component& c) { c.OnCollisionEnter(cb); });
                break;
            }
            case Kind::CollisionExit: {
                Collision ca = MakeCollision(*a, *b, nullptr, true);
                Collision cb = MakeCollision(*b, *a, nullptr, false);
                ForEachReceiver(*a, [&](Component& c) { c.OnCollisionExit(ca); });
                if ((b = e.b.get()) && e.a.get())
                    ForEachReceiver(*b, [&](Component& c) { c.OnCollisionExit(cb); });
                break;
            }
        }
    }
}

}  // namespace tv
