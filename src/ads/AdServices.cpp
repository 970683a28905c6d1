/*
 * Finds the engine-wide service slots and, in the input phase, delivers consent events before
 * advert events.
 */
#include "ads/AdServices.h"

#include "platform/engine/Engine.h"

namespace tv {

AdServices& AdServices::Get() {
    return Engine::Current().GetService<AdServices>();
}

void AdServices::OnInputPhase() {
    if (consent) consent->DeliverEvents();
    if (sdk) sdk->DeliverEvents();
}

}  // namespace tv
