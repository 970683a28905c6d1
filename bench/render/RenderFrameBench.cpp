// One rendered frame of 500 lit meshes with a shadowing sun at 1280x720, on whatever GL the machine
// has (Mesa's llvmpipe here), through SDL's offscreen driver. Reports frames per second.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Render.h"

namespace tv {
namespace {

// A bare SDL window and context: this benchmark links the render module alone, not the app's Window.
struct BenchWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // On failure the error text comes from SDL, and anything already made stays in the members for
    // the destructor to release.
    bool Open(GlApi api, std::string& error) {
        // Set before the video subsystem starts, because SDL picks its driver then; the last
        // argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // The benchmarks share one process, so attributes left by an earlier one are cleared
        // first. They must be set before the window is created: 3.3 core for desktop GL, 3.0 for
        // ES.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            api == GlApi::Gles3 ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == GlApi::Gles3 ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) {
            error = SDL_GetError();
            return false;
        }
        SDL_GL_SetSwapInterval(0);
        return true;
    }
    // Also runs after a failed Open, hence the null checks; the context goes before the window it
    // was made for.
    ~BenchWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// The count includes the ground, so 500 gives one plane and 499 items.
void BuildScene(int count) {
    auto& sun = GameObject::Create("sun").AddComponent<Light>();
    sun.transform().SetEulerAngles({45, 60, 0});
    auto& cam = GameObject::Create("camera").AddComponent<Camera>();
    cam.transform().SetPosition({0, 14, -30});
    cam.transform().LookAt({0, 0, 20});
    std::shared_ptr<Mesh> meshes[] = {BuildBox({1.6f, 1.2f, 3.8f}), BuildCylinder(0.5f, 3, 20), BuildWheel(),
                                      BuildSphere(0.8f), BuildRamp({3, 4, 1})};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
        auto m = Material::Create(i % 3 == 0 ? ShaderKind::CarPaint : ShaderKind::Lit);
        m->SetColor("_Color", Color(0.2f + 0.1f * i, 0.8f - 0.08f * i, 0.5f, 1));
        materials.push_back(m);
    }
    GameObject::Create("ground").AddComponent<MeshRenderer>(BuildPlane(400, 400), materials[1]);
    const int side = 25;
    for (int i = 0; i < count - 1; ++i) {
        auto& g = GameObject::Create("item");
        // Rows of 25, centred on x by the integer half 12: columns run from -48 to 48. Item 498 is
        // column 23, row 19, so it stands at x 44, z 85.
        g.transform().SetPosition({(i % side - side / 2) * 4.0f, 1.0f, (i / side) * 5.0f - 10.0f});
        g.transform().SetEulerAngles({0, float(i * 37 % 360), 0});
        // Five meshes and eight materials share no common factor, so 40 different pairs pass
        // before one repeats.
        auto& r = g.AddComponent<MeshRenderer>(meshes[i % 5], materials[i % 8]);
        r.SetMaterial(1, materials[(i + 3) % 8]);
    }
}

void RenderFrames(benchmark::State& state, GlApi api, bool shadows) {
    std::string error;
    // Declared before the engine, so it is destroyed after it and the GL context outlives the
    // engine's own teardown.
    BenchWindow window;
    if (!window.Open(api, error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    Engine engine;
    Renderer& r = Renderer::Get();
    if (!r.AttachContext(api, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    r.SetDrawableSize({1280, 720});
    QualitySettings q;
    q.shadowsEnabled = shadows;
    r.ApplyQuality(q);
    BuildScene(int(state.range(0)));
    // One untimed frame, finished on the GL side too, keeps first-frame work out of the results.
    engine.RunFrame(1.0 / 60);
    glFinish();
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60);
        glFinish();  // software GL works behind the calls; count the pixels, not the queueing
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // These three counters describe the last frame only, not a sum or an average over the run.
    state.counters["drawCalls"] = r.lastFrameStats().drawCalls;
    state.counters["shadowDraws"] = r.lastFrameStats().shadowDrawCalls;
    state.counters["visible"] = r.lastFrameStats().visibleRenderers;
    // Must come while the context still exists, so before the window's destructor runs.
    r.DetachContext();
}

void BM_RenderFrameGl33(benchmark::State& s) {
    RenderFrames(s, GlApi::Gl33, true);
}
void BM_RenderFrameGl33NoShadows(benchmark::State& s) {
    RenderFrames(s, GlApi::Gl33, false);
}
void BM_RenderFrameGles3(benchmark::State& s) {
    RenderFrames(s, GlApi::Gles3, true);
}
// The argument arrives as state.range(0). Wall time is used because a software rasteriser may work
// on other threads, which this thread's CPU time would miss; the fps rate follows the same clock.
BENCHMARK(BM_RenderFrameGl33)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameGl33NoShadows)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameGles3)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tv
