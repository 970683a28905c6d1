#include "world/Decorations.h"

namespace tv {
void Lighthouse::LateUpdate() {}
void WindTurbine::Start() {}
void WindTurbine::Update() {}
void Zeeplin::Start() {}
void PlaneController::SetPlane() {}
void Projectile::Start() {}
void Projectile::Update() {}
}  // namespace tv
