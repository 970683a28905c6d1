#include "platform/audio/AudioDevice.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cstdlib>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "platform/engine/Log.h"

namespace tv {
namespace {

constexpr int kMixRateHz = 44100;

// The game routes nothing through effect sends; without them each of the context's preallocated voices
// is smaller (about 0.75 MB less in all).
constexpr ALCint kNoSends[] = {ALC_MAX_AUXILIARY_SENDS, 0};

#if defined(__linux__) && !defined(__ANDROID__)
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA prints a screen of configuration errors to stderr while OpenAL probes it;
// the service reports the outcome in one line instead.
void QuietAlsa() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
        set(&QuietAlsaError);
    // Kept loaded: OpenAL shares this handle, and the handler must outlive its use.
}
#endif

void PrepareLibrary() {
    // OpenAL reads its settings once, at its first call; a log level set by the user wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#if defined(__linux__) && !defined(__ANDROID__)
    QuietAlsa();
#endif
}

std::string DeviceName(ALCdevice* device) {
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT"))
        name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name || !*name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? name : "unknown device";
}

}  // namespace

AudioDevice::AudioDevice(bool tryDefault, bool tryNull) {
    PrepareLibrary();
    if (tryDefault && OpenDefault()) {
        output_ = AudioOutput::Device;
        Log::Info("Audio: playing on '{}'.", name_);
    } else if (tryNull && OpenNull()) {
        output_ = AudioOutput::NullOutput;
        Log::Info(
            "Audio: no sound device could be opened; mixing to a null output (the game runs without sound).");
    } else {
        Log::Error("Audio: no sound device and no null output could be opened; the game runs silent.");
    }
}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::OpenDefault() {
    device_ = alcOpenDevice(nullptr);
    if (!device_) return false;
    name_ = DeviceName(device_);
    const ALCint attributes[] = {kNoSends[0], kNoSends[1], 0};
    return CreateContext(attributes);
}

bool AudioDevice::OpenNull() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !renderSamples_) return false;
    device_ = open(nullptr);
    if (!device_) return false;
    name_ = "null output";
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kMixRateHz,
                                 kNoSends[0],
                                 kNoSends[1],
                                 0};
    return CreateContext(attributes);
}

bool AudioDevice::CreateContext(const ALCint* attributes) {
    context_ = alcCreateContext(device_, attributes);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        Close();
        return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);
    return true;
}

void AudioDevice::MakeCurrent() {
    if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AudioDevice::Advance(double seconds) {
    if (output_ != AudioOutput::NullOutput) return;
    // A long stall is not caught up: the sounds just resume.
    pendingFrames_ += std::clamp(seconds, 0.0, 0.5) * kMixRateHz;
    auto frames = static_cast<ALCsizei>(pendingFrames_);
    if (frames <= 0) return;
    pendingFrames_ -= frames;
    mixScratch_.resize(static_cast<std::size_t>(frames) * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(device_, mixScratch_.data(), frames);
}

void AudioDevice::Close() {
    if (context_) {
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
}

}  // namespace tv
