// Where a frame goes: the real game in a window (SDL's offscreen driver, whatever GL the machine has),
// replaying a fixed 20 s path through the garage or the driving map at one quality level. Prints one
// table row: frames per second, CPU ms per frame split into game, render submission and driver, draw
// calls, triangles, samples shaded, peak memory and the longest frame after the loading screen; the
// per-frame log goes to --log. One case per process: the rasteriser reads LP_NUM_THREADS once.
//
//   bench_session --scene garage|drive --quality 0|1|2 [--size 1280x720] [--seconds 20] [--log FILE]
//                 [--dynamic 30|60]
// --dynamic plays as a player's game does: the frame limiter at that target and the dynamic resolution
// following it; the row then ends with the scale reached and the frame rate over the second half.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/QualityLevels.h"
#include "core/SavedKeys.h"
#include "core/SceneNames.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputService.h"
#include "platform/localization/Localization.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleBot.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "session/BenchRoute.h"
#include "session/GameSession.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Args {
    std::string scene = "drive";
    int quality = 1;
    int width = 1280, height = 720;
    double seconds = 20.0;
    std::string log;
    int dynamicFps = 0;  // 0: the level's fixed scale, no limiter
};

bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (k == "--scene") {
            a.scene = next();
        } else if (k == "--quality") {
            a.quality = std::atoi(next().c_str());
        } else if (k == "--size") {
            if (std::sscanf(next().c_str(), "%dx%d", &a.width, &a.height) != 2) return false;
        } else if (k == "--seconds") {
            a.seconds = std::atof(next().c_str());
        } else if (k == "--log") {
            a.log = next();
        } else if (k == "--dynamic") {
            a.dynamicFps = std::atoi(next().c_str());
            if (a.dynamicFps != 30 && a.dynamicFps != 60) return false;
        } else {
            return false;
        }
    }
    return (a.scene == "garage" || a.scene == "drive") && a.quality >= 0 && a.quality <= 2 && a.width > 0 &&
           a.height > 0 && a.seconds > 0;
}

long ProcStatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
    }
    return -1;
}

// Stamps inside the engine frame: the last service's render phase runs after the renderer's, and a
// component created after the scene's own objects ends LateUpdate. Between the two is submission.
struct Stamps {
    Clock::time_point lateUpdateEnd{}, renderEnd{};
    double lateUpdateEndCpuMs = 0, renderEndCpuMs = 0;
};
Stamps g_stamps;

// This thread's CPU time: what the main thread worked, not what it waited for the rasteriser's threads.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

class RenderEndStamp final : public tv::EngineService {
  public:
    void OnRenderPhase() override {
        g_stamps.renderEnd = Clock::now();
        g_stamps.renderEndCpuMs = ThreadCpuMs();
    }
};

class LateUpdateStamp final : public tv::Component {
  public:
    void LateUpdate() override {
        g_stamps.lateUpdateEnd = Clock::now();
        g_stamps.lateUpdateEndCpuMs = ThreadCpuMs();
    }
};

struct FrameRecord {
    double t = 0;  // s since the path started (negative while loading)
    float scale = 1;
    double frameMs = 0, gameMs = 0, submitMs = 0, driverMs = 0;
    int draws = 0, shadowDraws = 0;
    std::size_t triangles = 0;
    std::uint64_t samples = 0;
    bool loading = false;
};

class FrameBench {
  public:
    explicit FrameBench(const Args& a) : args_(a) {}

    int Run() {
        dataDir_ = tv::bench::MakeDataDir("tarvano-framebench");
        if (dataDir_.empty()) return Fail("cannot make a data folder");
        const tv::Options o = tv::bench::WindowRunOptions(dataDir_, args_.width, args_.height);
        session_ = std::make_unique<tv::GameSession>(o, nullptr, sink_);
        if (!session_->ok() || !session_->window()) return Fail("no window (see the log)");
        window_ = session_->window();
        tv::Engine& engine = session_->engine();
        engine.SetService(std::make_unique<RenderEndStamp>());
        tv::Loc().SetDeviceLocaleOverride("en_US");
        tv::Prefs().SetInt(tv::keys::kDriveMode, 2);
        // A new player's garage: the first car is given away and shown (a locked car would dim the screen).
        glGenQueries(1, &query_);
        session_->Start();

        if (!LoadScene(tv::scenes::kGarageIndex, nullptr)) return Fail("the garage did not load");
        // The garage's settings write their defaults (Medium) on a new save; set the level after them.
        if (!ApplyQuality())
            return Fail("quality level " + std::to_string(args_.quality) + " is not in force");
        if (args_.scene == "garage") {
            // As a player comes back to the garage with the level set: its load warms what it needs.
            tv::SceneLoader::Load(tv::scenes::kGarage);
            if (!LoadScene(tv::scenes::kGarageIndex, nullptr)) return Fail("the garage did not load again");
        }
        garagePeakKb_ = ProcStatusKb("VmHWM");
        if (args_.scene == "drive") {
            for (int i = 0; i < 30; ++i) Frame(true);
            tv::bench::ResetPeakRss();
            if (!LoadScene(tv::scenes::kFreeDriveIndex, tv::scenes::kFreeDrive))
                return Fail("the driving map did not load");
            if (!StartDriving()) return Fail("no player car in the driving map");
        }
        if (!ApplyQuality())
            return Fail("quality level " + std::to_string(args_.quality) + " is not in force");
        tv::GameObject::Create("FrameBenchStamp").AddComponent<LateUpdateStamp>();

        pathStart_ = Clock::now();
        pathCpuStartMs_ = ProcessCpuMs();
        if (args_.dynamicFps) {
            tv::DynamicResolution::Get().SetTargetFps(args_.dynamicFps);
            const tv::QualityPreset& level = tv::QualityLevels::Get().levels()[std::size_t(args_.quality)];
            tv::DynamicResolution::Get().SetLimits(level.minResolutionScale, level.settings.resolutionScale,
                                                   level.settings.resolutionScale);
        }
        while (Ms(Clock::now() - pathStart_) < args_.seconds * 1000.0) Frame(false);
        const long peakKb = ProcStatusKb("VmHWM");
        Report(peakKb);
        glDeleteQueries(1, &query_);
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        return 0;
    }

  private:
    int Fail(const std::string& why) {
        std::cerr << "bench_session: " << why << "\n" << sink_.str();
        return 1;
    }

    // The level in force now, and saved for the next scene.
    bool ApplyQuality() {
        tv::bench::ApplyQualityLevel(args_.quality, [this] { Frame(true); });
        const tv::QualitySettings& want =
            tv::QualityLevels::Get().levels()[std::size_t(args_.quality)].settings;
        const tv::QualitySettings& now = tv::Renderer::Get().quality();
        return now.shadowsEnabled == want.shadowsEnabled && now.drawDistanceM == want.drawDistanceM;
    }

    bool LoadScene(int index, const char* name) {
        return tv::bench::LoadScene(session_->engine(), index, name, [this] { Frame(true); });
    }

    bool StartDriving() {
        return tv::bench::StartDriving([this] { Frame(true); });
    }

    void Frame(bool loading) {
        tv::Engine& engine = session_->engine();
        if (args_.dynamicFps && !loading && lastFrameEnd_ != Clock::time_point{}) {
            // The game's limiter: no frame starts before its period is over.
            const auto next = lastFrameEnd_ + std::chrono::microseconds(1000000 / args_.dynamicFps);
            std::this_thread::sleep_until(next);
        }
        const Clock::time_point begin = Clock::now();
        tv::bench::PumpWindow(*window_);

        // The game's own clock: the last frame's length, capped as the session caps it.
        const double dt = lastFrameMs_ > 0 ? std::min(lastFrameMs_ / 1000.0, 0.1) : 1.0 / 60.0;
        g_stamps = {};
        glBeginQuery(GL_SAMPLES_PASSED, query_);
        const Clock::time_point runStart = Clock::now();
        engine.RunFrame(dt);
        const Clock::time_point runEnd = Clock::now();
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
        window_->SwapBuffers();
        const Clock::time_point end = Clock::now();
        GLuint64 samples = 0;
        glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &samples);

        FrameRecord f;
        f.loading = loading;
        f.t = pathStart_ == Clock::time_point{} ? -1.0 : Ms(end - pathStart_) / 1000.0;
        f.frameMs = Ms(end - begin);
        const bool stamped =
            g_stamps.lateUpdateEnd != Clock::time_point{} && g_stamps.renderEnd > g_stamps.lateUpdateEnd;
        // The render phase's wall time is our submission on this thread plus waits for the rasteriser
        // (llvmpipe rasterises a target when the next one is bound); the waits count as driver.
        const double renderWallMs = stamped ? Ms(g_stamps.renderEnd - g_stamps.lateUpdateEnd) : 0.0;
        f.submitMs = stamped ? g_stamps.renderEndCpuMs - g_stamps.lateUpdateEndCpuMs : 0.0;
        f.gameMs = Ms(runEnd - runStart) - renderWallMs + Ms(runStart - begin);
        f.driverMs = Ms(end - runEnd) + renderWallMs - f.submitMs;
        const tv::RenderStats& s = tv::Renderer::Get().lastFrameStats();
        f.draws = s.drawCalls;
        f.shadowDraws = s.shadowDrawCalls;
        f.triangles = s.triangles;
        f.samples = samples;
        if (args_.dynamicFps && !loading) FollowTarget(Ms(end - begin) / 1000.0);
        f.scale = tv::Renderer::Get().quality().resolutionScale;
        // With the limiter the game's clock is the whole period, sleep included.
        const double periodMs = lastFrameEnd_ == Clock::time_point{} ? f.frameMs : Ms(end - lastFrameEnd_);
        lastFrameEnd_ = end;
        frames_.push_back(f);
        lastFrameMs_ = args_.dynamicFps ? periodMs : f.frameMs;
    }

    // "garage / driving" peaks in MB; the garage run has no driving figure.
    std::string Rss(long peakKb) const {
        char text[64];
        if (args_.scene == "drive")
            std::snprintf(text, sizeof text, "%.0f / %.0f", double(garagePeakKb_) / 1024.0,
                          double(peakKb) / 1024.0);
        else
            std::snprintf(text, sizeof text, "%.0f / –", double(peakKb) / 1024.0);
        return text;
    }

    void Report(long peakKb) {
        std::vector<FrameRecord> path;
        for (const FrameRecord& f : frames_) {
            if (!f.loading) path.push_back(f);
        }
        double game = 0, submit = 0, driver = 0, longest = 0;
        double draws = 0, shadowDraws = 0, tris = 0, samples = 0;
        int over50 = 0;
        for (const FrameRecord& f : path) {
            game += f.gameMs;
            submit += f.submitMs;
            driver += f.driverMs;
            draws += f.draws;
            shadowDraws += f.shadowDraws;
            tris += double(f.triangles);
            samples += double(f.samples);
            longest = std::max(longest, f.frameMs);
            over50 += f.frameMs > 50.0;
        }
        double loadLongest = 0;
        for (const FrameRecord& f : frames_) {
            if (f.loading) loadLongest = std::max(loadLongest, f.frameMs);
        }
        const double n = std::max<double>(1.0, double(path.size()));
        const double seconds = path.empty() ? 1.0 : Ms(Clock::now() - pathStart_) / 1000.0;
        // Every thread's CPU time: what a frame costs the battery, and steadier than wall time on a
        // shared machine.
        const double cpuPerFrame = (ProcessCpuMs() - pathCpuStartMs_) / n;
        const tv::QualitySettings& q = tv::Renderer::Get().quality();
        const double windowPixels = double(args_.width) * args_.height;
        const char* threads = std::getenv("LP_NUM_THREADS");
        char row[1024];
        std::snprintf(row, sizeof row,
                      "| %s | %s | %dx%d | %s | %.1f | %.1f | %.2f | %.2f | %.2f | %.0f | %.0f | %.0fk | "
                      "%.2f M (%.1fx) | "
                      "%s | %.0f (%d > 50) | %.0f |",
                      args_.scene.c_str(),
                      args_.quality == 0   ? "Low"
                      : args_.quality == 1 ? "Medium"
                                           : "High",
                      args_.width, args_.height, threads ? threads : "all", double(path.size()) / seconds,
                      cpuPerFrame, game / n, submit / n, driver / n, draws / n, shadowDraws / n,
                      tris / n / 1000.0, samples / n / 1e6, samples / n / windowPixels, Rss(peakKb).c_str(),
                      longest, over50, loadLongest);
        std::cout << row;
        if (args_.dynamicFps) {
            int late = 0;
            for (const FrameRecord& f : path) late += f.t >= args_.seconds * 0.5;
            std::printf(" dynamic %d fps: scale %.3f at the end, %.1f fps over the second half |",
                        args_.dynamicFps, double(tv::Renderer::Get().quality().resolutionScale),
                        late / (args_.seconds * 0.5));
            std::fflush(stdout);
        }
        std::cout << "\n";
        std::cerr << "quality in force: shadows " << (q.shadowsEnabled ? q.shadowMapSize : 0) << ", scale "
                  << q.resolutionScale << ", draw distance " << q.drawDistanceM << " m\n";
        if (args_.log.empty()) return;
        std::ofstream out(args_.log);
        out << "t_s,frame_ms,game_ms,submit_ms,driver_ms,draws,shadow_draws,triangles,samples,loading,"
               "scale\n";
        for (const FrameRecord& f : frames_) {
            out << f.t << ',' << f.frameMs << ',' << f.gameMs << ',' << f.submitMs << ',' << f.driverMs << ','
                << f.draws << ',' << f.shadowDraws << ',' << f.triangles << ',' << f.samples << ','
                << (f.loading ? 1 : 0) << ',' << f.scale << '\n';
        }
    }

    // As the session does: the frame's work (not the limiter's sleep) feeds the controller, and only its
    // own moves are written to the renderer.
    void FollowTarget(double workSeconds) {
        tv::DynamicResolution& dynamic = tv::DynamicResolution::Get();
        dynamic.AddFrame(workSeconds);
        if (!dynamic.active() || dynamic.scale() == appliedScale_) return;
        appliedScale_ = dynamic.scale();
        tv::QualitySettings q = tv::Renderer::Get().quality();
        q.resolutionScale = appliedScale_;
        tv::Renderer::Get().ApplyQuality(q);
    }

    static double ProcessCpuMs() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
    }

    Args args_;
    double pathCpuStartMs_ = 0;
    float appliedScale_ = 0;
    Clock::time_point lastFrameEnd_{};
    std::filesystem::path dataDir_;
    std::ostringstream sink_;
    std::unique_ptr<tv::GameSession> session_;
    tv::Window* window_ = nullptr;
    GLuint query_ = 0;
    Clock::time_point pathStart_{};
    double lastFrameMs_ = 0;
    long garagePeakKb_ = -1;
    std::vector<FrameRecord> frames_;
};

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        std::cerr << "usage: bench_session --scene garage|drive --quality 0|1|2 [--size WxH] [--seconds S] "
                     "[--log FILE]\n";
        return 2;
    }
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return FrameBench(args).Run();
}
