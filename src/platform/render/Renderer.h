#pragma once
// The Renderer service: draws every enabled Camera's view of the scene in the engine's render phase,
// then the post effects, then the UI. It does nothing at all until AttachContext() is called with a
// current GL context, so headless runs (no window, no GL) go through the same frame loop untouched.
//
// Per camera, by depth: shadow map (sun) → sky → opaque renderers (sorted by shader, material,
// mesh) → transparent renderers and 3-D text (back to front) → particles. Then the scene image (at
// the quality's resolution scale) goes to the window through the vignette pass, and the UI draw
// list from uiProvider is drawn on top at full resolution.
//
// Called by: the app (AttachContext, SetDrawableSize, DetachContext before the window goes); game
// code (environment, postProcess, ApplyQuality, uiProvider).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/RenderSettings.h"

namespace tv {

namespace ui {
struct DrawList;
}

class MeshRenderer;
class Light;
class ParticleSystem;
class TextMesh3D;
class GlBackend;
class Texture;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int shadowMapsReused = 0;  // cameras whose shadow map was still good from the last frame
    int stillShadowMaps = 0;   // maps of the casters standing still drawn anew
    int visibleRenderers = 0;
    int culledRenderers = 0;
    std::size_t triangles = 0;
    int particles = 0;
    int uiCommands = 0;
    bool postPass = false;  // the scene went through an offscreen image (scale or effects)
};

class Renderer : public EngineService {
  public:
    Renderer();
    ~Renderer() override;
    // The renderer of the current engine.
    static Renderer& Get();

    Environment& environment() { return environment_; }
    PostProcessProfile& postProcess() { return postProcess_; }
    const QualitySettings& quality() const { return quality_; }
    void ApplyQuality(const QualitySettings& q) { quality_ = q.Sanitized(); }

    // Set by the UI: returns the frame's draw list for a target of this many pixels, or none.
    std::function<const ui::DrawList*(glm::vec2 screenPixels)> uiProvider;

    // Needs the window's GL context current. Compiles the shaders from shaderDir (default
    // assets/shaders). False, with the reason, when they cannot be loaded; the renderer stays idle.
    bool AttachContext(GlApi api, std::string* error = nullptr);
    // Frees every GL object; call while the context is still current, before the window closes.
    void DetachContext();
    bool hasContext() const { return backend_ != nullptr; }
    // Hands a texture to the GPU now, so its first draw does not (nothing without a context).
    void UploadTexture(const std::shared_ptr<Texture>& texture);
    GlApi api() const { return api_; }
    std::filesystem::path shaderDir;
    // Set by the builder of a scene where the player picks finishes (the garage): its warm-up frame also
    // builds each car paint's variants with a finish's texture and with a hologram, so the first
    // camouflage or hologram shown does not compile in play. Cleared after that warm-up, so other scenes
    // do not pay for variants they never show.
    bool warmUpFinishVariants = false;

    void SetDrawableSize(glm::ivec2 pixels) { drawableSize_ = glm::max(pixels, glm::ivec2(1)); }
    glm::ivec2 drawableSize() const { return drawableSize_; }
    const RenderStats& lastFrameStats() const { return stats_; }

    // The renderers a camera would draw (enabled, with a mesh, in its culling mask and frustum), in no
    // particular order. Headless-safe: no GL involved.
    std::vector<MeshRenderer*> CullRenderers(const Camera& camera, float aspect) const;
    // Enabled cameras sorted by depth.
    std::vector<Camera*> CamerasByDepth() const;
    // The sun: the brightest enabled directional light, or none.
    Light* Sun() const;

    void OnRenderPhase() override;
    // Draws one frame now (what OnRenderPhase does), e.g. for a screenshot.
    void RenderFrame();

    // ---- registries kept by the components themselves (OnEnable / OnDisable)
    void Register(MeshRenderer& r);
    void Unregister(MeshRenderer& r);
    void Register(Camera& c);
    void Unregister(Camera& c);
    void Register(Light& l);
    void Unregister(Light& l);
    void Register(ParticleSystem& p);
    void Unregister(ParticleSystem& p);
    void Register(TextMesh3D& t);
    void Unregister(TextMesh3D& t);

    template <class T>
    static std::vector<T*> Live(const std::vector<Ref<T>>& refs) {
        std::vector<T*> out;
        out.reserve(refs.size());
        for (const auto& r : refs) {
            if (T* p = r.get()) out.push_back(p);
        }
        return out;
    }
    const std::vector<Ref<MeshRenderer>>& renderers() const { return renderers_; }
    const std::vector<Ref<ParticleSystem>>& particleSystems() const { return particles_; }
    const std::vector<Ref<TextMesh3D>>& texts() const { return texts_; }
    const std::vector<Ref<Light>>& lights() const { return lights_; }

  private:
    Environment environment_;
    PostProcessProfile postProcess_;
    QualitySettings quality_;
    GlApi api_ = GlApi::Gl33;
    glm::ivec2 drawableSize_{1280, 720};
    RenderStats stats_;
    std::unique_ptr<GlBackend> backend_;

    // TARVANO_FRAME_TIMES=1: every frame over 50 ms and a summary every 60 frames go to the log.
    struct FrameTiming {
        bool enabled = false;
        int frames = 0, total = 0;
        double renderSum = 0, renderMax = 0, intervalSum = 0, intervalMax = 0;
        std::chrono::steady_clock::time_point last{};
        void Add(double renderMs, double intervalMs);
    } timing_;

    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<TextMesh3D>> texts_;
};

}  // namespace tv
