/*
 * Collects the components that can be drawn, chooses cameras, sun and visible meshes from them,
 * and passes each frame to the GL backend. Components enter and leave the lists through Register
 * and Unregister; the queries go through Live, which skips refs whose object is gone. Without a
 * backend RenderFrame returns at once, while registering, sorting and culling still work. With
 * one, a frame clears the stats, lets the backend draw, then closes a warm-up frame and records
 * timings if they are enabled.
 */
#include "platform/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/TextMesh3D.h"

namespace tv {
namespace {
// Compares by object id, so registering the same component twice keeps one entry. New entries go
// to the end and RemoveRef keeps the order of the rest, which is what settles ties in
// CamerasByDepth and Sun.
template <class T>
void AddRef(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(item);
    for (const auto& r : list) {
        if (r.id() == ref.id()) return;
    }
    list.push_back(ref);
}
template <class T>
void RemoveRef(std::vector<Ref<T>>& list, T& item) {
    ObjectId id = item.objectId();
    // Dead refs go too, so the lists never grow with destroyed objects.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.id() == id || !r; }),
               list.end());
}
}  // namespace

Renderer::Renderer() {
    const char* t = std::getenv("TARVANO_FRAME_TIMES");
    // Unset, empty or exactly "0" leaves timing off; any other text turns it on, even "false".
    timing_.enabled = t && *t && std::string(t) != "0";
}

Renderer::~Renderer() {
    // The window normally detaches first; if not, its context is gone or going and GL objects die
    // with it, so drop them without GL calls.
    if (backend_) backend_->Abandon();
}

Renderer& Renderer::Get() {
    return Engine::Current().GetService<Renderer>();
}

bool Renderer::AttachContext(GlApi api, std::string* error) {
    // The old backend goes before the new one is made, so a failed attach leaves no context at
    // all, even if one was working before. api_ changes only on success and then still names the
    // earlier API.
    DetachContext();
    std::string why;
    auto dir = shaderDir.empty() ? DefaultShaderDir() : shaderDir;
    backend_ = GlBackend::Create(api, dir, &why);
    if (!backend_) {
        Log::Error("Renderer: cannot start on {}: {}", GlApiName(api), why);
        if (error) *error = why;
        return false;
    }
    api_ = api;
    Log::Info("Renderer: drawing with {}", GlApiName(api));
    return true;
}

void Renderer::DetachContext() {
    backend_.reset();
}

void Renderer::Register(MeshRenderer& r) {
    AddRef(renderers_, r);
}
void Renderer::Unregister(MeshRenderer& r) {
    RemoveRef(renderers_, r);
}
void Renderer::Register(Camera& c) {
    AddRef(cameras_, c);
}
void Renderer::Unregister(Camera& c) {
    RemoveRef(cameras_, c);
}
void Renderer::Register(Light& l) {
    AddRef(lights_, l);
}
void Renderer::Unregister(Light& l) {
    RemoveRef(lights_, l);
}
void Renderer::Register(ParticleSystem& p) {
    AddRef(particles_, p);
}
void Renderer::Unregister(ParticleSystem& p) {
    RemoveRef(particles_, p);
}
void Renderer::Register(TextMesh3D& t) {
    AddRef(texts_, t);
}
void Renderer::Unregister(TextMesh3D& t) {
    RemoveRef(texts_, t);
}

std::vector<Camera*> Renderer::CamerasByDepth() const {
    std::vector<Camera*> cams;
    for (Camera* c : Live(cameras_)) {
        if (c->isActiveAndEnabled()) cams.push_back(c);
    }
    // A stable sort keeps cameras of equal depth in the order they registered, so their drawing
    // order does not change between frames.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

Light* Renderer::Sun() const {
    Light* best = nullptr;
    for (Light* l : Live(lights_)) {
        if (!l->isActiveAndEnabled() || l->type != LightType::Directional) continue;
        // Strictly brighter, so of two equally bright suns the one registered first wins.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

std::vector<MeshRenderer*> Renderer::CullRenderers(const Camera& camera, float aspect) const {
    glm::mat4 proj = camera.ProjectionMatrix(aspect);
    // Only perspective cameras are rebuilt with the draw distance; an orthographic one keeps its
    // own far plane. With a far clip of 5000 m and a draw distance of 650 m, meshes wholly beyond
    // 650 m are culled.
    if (!camera.orthographic) {
        // The quality's draw distance caps the far plane.
        float farM = std::min(camera.farClipM, quality_.drawDistanceM);
        // A perspective matrix divides by the near distance's span to the far plane and needs a
        // near plane above zero, so near is kept positive and far at least a millimetre behind it.
        float nearM = std::max(camera.nearClipM, 1e-4f);
        proj = glm::perspectiveLH_NO(glm::radians(glm::clamp(camera.fieldOfViewDeg, 1.0f, 179.0f)),
                                     aspect > 1e-6f ? aspect : 1.0f, nearM, std::max(farM, nearM + 1e-3f));
    }
    Frustum f = Frustum::FromMatrix(proj * camera.ViewMatrix());
    const glm::vec3 eye = camera.transform().position();
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : Live(renderers_)) {
        if (!r->isActiveAndEnabled() || !r->mesh() || r->materials().empty()) continue;
        if (!camera.SeesLayer(r->gameObject().layer())) continue;
        const Bounds b = r->bounds();
        if (!f.Intersects(b)) continue;
        if (r->maxDrawDistanceM > 0.0f) {
            // Clamping the eye to the box gives the box's nearest point, so a long mesh is not
            // dropped because its centre is far away. For a box from x = 10 to 14 and an eye level
            // with it at x = 0 the distance is 10; from inside the box it is 0. A limit of zero or
            // less means no limit.
            const glm::vec3 nearest = glm::clamp(eye, b.min, b.max);
            if (glm::distance(nearest, eye) > r->maxDrawDistanceM) continue;
        }
        out.push_back(r);
    }
    return out;
}

void Renderer::OnRenderPhase() {
    RenderFrame();
}

void Renderer::RenderFrame() {
    if (!backend_) return;  // headless, or no window yet
    stats_ = RenderStats{};
    const auto start = std::chrono::steady_clock::now();
    // Each scene is drawn once under the loading screen: its programs compile there, not in play.
    SceneLoader* loader = Engine::Current().FindService<SceneLoader>();
    if (loader) loader->SetWarmUpFrames(1);
    const bool warmUp = loader && loader->isWarmingUp();
    backend_->RenderFrame(*this, stats_, warmUp);
    if (warmUp) {
        warmUpFinishVariants = false;
        // Finish comes before the clock is read, so the logged time includes work that GL had only
        // queued.
        backend_->Finish();
        Log::Info("Renderer: warm-up of \"{}\" took {:.0f} ms ({} draws)", loader->target(),
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                  stats_.drawCalls);
    }
    if (timing_.enabled) {
        // Waits for the rasteriser, so the figure is what the frame's pixels cost.
        backend_->Finish();
        const auto end = std::chrono::steady_clock::now();
        // On the first timed frame last is still the clock's zero point, so the interval is given
        // as 0 instead of the whole time since then. Later intervals run from the end of one frame
        // to the end of the next and so include the game's own work.
        timing_.Add(std::chrono::duration<double, std::milli>(end - start).count(),
                    timing_.last.time_since_epoch().count() == 0
                        ? 0.0
                        : std::chrono::duration<double, std::milli>(end - timing_.last).count());
        timing_.last = end;
    }
}

// frames counts within the current block of 60 and total holds the finished blocks, so the third
// frame of the second block is logged as 60 + 3 = 63. Sums and maxima start again with each block.
void Renderer::FrameTiming::Add(double renderMs, double intervalMs) {
    ++frames;
    renderSum += renderMs;
    renderMax = std::max(renderMax, renderMs);
    intervalSum += intervalMs;
    intervalMax = std::max(intervalMax, intervalMs);
    if (intervalMs > 50.0)
        Log::Info("Renderer: frame {} took {:.1f} ms ({:.1f} ms drawing)", total + frames, intervalMs,
                  renderMs);
    if (frames < 60) return;
    Log::Info("Renderer: {} frames, drawing {:.2f} ms mean {:.1f} max, frame {:.2f} ms mean {:.1f} max",
              frames, renderSum / frames, renderMax, intervalSum / frames, intervalMax);
    total += frames;
    frames = 0;
    renderSum = renderMax = intervalSum = intervalMax = 0;
}

void Renderer::UploadTexture(const std::shared_ptr<Texture>& texture) {
    if (backend_ && texture) backend_->Upload(texture);
}

}  // namespace tv
