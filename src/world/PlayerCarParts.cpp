/*
 * Builds child objects under a car and returns them. The roof takes its measures and layer from
 * the car's body box, or from built-in sizes and the car's own layer if there is none. The sound
 * object gets its clip here, in time for the feed, which reads it only after its start delay.
 * Neither function looks for an existing part, so each is meant to run once per car.
 */
#include "world/PlayerCarParts.h"

#include <algorithm>
#include <vector>

#include "platform/physics/Collider.h"
#include "world/EngineSoundRpmFeed.h"
#include "world/MobileEngineSound.h"
#include "world/Teleporter.h"

namespace tv {

GameObject& AddRoofShape(VehicleController& car) {
    Transform& root = car.transform();
    glm::vec3 bodyCentre{0.0f, 0.6f, 0.0f}, bodySize{1.8f, 0.7f, 4.4f};
    int layer = car.gameObject().layer();
    if (Transform* body = root.Find("Body Collider")) {
        if (auto* box = body->gameObject().GetComponent<BoxCollider>()) {
            // The sum is in the car root's space provided the body object is neither rotated nor
            // scaled.
            bodyCentre = body->localPosition() + box->center;
            bodySize = box->size;
            layer = body->gameObject().layer();
        }
    }
    GameObject& roof = GameObject::Create(kRoofObjectName, &root);
    roof.SetTag(Teleporter::kRoofTag);
    roof.SetLayer(layer);
    // At a body height of 0.7 a quarter is 0.175, so 0.08 is used; the roof's centre then sits
    // 0.35 - 0.04 = 0.31 above the body's, which makes the two tops level.
    const float thickness = std::min(0.08f, bodySize.y * 0.25f);
    roof.transform().SetLocalPosition(bodyCentre +
                                      glm::vec3(0.0f, bodySize.y * 0.5f - thickness * 0.5f, 0.0f));
    roof.AddComponent<BoxCollider>().size = {bodySize.x * 0.6f, thickness, bodySize.z * 0.45f};
    return roof;
}

GameObject& AddEngineSound(VehicleController& car) {
    GameObject& sound = GameObject::Create(kEngineSoundObjectName, &car.transform());
    sound.transform().SetLocalPosition({0.0f, 0.5f, 1.2f});
    sound.AddComponent<MobileEngineSound>();
    EngineSoundRpmFeed& feed = sound.AddComponent<EngineSoundRpmFeed>();
    // A short silent loop: what the car's own engine sources get in place of their clips.
    static const int kRate = 44100;
    // A tenth of a second of zeros, 4410 samples in one channel.
    feed.noneClip = AudioClip::FromFloat("none", 1, kRate, std::vector<float>(kRate / 10, 0.0f));
    return sound;
}

}  // namespace tv
