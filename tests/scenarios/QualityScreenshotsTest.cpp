// The three graphics levels rendered at the same spot of the first map must look different to a
// player: shadows, how far the view reaches, sharpness and colour. Uses a real window (SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise); TARVANO_UPDATE_SCREENSHOTS=1 also writes
// docs/screenshots/quality-{low,medium,high}.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/QualityLevels.h"
#include "platform/render/Texture.h"
#include "session/GameSession.h"
#include "support/GlDriverPins.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

const std::filesystem::path kSource = TARVANO_SOURCE_DIR;

// Share of pixels whose colour differs by more than `threshold` in some channel.
double DifferentShare(const Image& a, const Image& b, int threshold) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        if (d > threshold) ++n;
    }
    return double(n) / double(a.rgba.size() / 4);
}

TEST(QualityScreenshots, LowMediumAndHighDifferPairwiseAtTheSameSpot) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempDir temp;
    Options o;
    o.headless = false;
    o.dataDir = temp.path().string();
    o.seed = 7;
    o.width = 1280;
    o.height = 720;
    std::istringstream script;
    std::ostringstream out;
    GameSession session(o, &script, out);
    if (!session.ok()) GTEST_SKIP() << "no window could be opened";
    PinGlDriverLibraries();
    session.Start();
    auto run = [&](const std::string& command) {
        Console& c = *session.console();
        out.str("");
        c.Execute(command);
        for (int i = 0; i < 20000 && c.waiting(); ++i) session.Step();
        return out.str();
    };
    ASSERT_EQ(run("waitscene 1_garage"), "ok\n");
    ASSERT_EQ(run("load 2NormalFreeSorunsuzFinish"), "ok\n");
    // In the town facing north: the car, the shadows of the offices on the road, the towers further up
    // and the hills beyond the turning circle.
    run("teleport 0 0.6 560 0");
    run("seconds 2");

    const char* names[] = {"low", "medium", "high"};
    Image shots[3];
    for (int level = 0; level < 3; ++level) {
        ASSERT_TRUE(QualityLevels::Get().SetQualityLevel(level));
        run("frames 10");
        const auto file = temp.path() / (std::string("quality-") + names[level] + ".png");
        ASSERT_EQ(run("screenshot " + file.string()), "ok\n");
        std::string error;
        ASSERT_TRUE(LoadPng(file, shots[level], &error)) << error;
        if (std::getenv("TARVANO_UPDATE_SCREENSHOTS"))
            std::filesystem::copy_file(file, kSource / "docs/screenshots" / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            const double share = DifferentShare(shots[a], shots[b], 12);
            EXPECT_GT(share, 0.08) << names[a] << " and " << names[b] << " differ in only " << share * 100
                                   << " % of the pixels";
        }
}

}  // namespace
}  // namespace tv::test
