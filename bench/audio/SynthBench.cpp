// What the sounds made in code cost: each one-shot and loop made whole, the first second of each music
// track from cold (its drum kit included) and one streaming chunk of a track already playing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/SoundLibrary.h"

namespace {

void BM_MakeClip(benchmark::State& state, std::string name) {
    for (auto _ : state) {
        tv::AudioClipPtr clip = tv::SoundLibrary::Make(name);
        clip->Load();
        benchmark::DoNotOptimize(clip.get());
    }
    state.counters["audioSeconds"] = tv::SoundLibrary::Make(name)->length();
}

void BM_MusicFirstSecond(benchmark::State& state, std::string name) {
    std::vector<float> chunk(8192 * 2);
    for (auto _ : state) {
        tv::AudioClipPtr clip = tv::SoundLibrary::Make(name);
        for (std::int64_t f = 0; f < 44100; f += 8192) clip->Read(f, chunk);
        benchmark::DoNotOptimize(chunk.data());
    }
}

// The main thread's work per refill of a playing track (one 8192-frame buffer, 186 ms of audio).
void BM_MusicChunk(benchmark::State& state, std::string name) {
    tv::AudioClipPtr clip = tv::SoundLibrary::Make(name);
    std::vector<float> chunk(8192 * 2);
    std::int64_t frame = 20 * 44100;
    clip->Read(frame, chunk);
    for (auto _ : state) {
        clip->Read(frame, chunk);
        frame = (frame + 8192) % clip->samples();
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetLabel("186 ms of audio per chunk");
}

const int kRegistered = [] {
    for (auto names : {tv::SoundLibrary::EffectNames(), tv::SoundLibrary::LoopNames()}) {
        for (std::string_view n : names) {
            benchmark::RegisterBenchmark(("BM_MakeClip/" + std::string(n)).c_str(), BM_MakeClip,
                                         std::string(n))
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (std::string_view n : tv::SoundLibrary::MusicNames()) {
        benchmark::RegisterBenchmark(("BM_MusicFirstSecond/" + std::string(n)).c_str(), BM_MusicFirstSecond,
                                     std::string(n))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_MusicChunk/" + std::string(n)).c_str(), BM_MusicChunk,
                                     std::string(n))
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

}  // namespace
