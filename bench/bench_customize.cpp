// The customize screens' choice grids in the real garage, in a window (SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise; LP_NUM_THREADS=2 unless set): for each grid, the frames after it
// opens (its second opening: the first draws the pictures) and the frames after a cell is pressed to
// preview another finish, first (the finish's texture is new to the GPU) and again. Each frame is timed from
// the start of the engine's frame to the end of the rasteriser's work (glFinish), without the frame limiter.
// Prints one row per grid: the idle frame around it (median), then the first and the longest frame after the
// opening and after a press, and how much the longest is over the idle frame.
//
//   bench_customize [--size 1280x720] [--quality 0|1|2] [--presses 6] [--warm-finishes] [--cpu]
// --cpu: time only the game's own work on the main thread (the frame up to the rasteriser's wait), which
// the software rasteriser's threads on a shared machine do not blur.
// --warm-finishes: the garage's warm-up also builds the finish variants (Renderer::warmUpFinishVariants),
// as the garage's builder asks for.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/SceneNames.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/localization/Localization.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"
#include "session/BenchRoute.h"
#include "session/GameSession.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Grid {
    const char* label;
    const char* panelButton;  // on the customize screen's main panel
    const char* opener;       // on that panel
    const char* grid;         // cells are <grid>Cell<i>
};
constexpr Grid kGrids[] = {
    {"hologram", "OpenDecalsMenu", "OpenCarHologramPaint", "hologramGrid"},
    {"camouflage", "OpenDecalsMenu", "OpenCarCamouflagePaint", "camouflageGrid"},
    {"pro camouflage", "OpenPaintMenu", "OpenCarProCamouflagePaint", "proCamouflageGrid"},
    {"rim pro camouflage", "OpenPaintMenu", "OpenCarProWheelPaint", "proWheelCamouflageGrid"},
};

struct Args {
    int width = 1280, height = 720;
    int quality = 1;
    int presses = 6;
    bool warmFinishes = false;
    bool cpuOnly = false;
};

class CustomizeBench {
  public:
    explicit CustomizeBench(const Args& a) : args_(a) {}

    int Run() {
        dataDir_ = tv::bench::MakeDataDir("tarvano-customizebench");
        if (dataDir_.empty()) return Fail("cannot make a data folder");
        tv::Options o = tv::bench::WindowRunOptions(dataDir_, args_.width, args_.height);
        o.ads = tv::AdsMode::None;  // no consent form over the garage
        session_ = std::make_unique<tv::GameSession>(o, nullptr, sink_);
        if (!session_->ok() || !session_->window()) return Fail("no window (see the log)");
        window_ = session_->window();
        tv::Loc().SetDeviceLocaleOverride("en_US");
        session_->Start();
        auto step = [this] { Frame(); };
        if (!tv::bench::LoadScene(session_->engine(), tv::scenes::kGarageIndex, nullptr, step))
            return Fail("the garage did not load");
        tv::bench::ApplyQualityLevel(args_.quality, step);
        // As a player comes back to the garage with the level set: its load warms what it needs.
        if (args_.warmFinishes) tv::Renderer::Get().warmUpFinishVariants = true;
        if (!tv::bench::LoadScene(session_->engine(), tv::scenes::kGarageIndex, tv::scenes::kGarage, step))
            return Fail("the garage did not load again");
        Frames(180);  // start-up steps, the fade-in, the thumbnail warm-up
        if (!Click("OpenCustomizeMenu")) return Fail("no customize screen");
        Frames(40);

        std::printf("%-20s %15s %22s %17s %17s   (ms)\n", "grid", "idle med/p90", "open 1st/max/+over",
                    "press +med/+max", "again +med/+max");
        for (const Grid& g : kGrids) {
            if (!Click(g.panelButton)) return Fail(std::string("no ") + g.panelButton);
            Frames(40);
            // The first opening draws the pictures; it is not what is measured.
            if (!Click(g.opener)) return Fail(std::string("no ") + g.opener);
            Frames(120);
            if (!Click("backButton")) return Fail("no back button in " + std::string(g.label));
            Frames(40);
            std::vector<double> idle = Measure(30);
            if (!Click(g.opener)) return Fail(std::string("no ") + g.opener);
            const std::vector<double> open = Measure(30);
            const std::vector<double> idleIn = Measure(30);
            idle.insert(idle.end(), idleIn.begin(), idleIn.end());
            // The frame right after each press: the first round shows each finish for the first time
            // (its texture goes to the GPU), the second shows them again.
            std::vector<double> pressed[2];
            for (int round = 0; round < 2; ++round)
                for (int i = 1; i <= args_.presses; ++i) {
                    const std::string cell = std::string(g.grid) + "Cell" + std::to_string(i);
                    if (!Click(cell)) return Fail("no " + cell);
                    // The switch's own cost: the frame after the press over the frames that follow with
                    // the same finish on the car (a textured finish costs more to draw than plain paint,
                    // every frame, and that is not the switch).
                    std::vector<double> after = Measure(10);
                    const double first = after.front();
                    after.erase(after.begin());
                    pressed[round].push_back(first - Quantile(after, 0.5));
                }
            const double idleMed = Quantile(idle, 0.5);
            const double openMax = Quantile(open, 1.0);
            std::printf("%-20s %7.2f/%6.2f %7.2f/%6.2f %+6.1f   %+6.1f/%+6.1f   %+6.1f/%+6.1f\n", g.label,
                        idleMed, Quantile(idle, 0.9), open.front(), openMax, openMax - idleMed,
                        Quantile(pressed[0], 0.5), Quantile(pressed[0], 1.0), Quantile(pressed[1], 0.5),
                        Quantile(pressed[1], 1.0));
            std::fflush(stdout);
            // Back to the main panel: the editor, then its panel.
            if (!Click("backButton")) return Fail("no back button");
            Frames(40);
            if (!Click("backButton")) return Fail("no back button");
            Frames(40);
        }
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        return 0;
    }

  private:
    int Fail(const std::string& why) {
        std::cerr << "bench_customize: " << why << "\n" << sink_.str();
        return 1;
    }

    // The first active object of that name.
    static tv::GameObject* Find(const std::string& name) {
        tv::GameObject* found = nullptr;
        tv::Engine::Current().ForEachObject([&](tv::GameObject& g) {
            if (!found && !g.isDestroyQueued() && g.activeInHierarchy() && g.name() == name) found = &g;
        });
        return found;
    }
    static bool Click(const std::string& name) {
        tv::GameObject* g = Find(name);
        if (!g) return false;
        const std::string error = tv::ui::UiSystem::Get().ClickObject(*g);
        if (!error.empty()) std::cerr << "bench_customize: " << name << ": " << error << "\n";
        return error.empty();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    std::vector<double> Measure(int n) {
        std::vector<double> out;
        for (int i = 0; i < n; ++i) out.push_back(Frame());
        return out;
    }
    static double Quantile(std::vector<double> v, double q) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
    }

    // One frame as the game runs it, its clock the last frame's length; returns its length in ms.
    double Frame() {
        tv::bench::PumpWindow(*window_);
        const double dt = lastFrameMs_ > 0 ? std::min(lastFrameMs_ / 1000.0, 0.1) : 1.0 / 60.0;
        const Clock::time_point begin = Clock::now();
        session_->engine().RunFrame(dt);
        const Clock::time_point submitted = Clock::now();
        glFinish();
        const Clock::time_point end = Clock::now();
        window_->SwapBuffers();
        lastFrameMs_ = Ms(end - begin);
        return args_.cpuOnly ? Ms(submitted - begin) : lastFrameMs_;
    }

    Args args_;
    std::filesystem::path dataDir_;
    std::ostringstream sink_;
    std::unique_ptr<tv::GameSession> session_;
    tv::Window* window_ = nullptr;
    double lastFrameMs_ = 0;
};

bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--size" && value && std::sscanf(value, "%dx%d", &a.width, &a.height) == 2) {
            ++i;
        } else if (arg == "--quality" && value) {
            a.quality = std::clamp(std::atoi(value), 0, 2);
            ++i;
        } else if (arg == "--presses" && value) {
            a.presses = std::clamp(std::atoi(value), 1, 7);
            ++i;
        } else if (arg == "--cpu") {
            a.cpuOnly = true;
        } else if (arg == "--warm-finishes") {
            a.warmFinishes = true;
        } else {
            std::cerr << "usage: bench_customize [--size WxH] [--quality 0|1|2] [--presses 1..7] "
                         "[--warm-finishes] [--cpu]\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!ParseArgs(argc, argv, args)) return 2;
    // Read once by the rasteriser, when the first context is made.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return CustomizeBench(args).Run();
}
