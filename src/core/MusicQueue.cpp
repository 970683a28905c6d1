#include "core/MusicQueue.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {

std::vector<AudioClipPtr> MusicQueue::RandomizeList(const std::vector<AudioClipPtr>& list) const {
    return tv::RandomizeList(list, Engine::Current().random());
}

SequenceHandle MusicQueue::LoopMusic(Component& player, double delaySeconds, PlayFunction playFunction) {
    return player.StartCoroutine(Loop(delaySeconds, std::move(playFunction)));
}

Sequence MusicQueue::Loop(double delaySeconds, PlayFunction playFunction) {
    for (;;) {
        const std::uint64_t frame = GameTime().frameCount;
        co_await Run(RandomizeList(clips), delaySeconds, playFunction);
        // A pass that never waited (no playable track) would spin within one frame for ever.
        if (GameTime().frameCount == frame) co_await NextFrame();
    }
}

Sequence MusicQueue::Run(std::vector<AudioClipPtr> tracks, double delaySeconds, PlayFunction playFunction) {
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const AudioClipPtr& track = tracks[i];
        if (!track) {
            // Once per queue: an all-empty list is met again every frame.
            if (!reportedMissingClip_) Log::Error("Music track {} has no clip; skipped.", i);
            reportedMissingClip_ = true;
            continue;
        }
        if (playFunction) playFunction(track);
        co_await WaitSeconds(track->length() + delaySeconds);
    }
}

}  // namespace tv
