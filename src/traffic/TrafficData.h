#pragma once
// Marks a scene object as part of the road-network traffic; it carries nothing and does nothing.
#include "platform/engine/Component.h"

namespace tv::traffic {

class TrafficData final : public Component {};

}  // namespace tv::traffic
