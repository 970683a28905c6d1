// A saved look in the garage, pixel for pixel: VELKA with a body colour and gloss, a camouflage with a
// sticker over it, a catalogue rim in its own colour and tinted windows, restored by loading the garage
// and shot from a fixed camera without the screens over it. The picture is compared with
// tests/golden/look-velka.png (TARVANO_UPDATE_GOLDEN=1 records it again; look at it before committing).
// Uses a real window (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "garage/CameraRotate.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "session/GameSession.h"
#include "support/GlDriverPins.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

const std::filesystem::path kSource = TARVANO_SOURCE_DIR;
const std::filesystem::path kGolden = kSource / "tests/golden/look-velka.png";

// The look as the store holds it (saved keys, per car).
const char* const kLook[] = {
    "float VELKAbodyColorR 0.08",   "float VELKAbodyColorG 0.22",  "float VELKAbodyColorB 0.62",
    "float VELKAbodyGloss 0.85",    "int VELKAcamouflageIndex 3",  "int VELKAstickerIndex 2",
    "int VELKAstickerLocation 1",   "float VELKAstickerColorR 1",  "float VELKAstickerColorG 0.85",
    "float VELKAstickerColorB 0.1", "int VELKAactiveWheel 3",      "float VELKAwheelClr3R 0.85",
    "float VELKAwheelClr3G 0.12",   "float VELKAwheelClr3B 0.1",   "float VELKAglassColorR 0.1",
    "float VELKAglassColorG 0.16",  "float VELKAglassColorB 0.12", "float VELKAglassSpecular 0.75",
};

// Share of pixels whose colour differs by more than `threshold` in some channel, and the mean of the
// largest channel difference.
struct Difference {
    double share = 1.0;
    double mean = 255.0;
};
Difference Compare(const Image& a, const Image& b, int threshold) {
    if (a.width != b.width || a.height != b.height) return {};
    std::size_t n = 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        if (d > threshold) ++n;
        sum += d;
    }
    const double pixels = double(a.rgba.size() / 4);
    return {double(n) / pixels, sum / pixels};
}

class LookGolden : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Options o;
        o.headless = false;
        o.dataDir = temp.path().string();
        o.seed = 7;
        o.width = 960;
        o.height = 540;
        session = std::make_unique<GameSession>(o, &script, out);
        if (!session->ok()) GTEST_SKIP() << "no window could be opened";
        PinGlDriverLibraries();
        session->Start();
        ASSERT_EQ(Run("waitscene 1_garage"), "ok\n");
    }
    std::string Run(const std::string& command) {
        Console& c = *session->console();
        out.str("");
        c.Execute(command);
        for (int i = 0; i < 20000 && c.waiting(); ++i) session->Step();
        return out.str();
    }
    // The garage loaded afresh (the look is restored as the car is built), settled, then the car from
    // a fixed spot in front and to its left, the game frozen and the screens left out.
    Image Shot(const std::string& name) {
        EXPECT_EQ(Run("load 1_garage"), "ok\n");
        Run("seconds 3");
        CameraRotate* orbit = CameraRotate::TryInstance();
        EXPECT_TRUE(orbit && orbit->hasTarget());
        if (!orbit || !orbit->hasTarget()) return {};
        orbit->SetEnabled(false);
        const glm::vec3 car = orbit->targetObject->transform().position();
        const glm::quat facing = orbit->targetObject->transform().rotation();
        Camera* cam = Camera::Main();
        EXPECT_NE(cam, nullptr);
        if (!cam) return {};
        cam->transform().SetPosition(car + facing * glm::vec3(-3.4f, 1.45f, 3.9f));
        cam->transform().LookAt(car + glm::vec3(0, 0.55f, 0));
        Engine::Current().time().timeScale = 0;
        Renderer& r = Renderer::Get();
        auto ui = std::move(r.uiProvider);
        r.uiProvider = nullptr;
        Run("frames 4");
        const auto file = temp.path() / (name + ".png");
        EXPECT_EQ(Run("screenshot " + file.string()), "ok\n");
        r.uiProvider = std::move(ui);
        Engine::Current().time().timeScale = 1;
        orbit->SetEnabled(true);
        Image img;
        std::string error;
        EXPECT_TRUE(LoadPng(file, img, &error)) << error;
        return img;
    }

    TempDir temp;
    std::istringstream script;
    std::ostringstream out;
    std::unique_ptr<GameSession> session;
};

TEST_F(LookGolden, ASavedLookShowsInTheGarageAsRecorded) {
    const Image stock = Shot("stock");
    ASSERT_FALSE(stock.empty());
    for (const char* entry : kLook) ASSERT_EQ(Run(std::string("pref set ") + entry), "ok\n") << entry;
    const Image look = Shot("look");
    ASSERT_FALSE(look.empty());
    // Kept for a look, whatever the outcome.
    const auto thisRun = std::filesystem::temp_directory_path() / "look-velka-this-run.png";
    SavePng(thisRun, look);

    // The look is there at all: paint, camouflage, sticker, rims and glass cover much of the car.
    const Difference fromStock = Compare(stock, look, 24);
    EXPECT_GT(fromStock.share, 0.04) << "the saved look barely shows; this run's picture: " << thisRun;

    if (std::getenv("TARVANO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(kGolden.parent_path());
        ASSERT_TRUE(SavePng(kGolden, look));
    }
    Image want;
    std::string error;
    ASSERT_TRUE(LoadPng(kGolden, want, &error)) << error << " (record it with TARVANO_UPDATE_GOLDEN=1)";
    const Difference d = Compare(want, look, 24);
    EXPECT_LT(d.share, 1.0 / 500) << "differs from " << kGolden << "; this run's picture: " << thisRun;
    EXPECT_LT(d.mean, 0.8) << "differs from " << kGolden << "; this run's picture: " << thisRun;
}

}  // namespace
}  // namespace tv::test
