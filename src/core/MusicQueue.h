#pragma once
// The playlist behind the music player: shuffles its tracks, plays them one after another in game
// time (the next starts exactly a track's length plus a delay after the last), and reshuffles when the
// list is done, without end. A plain object owned by MusicManager; its sequences run on a host
// component given to LoopMusic, and stop with it.
#include <functional>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/engine/Sequence.h"

namespace tv {

// A shuffled copy of list; list itself is left as it is. Every order is equally likely.
template <class T>
std::vector<T> RandomizeList(const std::vector<T>& list, Random& random) {
    std::vector<T> copy = list;
    std::size_t n = copy.size();
    while (n > 1) {
        const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
        --n;
        std::swap(copy[k], copy[n]);
    }
    return copy;
}

class MusicQueue {
  public:
    using PlayFunction = std::function<void(const AudioClipPtr&)>;

    // Keeps the list itself, not a copy: tracks added to it later join the next shuffle. The list must
    // outlive the queue (MusicManager owns both).
    explicit MusicQueue(std::vector<AudioClipPtr>& clips) : clips(clips) {}

    std::vector<AudioClipPtr>& clips;

    // Starts the endless playlist on player: shuffle, Run, repeat. An empty list plays nothing and is
    // reshuffled once a frame.
    SequenceHandle LoopMusic(Component& player, double delaySeconds, PlayFunction playFunction);
    // Plays each track in order, waiting its length plus delaySeconds of game time after each. Tracks
    // without a clip are skipped with an error.
    Sequence Run(std::vector<AudioClipPtr> tracks, double delaySeconds, PlayFunction playFunction);
    // RandomizeList with the engine's random numbers.
    std::vector<AudioClipPtr> RandomizeList(const std::vector<AudioClipPtr>& list) const;

  private:
    Sequence Loop(double delaySeconds, PlayFunction playFunction);
    bool reportedMissingClip_ = false;
};

}  // namespace tv
