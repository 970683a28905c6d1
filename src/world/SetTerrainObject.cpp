#include "world/SetTerrainObject.h"

namespace tv {
void SetTerrainObject::OnTriggerEnter(Collider&) {}
void SetTerrainObject::OpenTerrainRenderUpDown() {}
void SetTerrainObject::OpenTerrainRender() {}
}  // namespace tv
