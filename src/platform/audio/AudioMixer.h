#pragma once
// The mixer: named groups in a tree ("Master" with "Music" and "Sound" under it), each with a volume
// in decibels exposed as a named parameter ("Master Volume", "Music Volume", "Sound Volume"). A
// source's gain is multiplied by its group's gain and by every parent's. Owned by the AudioService.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class AudioMixer {
  public:
    static constexpr float kSilentDb = -80.0f;  // at or below: silent
    static constexpr float kMaxDb = 20.0f;

    // Index of a group, stable for the life of the mixer.
    using GroupId = std::size_t;
    static constexpr GroupId kMaster = 0;

    AudioMixer();

    // Sets an exposed parameter in decibels (clamped to -80..+20; minus infinity is silence).
    // An unknown name or a NaN changes nothing, logs one error and returns false.
    bool SetFloat(std::string_view parameter, float decibels);
    // The parameter's current value in decibels; false (and one error) for an unknown name.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    // Group by name ("Master", "Music", "Sound"); false when there is none.
    bool FindGroup(std::string_view name, GroupId& out) const;
    const std::string& GroupName(GroupId group) const;
    std::size_t groupCount() const { return groups_.size(); }
    // Linear gain of the group, its parents included.
    float GroupGain(GroupId group) const;

    // 10^(dB/20), with -80 dB and below giving exactly 0.
    static float DecibelsToGain(float decibels);
    // 20 * log10(gain), floored at -80 dB (a gain of 0 gives -80).
    static float GainToDecibels(float gain);

  private:
    struct Group {
        std::string name;
        std::string parameter;
        GroupId parent;
        float volumeDb = 0.0f;
    };
    GroupId Add(std::string name, std::string parameter, GroupId parent);
    const Group* FindParameter(std::string_view parameter) const;

    std::vector<Group> groups_;
};

}  // namespace tv
