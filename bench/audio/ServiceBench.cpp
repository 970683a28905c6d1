// What the audio service costs the game: opening it at start, and its once-a-frame update with a full
// pool of voices.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

// Part of the cold start: the device, its context and the first frame.
void BM_OpenAudioService(benchmark::State& state) {
    for (auto _ : state) {
        tv::Engine engine;
        tv::AudioService& audio = tv::AudioService::Get();
        benchmark::DoNotOptimize(&audio);
        engine.RunFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_OpenAudioService)->Unit(benchmark::kMillisecond);

// One frame with every voice busy on 3-D sources that move. On the null output the frame also mixes
// its 1/60 s of sound (a real device mixes on its own thread).
void BM_FrameWithFullPool(benchmark::State& state) {
    tv::Engine engine;
    auto& audio = engine.SetService(std::make_unique<tv::AudioService>(
        tv::AudioServiceOptions{.useDefaultDevice = false, .useNullOutput = true, .voiceLimit = 48}));
    tv::AudioClipPtr loop = tv::SoundLibrary::Get().Clip("engineMidOn");
    std::vector<tv::AudioSource*> sources;
    for (int i = 0; i < 48; ++i) {
        auto& s = tv::GameObject::Create("car").AddComponent<tv::AudioSource>();
        s.clip = loop;
        s.loop = true;
        s.spatialBlend = 1.0f;
        s.Play();
        sources.push_back(&s);
    }
    engine.RunFrame(1.0 / 60.0);
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.016f;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            sources[i]->transform().SetPosition({std::sin(t + i) * 20.0f, 0.0f, std::cos(t + i) * 20.0f});
        }
        engine.RunFrame(1.0 / 60.0);
    }
    state.counters["voices"] = audio.activeVoiceCount();
}
BENCHMARK(BM_FrameWithFullPool)->Unit(benchmark::kMicrosecond);

}  // namespace
