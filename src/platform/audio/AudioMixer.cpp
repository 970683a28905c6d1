/*
 * Keeps a small tree of volume groups in a vector and turns their decibel settings into linear
 * gains. A group's id is its index, and each group stores its parent's id. Setting a parameter
 * only stores a clamped decibel value; the gain is worked out afresh whenever GroupGain walks from
 * a group up to the root.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace tv {

AudioMixer::AudioMixer() {
    // Has to be added first: kMaster is 0, and GroupGain ends its walk at that index. The root
    // names itself as its parent.
    Add("Master", "Master Volume", kMaster);
    Add("Music", "Music Volume", kMaster);
    Add("Sound", "Sound Volume", kMaster);
}

AudioMixer::GroupId AudioMixer::Add(std::string name, std::string parameter, GroupId parent) {
    groups_.push_back({std::move(name), std::move(parameter), parent});
    return groups_.size() - 1;
}

const AudioMixer::Group* AudioMixer::FindParameter(std::string_view parameter) const {
    auto it = std::find_if(groups_.begin(), groups_.end(),
                           [&](const Group& g) { return g.parameter == parameter; });
    return it == groups_.end() ? nullptr : &*it;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Group* g = FindParameter(parameter);
    if (!g) {
        Log::Error(
            "AudioMixer.SetFloat: no exposed parameter '{}' (there are 'Master Volume', 'Music Volume', "
            "'Sound Volume').",
            parameter);
        return false;
    }
    if (std::isnan(decibels)) {
        Log::Error("AudioMixer.SetFloat('{}'): the value is not a number; the volume stays {} dB.", parameter,
                   g->volumeDb);
        return false;
    }
    // The lookup returns a const pointer, so its index is recovered to reach the writable group.
    // The clamp turns minus infinity into -80.
    groups_[static_cast<std::size_t>(g - groups_.data())].volumeDb = std::clamp(decibels, kSilentDb, kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const Group* g = FindParameter(parameter);
    if (!g) {
        Log::Error("AudioMixer.GetFloat: no exposed parameter '{}'.", parameter);
        return false;
    }
    decibels = g->volumeDb;
    return true;
}

bool AudioMixer::FindGroup(std::string_view name, GroupId& out) const {
    for (GroupId i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name) {
            out = i;
            return true;
        }
    }
    return false;
}

const std::string& AudioMixer::GroupName(GroupId group) const {
    return groups_[std::min(group, groups_.size() - 1)].name;
}

float AudioMixer::GroupGain(GroupId group) const {
    if (group >= groups_.size()) group = kMaster;
    float gain = 1.0f;
    // Decibels add up along the path, so gains multiply: Music at -6 dB under Master at -20 dB
    // gives about 0.501 * 0.1 = 0.05.
    for (GroupId g = group;; g = groups_[g].parent) {
        gain *= DecibelsToGain(groups_[g].volumeDb);
        if (g == kMaster) break;
    }
    return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDb)) return 0.0f;  // NaN and -inf included
    return std::pow(10.0f, std::min(decibels, kMaxDb) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    if (!(gain > 0.0f)) return kSilentDb;
    return std::max(kSilentDb, 20.0f * std::log10(gain));
}

}  // namespace tv
