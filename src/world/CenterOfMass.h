#pragma once
// Sets the physics body's centre of mass to the local position of a marker object, before the first
// frame.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

class CenterOfMass : public Component {
  public:
    Ref<Rigidbody> rb;
    Ref<GameObject> massPosition;

    void Start() override;
};

}  // namespace tv
