#pragma once
// Every sound the game plays, made in code (there are no sample files): interface and reward
// one-shots, seamless loops for the car (engine bands, reverse whine, tyre screech, nitro) and the
// music tracks. Asking for a clip is cheap: one-shots and loops are synthesised the first time they are
// played (or loaded), and music is rendered a chunk at a time while it streams, so nothing here slows
// the game's start. Clips are kept for the life of the engine. Reach it with SoundLibrary::Get().
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/EngineService.h"

namespace tv {

// One band of the engine sound: two loops recorded at nominalRpm (the same clip at idle). A player
// pitches the nearest bands by rpm / nominalRpm and fades between them and between on and off throttle.
struct EngineSoundBand {
    std::string_view onThrottleClip;
    std::string_view offThrottleClip;
    float nominalRpm;
};

class SoundLibrary : public EngineService {
  public:
    static SoundLibrary& Get();
    ~SoundLibrary() override;

    // Makes every one-shot and loop on a worker thread, so that no frame pays for making one when it
    // first plays. Optional: a clip asked for meanwhile is made (or waited for) on the spot.
    void PreloadInBackground();

    // The named clip, kept after the first call; none and one error for an unknown name.
    AudioClipPtr Clip(std::string_view name);
    // The music tracks, in a fixed order.
    std::vector<AudioClipPtr> MusicTracks();

    static bool Has(std::string_view name);
    static std::vector<std::string_view> EffectNames();  // one-shots
    static std::vector<std::string_view> LoopNames();    // loops for the car
    static std::vector<std::string_view> MusicNames();
    static std::span<const EngineSoundBand> EngineBands();  // idle, low, mid, high

    // A new clip of that name, not shared with the library (benchmarks; none for an unknown name).
    static AudioClipPtr Make(std::string_view name);

  private:
    std::unordered_map<std::string, AudioClipPtr> clips_;
    std::jthread preload_;
};

}  // namespace tv
