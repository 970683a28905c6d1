#include "content/ThumbnailWarmer.h"

#include <array>
#include <chrono>

#include "content/Decals.h"
#include "platform/engine/Engine.h"

namespace tv::content {

namespace {
// The finishes first: their grids are the ones whose cold opening costs most.
constexpr std::array<DecalKind, kDecalKindCount> kOrder = {DecalKind::Hologram, DecalKind::Camouflage,
                                                           DecalKind::ProCamouflage, DecalKind::Sticker};
}  // namespace

void ThumbnailWarmer::Update() {
    if (done_) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto budget = std::chrono::duration<double, std::milli>(budgetMsPerFrame);
    DecalCatalogue& catalogue = DecalCatalogue::Get();
    // At least one a frame, so that a tiny budget still finishes; one picture is never split, so a
    // frame can run over by at most one drawing. A size the catalogue refuses costs nothing.
    bool drewOne = false;
    for (;;) {
        while (kind_ < kDecalKindCount && index_ >= catalogue.Count(kOrder[std::size_t(kind_)])) {
            ++kind_;
            index_ = 0;
        }
        if (kind_ >= kDecalKindCount) break;
        if (drewOne && Clock::now() - start >= budget) return;
        if (catalogue.GetThumbnail(kOrder[std::size_t(kind_)], index_, thumbnailPx)) {
            ++drawn_;
            drewOne = true;
        }
        ++index_;
    }
    done_ = true;
    Destroy(*this);
}

}  // namespace tv::content
