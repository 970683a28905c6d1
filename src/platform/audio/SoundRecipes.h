#pragma once
// The recipes of the sound library: how each named sound is made. Internal to the audio module.
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/MusicSequencer.h"
#include "platform/audio/SynthKit.h"

namespace tv::sounds {

// A mono sound made whole; make receives the length it must fill.
struct EffectRecipe {
    std::string_view name;
    double lengthS;
    std::vector<float> (*make)(double lengthS);
};

struct MusicRecipe {
    std::string_view name;
    music::Song (*compose)();
};

std::span<const EffectRecipe> EffectRecipes();  // one-shots (EffectSounds.cpp)
std::span<const EffectRecipe> LoopRecipes();    // seamless loops (LoopSounds.cpp)
std::span<const MusicRecipe> MusicRecipes();    // tracks (MusicTracks.cpp)

}  // namespace tv::sounds
