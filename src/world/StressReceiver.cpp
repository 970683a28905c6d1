#include "world/StressReceiver.h"

namespace tv {
void StressReceiver::InduceStress(float) {}
void StressReceiver::LateUpdate() {}
}  // namespace tv
