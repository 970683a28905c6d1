// Plays a clip through OpenAL's wave-file backend and checks what was recorded. OpenAL reads its
// backend settings once per process, so the playing half runs in a child process of this test.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "support/TestEngine.h"

extern char** environ;

namespace tv {
namespace {

constexpr const char* kChildFlag = "TARVANO_WAVE_CHILD";

struct Recording {
    bool ok = false;
    int channels = 0;
    std::vector<float> samples;
};

std::uint32_t U32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
std::uint16_t U16(const char* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Reads 16-bit or float PCM from a RIFF/WAVE file (plain or extensible format chunk).
Recording ReadWave(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Recording r;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return r;
    int format = 0, bits = 0;
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        std::string id = bytes.substr(pos, 4);
        std::size_t size = U32(&bytes[pos + 4]);
        const char* body = &bytes[pos + 8];
        size = std::min(size, bytes.size() - pos - 8);
        if (id == "fmt ") {
            format = U16(body);
            r.channels = U16(body + 2);
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // the sub-format's tag
        } else if (id == "data") {
            if (format == 1 && bits == 16) {
                for (std::size_t i = 0; i + 2 <= size; i += 2)
                    r.samples.push_back(static_cast<std::int16_t>(U16(body + i)) / 32768.0f);
            } else if (format == 3 && bits == 32) {
                for (std::size_t i = 0; i + 4 <= size; i += 4) {
                    float v;
                    std::memcpy(&v, body + i, 4);
                    r.samples.push_back(v);
                }
            }
            r.ok = !r.samples.empty();
        }
        pos += 8 + size + (size & 1);
    }
    return r;
}

TEST(WaveRecordTest, APlayedClickIsRecorded) {
    test::TempDir dir;
    auto wav = dir.path() / "out.wav";
    auto conf = dir.path() / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ALSOFT_DRIVERS=", 15) != 0 && std::strncmp(*e, "ALSOFT_CONF=", 12) != 0)
            env.emplace_back(*e);
    }
    env.push_back("ALSOFT_CONF=" + conf.string());
    env.push_back(std::string(kChildFlag) + "=1");
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=WaveRecordChild.PlayClick";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the playing process failed";

    Recording r = ReadWave(wav);
    ASSERT_TRUE(r.ok) << "no samples recorded in " << wav;
    float peak = 0.0f;
    for (float v : r.samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f);  // the click was heard
    EXPECT_LE(peak, 1.0f);
    // It starts from silence: the first few milliseconds of the file precede it.
    EXPECT_LT(std::abs(r.samples.front()), 1e-3f);
}

// The playing half; does nothing unless started by the test above.
TEST(WaveRecordChild, PlayClick) {
    if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs inside WaveRecordTest";
    test::LogCapture log;
    {
        Engine engine;
        ASSERT_EQ(AudioService::Get().output(), AudioOutput::Device);
        auto& s = GameObject::Create("ui").AddComponent<AudioSource>();
        AudioClipPtr click = SoundLibrary::Get().Clip("click");
        click->Load();
        engine.RunFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        s.PlayOneShot(click);
        // The wave backend writes in real time.
        for (int i = 0; i < 30; ++i) {
            engine.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(s.isPlaying());
    }
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace
}  // namespace tv
