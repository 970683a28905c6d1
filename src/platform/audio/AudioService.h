#pragma once
// The audio service of an engine: owns the OpenAL device and context, the mixer, the master volume, a
// pool of voices (OpenAL sources) shared by every AudioSource, and the buffers of the clips they play.
// Once a frame (render phase, after LateUpdate) it moves voices to their sources' world positions,
// sets their gains (volume x group x master), frees voices whose sound has ended and refills streamed
// clips. With no sound card it mixes to a null output; with nothing at all it runs silent, and every
// call is then a quiet no-op. Game code reaches it with AudioService::Get(); AudioSource and
// AudioListener use it for playback.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

namespace tv {

class AudioSource;
class AudioListener;

struct AudioServiceOptions {
    bool useDefaultDevice = true;  // the system's default output
    bool useNullOutput = true;     // when that fails: a null output the game mixes itself
    int voiceLimit = 48;
};

// A voice of the pool; reads as none once the voice is freed or reused.
struct VoiceHandle {
    std::uint32_t index = 0;  // one past the pool index, so that zero means none
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
};

class AudioService : public EngineService {
  public:
    AudioService();
    explicit AudioService(AudioServiceOptions options);
    ~AudioService() override;

    // The current engine's service (made on first use).
    static AudioService& Get();

    AudioOutput output() const { return device_.output(); }
    bool isSilent() const { return !device_.ok(); }
    const std::string& deviceName() const { return device_.name(); }

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    // 0..1, applied to every voice (the game sets 0 while paused).
    void SetMasterVolume(float volume01);
    float masterVolume() const { return masterVolume_; }

    int voiceLimit() const { return options_.voiceLimit; }
    int activeVoiceCount() const;

    void OnRenderPhase() override;

  private:
    friend class AudioSource;
    friend class AudioListener;
    static constexpr int kStreamBuffers = 4;
    static constexpr int kStreamChunkFrames = 8192;

    struct QueuedChunk {
        unsigned buffer;
        std::int64_t startFrame;
        std::int64_t frames;
    };
    struct Voice {
        unsigned source = 0;
        std::uint32_t generation = 1;
        bool inUse = false;
        bool oneShot = false;
        bool paused = false;
        Ref<AudioSource> owner;
        AudioClipPtr clip;
        float volumeScale = 1.0f;
        float gain = 0.0f;  // as last applied; the quietest one-shot is stolen first
        // Streamed clips only.
        std::array<unsigned, kStreamBuffers> buffers{};
        std::vector<QueuedChunk> queue;
        std::int64_t nextFrame = 0;
        bool streamDone = false;  // a clip that does not loop has been rendered to its end
    };
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    // For AudioSource.
    VoiceHandle StartVoice(AudioSource& owner, AudioClipPtr clip, bool oneShot, float volumeScale,
                           double startS);
    void StopVoice(VoiceHandle handle);
    void PauseVoice(VoiceHandle handle, bool paused);
    bool IsVoicePlaying(VoiceHandle handle) const;  // sounding now (not paused, not ended)
    bool IsVoiceAlive(VoiceHandle handle) const;    // playing or paused
    double VoiceTime(VoiceHandle handle) const;
    void SetVoiceTime(VoiceHandle handle, double seconds);
    unsigned VoiceSource(VoiceHandle handle) const;
    // For AudioListener.
    void SetListener(AudioListener* listener);
    void RemoveListener(AudioListener& listener);

    Voice* Resolve(VoiceHandle handle);
    const Voice* Resolve(VoiceHandle handle) const;
    Voice* AcquireVoice();
    void ReleaseVoice(Voice& v);
    void ApplyVoice(Voice& v, const AudioSource& owner);
    unsigned BufferFor(const AudioClipPtr& clip);
    void PurgeBuffers();
    void UpdateListener();
    // Streaming: queues chunks until kStreamBuffers are queued or the clip ends.
    void FillStream(Voice& v, int maxChunks);
    void ServiceStream(Voice& v);
    void ResetStream(Voice& v, std::int64_t startFrame);

    AudioServiceOptions options_;
    AudioDevice device_;
    AudioMixer mixer_;
    float masterVolume_ = 1.0f;
    std::vector<Voice> voices_;
    std::unordered_map<std::uint64_t, CachedBuffer> buffers_;
    Ref<AudioListener> listener_;
    glm::vec3 listenerPosition_{0.0f};
    std::uint64_t frames_ = 0;
    std::vector<float> streamScratch_;
    std::vector<std::int16_t> streamPcm_;
};

}  // namespace tv
