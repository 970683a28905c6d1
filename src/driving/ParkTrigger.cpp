#include "driving/ParkTrigger.h"

#include "driving/CarrierGameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace tv {

namespace {

bool IsTrailer(const Collider& other) {
    return other.gameObject().CompareTag("Trailer");
}

}  // namespace

void ParkTrigger::Report(bool covered) {
    if (CarrierGameManager* m = carrierGameManager.get()) m->SetCorner(*this, covered);
}

void ParkTrigger::OnTriggerEnter(Collider& other) {
    if (!IsTrailer(other)) return;
    if (overlaps_++ == 0) Report(true);
}

void ParkTrigger::OnTriggerExit(Collider& other) {
    if (!IsTrailer(other) || overlaps_ == 0) return;
    if (--overlaps_ == 0) Report(false);
}

void ParkTrigger::OnDisable() {
    // A hidden bay feels nothing: its next showing starts from what enters then.
    if (overlaps_ > 0) Report(false);
    overlaps_ = 0;
}

}  // namespace tv
