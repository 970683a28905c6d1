#pragma once
// The OpenAL device and context behind the AudioService. Opens, in order: the system's default output,
// then a null output that the game mixes itself (an OpenAL loopback device, advanced each frame so
// that sounds still start, play and end), then nothing (silent). Internal to the audio module; only
// AudioOutput is seen outside, through AudioService.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

namespace tv {

enum class AudioOutput { Device, NullOutput, Silent };

class AudioDevice {
  public:
    AudioDevice(bool tryDefault, bool tryNull);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioOutput output() const { return output_; }
    const std::string& name() const { return name_; }
    bool ok() const { return output_ != AudioOutput::Silent; }
    // Makes this device's context current (there is one current context per process).
    void MakeCurrent();
    // The null output only plays as far as it is mixed: mix the given real time (no-op otherwise).
    void Advance(double seconds);

  private:
    bool OpenDefault();
    bool OpenNull();
    bool CreateContext(const ALCint* attributes);
    void Close();

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    AudioOutput output_ = AudioOutput::Silent;
    std::string name_;
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT
    double pendingFrames_ = 0.0;
    std::vector<float> mixScratch_;
};

}  // namespace tv
