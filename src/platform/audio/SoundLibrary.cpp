/*
 * Turns the recipe tables into audio clips, looked up by name. Clip answers from its map and falls
 * back on Make, which searches the tables and wraps a match as a lazy clip or a streamed track;
 * the result is stored, so later calls share it. PreloadInBackground gathers the effect and loop
 * clips through Clip, then loads them on a worker thread that never sees the map. The name lists
 * and engine bands need no library instance.
 */
#include "platform/audio/SoundLibrary.h"

#include <cmath>

#include "platform/audio/MusicSequencer.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {
namespace {

AudioClipPtr MakeEffect(const sounds::EffectRecipe& r) {
    // Rounded to the nearest frame: 0.25 s at 44100 Hz gives 11025.
    auto frames = static_cast<std::int64_t>(std::lround(r.lengthS * synth::kSampleRate));
    return AudioClip::Lazy(std::string(r.name), 1, synth::kSampleRate, frames,
                           [make = r.make, len = r.lengthS] { return make(len); });
}

AudioClipPtr MakeMusic(const sounds::MusicRecipe& r) {
    auto track = std::make_shared<music::MusicTrack>(r.compose());
    // Read before the call below moves track away, since arguments are evaluated in no fixed
    // order.
    std::int64_t frames = track->frames();
    return AudioClip::Streamed(std::string(r.name), 2, synth::kSampleRate, frames, std::move(track));
}

template <class Recipes>
std::vector<std::string_view> NamesOf(Recipes recipes) {
    std::vector<std::string_view> names;
    for (const auto& r : recipes) names.push_back(r.name);
    return names;
}

}  // namespace

SoundLibrary& SoundLibrary::Get() {
    return Engine::Current().GetService<SoundLibrary>();
}

SoundLibrary::~SoundLibrary() {
    if (preload_.joinable()) {
        // The worker looks for a stop request between clips, so the join waits for at most the
        // clip being loaded.
        preload_.request_stop();
        preload_.join();
    }
}

void SoundLibrary::PreloadInBackground() {
    // A finished worker stays joinable until it is joined, so a second call does nothing even
    // after the first has run to its end.
    if (preload_.joinable()) return;
    // The map is only touched here, on the calling thread; the worker gets its own list.
    std::vector<AudioClipPtr> clips;
    for (auto names : {EffectNames(), LoopNames()}) {
        for (std::string_view n : names) clips.push_back(Clip(n));
    }
    preload_ = std::jthread([clips = std::move(clips)](std::stop_token stop) {
        for (const AudioClipPtr& c : clips) {
            if (stop.stop_requested()) return;
            c->Load();
        }
    });
}

AudioClipPtr SoundLibrary::Make(std::string_view name) {
    for (const auto& r : sounds::EffectRecipes()) {
        if (r.name == name) return MakeEffect(r);
    }
    for (const auto& r : sounds::LoopRecipes()) {
        if (r.name == name) return MakeEffect(r);
    }
    for (const auto& r : sounds::MusicRecipes()) {
        if (r.name == name) return MakeMusic(r);
    }
    return nullptr;
}

AudioClipPtr SoundLibrary::Clip(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it != clips_.end()) return it->second;
    AudioClipPtr clip = Make(name);
    // A miss is not stored, so each request for an unknown name searches and logs again.
    if (!clip) {
        Log::Error("SoundLibrary: no sound named '{}'.", name);
        return nullptr;
    }
    clips_.emplace(std::string(name), clip);
    return clip;
}

std::vector<AudioClipPtr> SoundLibrary::MusicTracks() {
    std::vector<AudioClipPtr> tracks;
    for (const auto& r : sounds::MusicRecipes()) tracks.push_back(Clip(r.name));
    return tracks;
}

bool SoundLibrary::Has(std::string_view name) {
    for (auto list : {EffectNames(), LoopNames(), MusicNames()}) {
        for (std::string_view n : list) {
            if (n == name) return true;
        }
    }
    return false;
}

std::vector<std::string_view> SoundLibrary::EffectNames() {
    return NamesOf(sounds::EffectRecipes());
}
std::vector<std::string_view> SoundLibrary::LoopNames() {
    return NamesOf(sounds::LoopRecipes());
}
std::vector<std::string_view> SoundLibrary::MusicNames() {
    return NamesOf(sounds::MusicRecipes());
}

std::span<const EngineSoundBand> SoundLibrary::EngineBands() {
    // Static storage keeps the returned span valid after the call.
    static constexpr EngineSoundBand kBands[] = {
        {"engineIdle", "engineIdle", 900.0f},
        {"engineLowOn", "engineLowOff", 1980.0f},
        {"engineMidOn", "engineMidOff", 3300.0f},
        {"engineHighOn", "engineHighOff", 5100.0f},
    };
    return kBands;
}

}  // namespace tv
