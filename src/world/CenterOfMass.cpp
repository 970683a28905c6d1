/*
 * Copies a marker's parent-relative position into the body once, at Start; a missing body or
 * marker leaves the body as it was.
 */
#include "world/CenterOfMass.h"

namespace tv {

void CenterOfMass::Start() {
    if (!rb) rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
    Rigidbody* body = rb.get();
    GameObject* marker = massPosition.get();
    if (body && marker) body->SetCenterOfMass(marker->transform().localPosition());
}

}  // namespace tv
