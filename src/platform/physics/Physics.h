#pragma once
// The physics layer: rigid bodies, colliders, triggers, layers and queries on Bullet 3, stepped by
// PhysicsWorld at the engine's fixed step. Game and package code include this header and use the
// components (Rigidbody, BoxCollider...) and the Physics helpers below, which act on the current
// engine's world. Layer 21 holds the player car's shapes; layer 7 is free for smash props.
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

struct Physics {
    static PhysicsWorld& World() { return Engine::Current().GetService<PhysicsWorld>(); }

    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                        std::uint32_t layerMask = LayerMask::kEverything, bool includeTriggers = false) {
        return World().Raycast(origin, direction, maxDistance, hit, layerMask, includeTriggers);
    }
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1.0e5f,
                        std::uint32_t layerMask = LayerMask::kEverything) {
        RaycastHit hit;
        return World().Raycast(origin, direction, maxDistance, hit, layerMask);
    }
    static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                              std::uint32_t layerMask = LayerMask::kEverything,
                                              bool includeTriggers = false) {
        return World().RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers);
    }
    static bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                           RaycastHit& hit, std::uint32_t layerMask = LayerMask::kEverything,
                           bool includeTriggers = false) {
        return World().SphereCast(origin, radius, direction, maxDistance, hit, layerMask, includeTriggers);
    }
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) {
        World().IgnoreLayerCollision(a, b, ignore);
    }
    static bool GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }
    static glm::vec3 gravity() { return World().gravity(); }
    static void SetGravity(glm::vec3 g) { World().SetGravity(g); }
};

}  // namespace tv
