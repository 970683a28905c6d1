#include "world/TraumaInducer.h"

namespace tv {
void TraumaInducer::Start() {}
}  // namespace tv
