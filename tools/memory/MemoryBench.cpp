// Where the memory goes: the real game at the garage and (with --scene drive) in the driving map, in a
// window on SDL's offscreen driver or with --headless, the way bench_session drives it. A sampler
// thread reads the resident size every 2 ms; at each new peak it splits the mappings (/proc/self/smaps)
// into the GL driver's code, the heap, anonymous maps and the rest, with malloc's own figures. At the
// end of each phase it counts what the game's assets hold on the CPU: mesh arrays, textures, UI images
// and the glyph atlas, sound samples. Run both ways; the difference is the window's and driver's share.
//
//   bench_memory --scene garage|drive [--quality 0|1|2] [--seconds 8] [--headless]
#include <malloc.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "core/QualityLevels.h"
#include "core/SavedKeys.h"
#include "core/SceneNames.h"
#include "platform/app/Window.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputService.h"
#include "platform/localization/Localization.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleBot.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "session/BenchRoute.h"
#include "session/GameSession.h"

namespace {

using Clock = std::chrono::steady_clock;

// The defaults describe a run with no arguments: the driving map at the middle quality level for
// eight seconds, in a window.
struct Args {
    std::string scene = "drive";
    int quality = 1;
    double seconds = 8.0;
    bool headless = false;
    bool trim = false;  // malloc_trim after the garage, as a scene loader could
};

double Mb(double kb) {
    return kb / 1024.0;
}

// Finds the line that begins with the field's name, given without its colon. For "VmHWM:   2048
// kB" it skips the name and the colon, and atol passes over the blanks and stops at the unit,
// giving 2048. Returns -1 if the file or field isn't there.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
    }
    return -1;
}

// The second number in statm is the resident size in pages. With 4096-byte pages, 25600 of them
// are 25600 * 4 = 102400 kB. It reads one short line, which keeps it cheap enough for the
// sampler's loop and for each frame. Returns -1 on failure, which the sampler never takes for a
// peak.
long RssKb() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// A mapping's share of the resident size, by what it is.
std::string Category(const std::string& path) {
    // The order of the tests matters: an empty path must be dealt with before front() is called,
    // and "[heap]" before the general test for a bracket, which would otherwise count it with the
    // stacks.
    if (path.empty()) return "anonymous maps (malloc arenas and big blocks, driver buffers, stacks)";
    if (path == "[heap]") return "[heap] (the main thread's malloc)";
    if (path.find("libLLVM") != std::string::npos) return "libLLVM code and data";
    if (path.find("_dri.so") != std::string::npos || path.find("libgallium") != std::string::npos)
        return "Mesa driver (swrast_dri.so)";
    if (path.find("/dev/") != std::string::npos || path.find("memfd") != std::string::npos)
        return "shared memory (window surfaces)";
    if (path.find("bench_memory") != std::string::npos) return "the game's code";
    if (path.front() == '[') return "stacks and kernel maps";
    return "other libraries and files";
}

// Sizes read from /proc are in kB, while the three malloc figures are in bytes, so they are scaled
// differently when printed.
struct Snapshot {
    long rssKb = 0;
    std::string phase;
    std::map<std::string, long> byCategory;
    std::vector<long> bigAnonymousKb;  // resident size of each anonymous map over 1 MB
    std::size_t heapInUse = 0, heapFree = 0, mmapped = 0;
};

// Walks smaps, where each mapping has a header line with its address range and path, followed by
// lines of figures. The header sets the category, and the Rss line that comes after it is added to
// that category, so the two must be read in this order.
Snapshot Take(long rssKb, const std::string& phase) {
    Snapshot s;
    s.rssKb = rssKb;
    s.phase = phase;
    std::ifstream in("/proc/self/smaps");
    std::string line, category;
    bool anonymous = false;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // A header starts with a hex address and has its dash within the first 17 characters, as
        // an address has at most 16 digits. Field names such as "Anonymous" also begin with a hex
        // letter, but they have no dash, and find then returns a huge value that fails the
        // comparison.
        const bool header =
            std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17 && line.find(':') != 7;
        if (header && line.compare(0, 4, "Rss:") != 0) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode, path;
            fields >> range >> perms >> offset >> dev >> inode;
            std::getline(fields, path);
            // The path is preceded by padding. When only blanks are left, find_first_not_of
            // returns npos and erase clears the whole string, which marks the mapping as
            // anonymous.
            path.erase(0, path.find_first_not_of(' '));
            category = Category(path);
            anonymous = path.empty();
        } else if (line.compare(0, 4, "Rss:") == 0) {
            const long kb = std::atol(line.c_str() + 4);
            // A library usually has several mappings, for code, constants and data; adding them up
            // gives one figure for each category.
            s.byCategory[category] += kb;
            if (anonymous && kb > 1024) s.bigAnonymousKb.push_back(kb);
        }
    }
    const struct mallinfo2 mi = mallinfo2();
    // uordblks covers the arenas only, so the blocks that malloc mapped separately are added.
    // mmapped is therefore a part of heapInUse and must not be added to it again.
    s.heapInUse = mi.uordblks + mi.hblkhd;
    s.heapFree = mi.fordblks;
    s.mmapped = mi.hblkhd;
    return s;
}

// Samples the resident size and keeps the breakdown at the highest sample.
class PeakSampler {
  public:
    // The thread starts here and uses the other members at once.
    PeakSampler() : thread_([this] { Loop(); }) {}
    // The flag must be set before the join, or the loop would never end. The wait is at most one
    // sample and its pause.
    ~PeakSampler() {
        stop_ = true;
        thread_.join();
    }
    void SetPhase(std::string phase) {
        std::lock_guard lock(mutex_);
        phase_ = std::move(phase);
    }
    // Returns a copy made under the lock, so the caller can go through it while the sampler
    // carries on.
    Snapshot Peak() {
        std::lock_guard lock(mutex_);
        return peak_;
    }
    // Puts the peak back to zero, so the next sample counts as a new one and later phases aren't
    // hidden behind an earlier, higher peak.
    void Reset() {
        std::lock_guard lock(mutex_);
        peak_ = {};
    }

  private:
    void Loop() {
        while (!stop_) {
            const long rss = RssKb();
            // Reading smaps costs far more than reading statm, so a breakdown is taken only when
            // the size is over 256 kB above the last one. The recorded peak can therefore be up to
            // 256 kB below the highest sample.
            if (rss > peak_.rssKb + 256) {
                std::string phase;
                {
                    // The lock is held just long enough to copy the name. Take runs without it, so
                    // a call to SetPhase doesn't have to wait for smaps to be read.
                    std::lock_guard lock(mutex_);
                    phase = phase_;
                }
                Snapshot s = Take(rss, phase);
                std::lock_guard lock(mutex_);
                peak_ = std::move(s);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::mutex mutex_;
    std::string phase_ = "start";
    Snapshot peak_;
    std::atomic<bool> stop_{false};
    // Declared last so that the mutex, phase, peak and stop flag are built before the thread
    // begins to use them.
    std::thread thread_;
};

// What the game's own assets hold on the CPU, in bytes, each shared asset counted once.
struct AssetBytes {
    // meshes counts the space reserved by the arrays and meshesUsed the part that is filled; the
    // gap between them is spare capacity.
    std::size_t meshes = 0, meshesUsed = 0, meshCount = 0, releasedMeshes = 0;
    std::size_t textures = 0, textureCount = 0;
    std::size_t uiImages = 0, uiImageCount = 0;
    std::size_t sounds = 0, soundCount = 0;
    std::vector<std::pair<std::size_t, std::string>> biggestMeshes;
    glm::ivec2 atlasSize{0};
    int atlasRowsUsed = 0;
};

// Counts elements by size() and MeshBytes by capacity(). 1000 positions in an array with room for
// 1500 are 12000 bytes used out of 18000 held. The two must list the same arrays, or the
// difference between them means nothing.
std::size_t MeshUsedBytes(const tv::Mesh& m) {
    return m.positions.size() * sizeof(glm::vec3) + m.normals.size() * sizeof(glm::vec3) +
           m.uvs.size() * sizeof(glm::vec2) + m.colors.size() * 4 + m.indices.size() * 4;
}

std::size_t MeshBytes(const tv::Mesh& m) {
    return m.positions.capacity() * sizeof(glm::vec3) + m.normals.capacity() * sizeof(glm::vec3) +
           m.uvs.capacity() * sizeof(glm::vec2) + m.colors.capacity() * 4 + m.indices.capacity() * 4;
}

// Goes through the objects for meshes, textures and UI images, then adds the glyph atlas and the
// loaded sounds, which are not reached through objects. Runs on the caller's thread, between
// frames.
AssetBytes CountAssets() {
    AssetBytes b;
    // Holds the addresses already counted, for meshes, textures and images alike. insert reports
    // false for a known address, so an asset shared by a hundred renderers is added once.
    std::set<const void*> seen;
    auto texture = [&](const std::shared_ptr<tv::Texture>& t) {
        if (!t || !seen.insert(t.get()).second) return;
        // The space held by the pixel array on the CPU. A texture whose array holds nothing still
        // raises the count but adds no bytes.
        b.textures += t->image.rgba.capacity();
        ++b.textureCount;
    };
    auto mesh = [&](const std::shared_ptr<tv::Mesh>& m, const tv::GameObject& g) {
        if (!m || !seen.insert(m.get()).second) return;
        b.meshes += MeshBytes(*m);
        b.meshesUsed += MeshUsedBytes(*m);
        ++b.meshCount;
        // Meshes that hold no arrays are left out of the list, though they are still in meshCount.
        if (MeshBytes(*m) > 0)
            b.biggestMeshes.emplace_back(MeshBytes(*m),
                                         m->name + (g.activeInHierarchy() ? "" : "(inactive)"));
        b.releasedMeshes += m->positions.empty() && m->triangleCount() == 0;
    };
    // Inactive objects are visited too, since their assets take up memory all the same; their
    // meshes are marked in the list. The mark shows the first object found with a mesh, and others
    // sharing it may be active.
    tv::Engine::Current().ForEachObject([&](tv::GameObject& g) {
        for (auto* r : g.GetComponents<tv::MeshRenderer>()) {
            mesh(r->mesh(), g);
            for (const auto& mat : r->materials()) {
                if (mat) texture(mat->mainTexture());
            }
        }
        for (auto* image : g.GetComponents<tv::ui::Image>()) {
            const auto& data = image->sprite.image;
            if (!data || !seen.insert(data.get()).second) continue;
            b.uiImages += data->rgba.capacity();
            ++b.uiImageCount;
        }
    });
    const tv::ui::ImageData& atlas = tv::ui::UiSystem::Get().fonts().atlas().image();
    b.atlasSize = {atlas.width, atlas.height};
    // Searches upwards from the bottom row for a pixel whose alpha, the fourth byte, isn't zero.
    // If the lowest such pixel has y = 299, 300 rows are in use. Setting the result also ends the
    // outer loop; a blank atlas leaves it at 0.
    for (int y = atlas.height - 1; y >= 0 && b.atlasRowsUsed == 0; --y) {
        for (int x = 0; x < atlas.width; ++x) {
            if (atlas.rgba[(std::size_t(y) * atlas.width + x) * 4 + 3] != 0) {
                b.atlasRowsUsed = y + 1;
                break;
            }
        }
    }
    b.uiImages += atlas.rgba.capacity();
    ++b.uiImageCount;
    auto& sounds = tv::SoundLibrary::Get();
    for (auto names : {tv::SoundLibrary::EffectNames(), tv::SoundLibrary::LoopNames()}) {
        for (std::string_view n : names) {
            const tv::AudioClipPtr clip = sounds.Clip(n);
            // Only clips that are loaded hold samples, so the rest add neither bytes nor count.
            if (!clip || !clip->isLoaded()) continue;
            // Samples are floats: 48000 of them in two channels make 48000 * 2 * 4 = 384000 bytes.
            b.sounds += std::size_t(clip->samples()) * std::size_t(clip->channels()) * sizeof(float);
            ++b.soundCount;
        }
    }
    // Sorting through reverse iterators puts the largest first, so the cut to 400 drops the
    // smallest.
    std::sort(b.biggestMeshes.rbegin(), b.biggestMeshes.rend());
    if (b.biggestMeshes.size() > 400) b.biggestMeshes.resize(400);
    return b;
}

class MemoryBench {
  public:
    explicit MemoryBench(const Args& a) : args_(a) {}

    // Loads the garage, reports, and for the drive scene loads the map, drives and reports again.
    // The garage always comes first, so the driving figures include whatever it left behind. Any
    // step that fails ends the run with exit code 1.
    int Run() {
        dataDir_ = tv::bench::MakeDataDir("tarvano-memorybench");
        if (dataDir_.empty()) return Fail("cannot make a data folder");
        tv::Options o = tv::bench::WindowRunOptions(dataDir_, tv::Options().width, tv::Options().height);
        o.headless = args_.headless;
        session_ = std::make_unique<tv::GameSession>(o, nullptr, sink_);
        if (!session_->ok()) return Fail("the session did not start (see the log)");
        window_ = session_->window();
        // A headless session has no window, so a null pointer is an error only when one was asked
        // for.
        if (!args_.headless && !window_) return Fail("no window (see the log)");
        // The language, drive mode and car are fixed before the session starts, so that each run
        // loads the same content.
        tv::Loc().SetDeviceLocaleOverride("en_US");
        tv::Prefs().SetInt(tv::keys::kDriveMode, 2);
        tv::Prefs().SetInt(tv::keys::kSelectedCar, 1);
        {
            // The baseline: what the session holds before any scene is loaded.
            const struct mallinfo2 mi = mallinfo2();
            std::fprintf(
                stderr,
                "memory: before the first frame: RSS %.1f MB, malloc in use %.1f MB (%.1f MB mmapped)\n",
                Mb(double(RssKb())), double(mi.uordblks + mi.hblkhd) / 1048576.0,
                double(mi.hblkhd) / 1048576.0);
        }
        session_->Start();

        sampler_.SetPhase("garage load");
        if (!LoadScene(tv::scenes::kGarageIndex, nullptr)) return Fail("the garage did not load");
        ApplyQuality();
        sampler_.SetPhase("garage");
        // Sixty frames of 1/30 s let the scene settle for two seconds of game time before it is
        // counted.
        for (int i = 0; i < 60; ++i) Frame();
        Report("garage");
        if (args_.scene == "drive") {
            // Hands free heap pages back to the system, so the driving phase doesn't start with
            // the garage's leftovers still resident.
            if (args_.trim) malloc_trim(0);
            tv::bench::ResetPeakRss();  // the driving peak counts from here
            // About ten sampling periods pass before the sampler's own peak is cleared as well.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            sampler_.Reset();
            sampler_.SetPhase("driving load");
            if (!LoadScene(tv::scenes::kFreeDriveIndex, tv::scenes::kFreeDrive))
                return Fail("the driving map did not load");
            if (!StartDriving()) return Fail("no player car in the driving map");
            ApplyQuality();
            sampler_.SetPhase("driving");
            // Measured in real time, while each frame advances the game by a fixed 1/30 s; a
            // faster machine therefore drives further in the same number of seconds.
            const Clock::time_point start = Clock::now();
            while (std::chrono::duration<double>(Clock::now() - start).count() < args_.seconds) Frame();
            Report("driving");
        }
        // The session goes before its data folder, so nothing is still using the files when they
        // are removed.
        session_.reset();
        std::error_code ec;
        // With an error code passed in, a failed removal doesn't throw, and the run still counts
        // as a success.
        std::filesystem::remove_all(dataDir_, ec);
        return 0;
    }

  private:
    // Adds the text collected in sink_, which is where the messages that point to the log can be
    // followed up. The result is the exit code, so callers can return it directly.
    int Fail(const std::string& why) {
        std::cerr << "bench_memory: " << why << "\n" << sink_.str();
        return 1;
    }

    void ApplyQuality() {
        tv::bench::ApplyQualityLevel(args_.quality, [this] { Frame(); });
    }

    // The helpers that load, drive and set the quality run their frames through Frame, so the
    // window is served and growth in memory is printed during loading too.
    bool LoadScene(int index, const char* name) {
        return tv::bench::LoadScene(session_->engine(), index, name, [this] { Frame(); });
    }

    bool StartDriving() {
        return tv::bench::StartDriving([this] { Frame(); });
    }

    void Frame() {
        // Window events are handled before the frame and the buffers swapped after it; both are
        // skipped when headless.
        if (window_) tv::bench::PumpWindow(*window_);
        session_->engine().RunFrame(1.0 / 30.0);
        if (window_) window_->SwapBuffers();
        ++frame_;
        const long rss = RssKb();
        // Compared with the last printed size and not with the last frame, so slow growth shows up
        // too: at 1 MB a frame, the fifth frame prints, being the first above 4 MB. A fall of that
        // size prints as well. As the stored size starts at 0, the first frames set the starting
        // figure.
        if (std::abs(rss - lastTimelineKb_) > 4096) {
            const struct mallinfo2 mi = mallinfo2();
            std::fprintf(stderr, "memory: frame %d: RSS %.1f MB, malloc in use %.1f MB (%.1f MB mmapped)\n",
                         frame_, Mb(double(rss)), double(mi.uordblks + mi.hblkhd) / 1048576.0,
                         double(mi.hblkhd) / 1048576.0);
            lastTimelineKb_ = rss;
        }
    }

    // Prints the sampled peak first, then what the assets and malloc hold at this moment, so the
    // two halves describe different points in time.
    void Report(const char* what) {
        // Gives the sampler several turns, so a rise in the last frame is still caught.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The peak is copied before the assets are counted, as the counting allocates memory of
        // its own.
        const Snapshot peak = sampler_.Peak();
        const AssetBytes a = CountAssets();
        const Snapshot now = Take(RssKb(), what);
        // VmHWM is the kernel's own high mark. It can be above the highest sample, which misses
        // peaks shorter than the 2 ms pause and rises of 256 kB or less.
        std::printf("== %s, %s, quality %d: VmHWM %.1f MB, VmRSS now %.1f MB\n", what,
                    args_.headless ? "headless" : "window", args_.quality, Mb(double(StatusKb("VmHWM"))),
                    Mb(double(now.rssKb)));
        std::printf("   highest sample %.1f MB during %s:\n", Mb(double(peak.rssKb)), peak.phase.c_str());
        std::vector<std::pair<long, std::string>> rows;
        // Size and name change places so that the pairs sort by size.
        for (const auto& [k, v] : peak.byCategory) rows.emplace_back(v, k);
        std::sort(rows.rbegin(), rows.rend());
        for (const auto& [kb, k] : rows) std::printf("     %7.1f MB  %s\n", Mb(double(kb)), k.c_str());
        std::vector<long> big = peak.bigAnonymousKb;
        std::sort(big.rbegin(), big.rend());
        std::printf("     anonymous maps over 1 MB:");
        for (long kb : big) std::printf(" %.1f", Mb(double(kb)));
        std::printf(" MB\n");
        std::printf(
            "     malloc at that sample: %.1f MB in use (%.1f MB of it in big mmapped blocks), %.1f MB "
            "free inside the heap\n",
            double(peak.heapInUse) / 1048576.0, double(peak.mmapped) / 1048576.0,
            double(peak.heapFree) / 1048576.0);
        std::printf(
            "   the game's assets on the CPU now: meshes %.2f MB (%.2f MB of it used; %zu meshes, %zu "
            "released), textures %.2f MB "
            "(%zu), UI images and glyph atlas %.2f MB (%zu), sound samples %.2f MB (%zu clips)\n",
            double(a.meshes) / 1048576.0, double(a.meshesUsed) / 1048576.0, a.meshCount, a.releasedMeshes,
            double(a.textures) / 1048576.0, a.textureCount, double(a.uiImages) / 1048576.0, a.uiImageCount,
            double(a.sounds) / 1048576.0, a.soundCount);
        std::printf("   glyph atlas %dx%d, rows used %d\n", a.atlasSize.x, a.atlasSize.y, a.atlasRowsUsed);
        std::printf("   biggest meshes:");
        for (const auto& [bytes, n] : a.biggestMeshes)
            std::printf(" %s %.2f MB,", n.c_str(), double(bytes) / 1048576.0);
        std::printf("\n   malloc now: %.1f MB in use, %.1f MB free inside the heap\n",
                    double(now.heapInUse) / 1048576.0, double(now.heapFree) / 1048576.0);
        // Output to a pipe or file is buffered, so flushing keeps this report even if a later
        // phase ends the process early.
        std::fflush(stdout);
    }

    Args args_;
    std::filesystem::path dataDir_;
    // Declared before session_, which is given a reference to it, so that it is destroyed after
    // the session.
    std::ostringstream sink_;
    std::unique_ptr<tv::GameSession> session_;
    tv::Window* window_ = nullptr;
    // Starts sampling when the bench is constructed, before the session exists. Declared after
    // session_, it is destroyed first, which stops the thread before a remaining session is torn
    // down.
    PeakSampler sampler_;
    int frame_ = 0;
    long lastTimelineKb_ = 0;
};

bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        // Takes the following argument as the value and moves i on, so the loop doesn't read it
        // again as an option.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (k == "--scene") {
            a.scene = next();
        } else if (k == "--quality") {
            a.quality = std::atoi(next().c_str());
        } else if (k == "--seconds") {
            a.seconds = std::atof(next().c_str());
        } else if (k == "--trim") {
            a.trim = true;
        } else if (k == "--headless") {
            a.headless = true;
        } else {
            return false;
        }
    }
    // The scene name and quality are checked here, as later code relies on them. The number of
    // seconds is not limited: at zero or less the driving loop runs no frames, and only the frames
    // of loading and starting are measured.
    return (a.scene == "garage" || a.scene == "drive") && a.quality >= 0 && a.quality <= 2;
}

}  // namespace

// Exit codes: 2 for wrong arguments, 1 for a run that failed, 0 for one that finished.
int main(int argc, char** argv) {
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        std::cerr
            << "usage: bench_memory --scene garage|drive [--quality 0|1|2] [--seconds S] [--headless]\n";
        return 2;
    }
    // Must be set before the session opens its window, as SDL reads it when video starts. A driver
    // already chosen in the environment is kept, so the same bench can run on a real display.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return MemoryBench(args).Run();
}
