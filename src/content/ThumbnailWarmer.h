#pragma once
// Draws the choice grids' thumbnails ahead of need, a few per frame within a time budget, so that
// opening a grid for the first time costs no frame spike. Put one in a scene that shows the grids; it
// removes itself once every thumbnail of the listed kinds is drawn.
#include <cstddef>
#include <memory>

#include "platform/engine/Component.h"

namespace tv::content {

class ThumbnailWarmer : public Component {
  public:
    static constexpr int kThumbnailPx = 128;  // the size the garage's grids ask for
    float budgetMsPerFrame = 2.0f;
    int thumbnailPx = kThumbnailPx;
    // Without a renderer (a headless run) nothing would ever show the pictures: the warmer removes itself
    // at once and leaves the drawing to whoever asks, unless this is set (tests).
    bool evenHeadless = false;

    ThumbnailWarmer();
    ~ThumbnailWarmer() override;
    void Update() override;
    void OnDestroy() override;
    bool done() const { return done_; }
    std::size_t drawn() const { return drawn_; }

  private:
    // The full pictures are drawn on a thread of their own (a camouflage takes tens of milliseconds);
    // a frame only takes what is ready and makes its thumbnails.
    struct Ahead;
    std::unique_ptr<Ahead> ahead_;
    std::size_t drawn_ = 0;
    bool done_ = false;
};

}  // namespace tv::content
