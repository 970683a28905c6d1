#include "world/ObjectManager.h"

namespace tv {
void ObjectManager::Start() {}
void ObjectManager::Update() {}
void ObjectManager::FindPlayer() {}
}  // namespace tv
