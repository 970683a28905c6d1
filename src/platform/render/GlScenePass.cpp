/*
 * Draws one camera view of the scene through OpenGL: shadow map, sky, meshes with 3D text, then
 * particles. SetupLighting condenses the environment, the quality settings and the lights into a
 * FrameLighting, and the later steps read that instead of asking the renderer again. RenderShadows
 * adds the light matrix and picks the depth map that DrawItems samples. CollectItems turns
 * renderers into DrawItems, each with a shader program, feature bits and a point light mask, and
 * sorts them so that DrawItems changes little GL state. The lists, caches and still/moving shadow
 * maps are members of GlBackend, so they carry over between calls.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh3D.h"

namespace tv {
namespace {
// Lit sits outside the switch as the common exit, so a kind that matches no case is drawn with the
// Lit program as well.
ShaderProgramId ProgramOf(const Material& m) {
    switch (m.shader()) {
        case ShaderKind::CarPaint:
            return ShaderProgramId::CarPaint;
        case ShaderKind::Glass:
            return ShaderProgramId::Glass;
        case ShaderKind::Unlit:
            return ShaderProgramId::Unlit;
        case ShaderKind::Lit:
            break;
    }
    return ShaderProgramId::Lit;
}
// A program without the uniform reports location -1, and the upload is then skipped. One set of
// calls can therefore serve programs that use only part of it.
void Uniform3(GLint loc, glm::vec3 v) {
    if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
}
}  // namespace

// Fills l for one view, clamping scene values so that later divisions and shader inputs stay in
// range. A field that a branch does not write keeps what l came in with: the time when there is no
// current engine, the sun's direction and shadow fields when there is no sun.
void GlBackend::SetupLighting(Renderer& r, const ViewSetup& view, FrameLighting& l) {
    const Environment& env = r.environment();
    // Colours are converted to linear first, because the ambient and cloud mixes further down are
    // weighted sums of light.
    l.skyTop = LinearRgb(env.skyTopColor);
    l.skyHorizon = LinearRgb(env.skyHorizonColor);
    l.skyGround = LinearRgb(env.groundColor);
    l.fogColor = LinearRgb(env.fogColor);
    l.fogOn = env.fogEnabled ? 1.0f : 0.0f;
    l.fogDensity = std::max(env.fogDensity, 0.0f);
    l.fogStart = std::max(env.fogStartM, 0.0f);
    // Thick enough to be nearly opaque at the draw distance, so the far plane never cuts a hill in two.
    const float visibleM = std::max(r.quality().drawDistanceM - l.fogStart, 50.0f);
    // The scene's own density counts only when it is the thicker one. With a draw distance of 1000
    // m and fog from 100 m, 900 m remain and the density is at least 2 / 900, about 0.0022. The 50
    // m floor above keeps the divisor positive when the fog starts beyond the draw distance.
    l.fogDensity = std::max(l.fogDensity, 2.0f / visibleM);
    l.sunDisk = env.sunDisk ? 1.0f : 0.0f;
    if (Engine* e = Engine::TryCurrent()) l.time = e->time().time;
    l.vertexLighting = r.quality().vertexLighting;
    l.exposure = std::max(r.postProcess().exposure, 0.0f);
    l.reflection = std::max(env.reflectionIntensity, 0.0f);
    // Ambient light is the sky itself, scaled: top half from the sky, bottom from the ground.
    l.ambientSky = glm::mix(l.skyTop, l.skyHorizon, 0.5f) * env.ambientIntensity;
    l.ambientGround = glm::mix(l.skyGround, l.skyHorizon, 0.3f) * env.ambientIntensity * 0.8f;
    // The alpha travels along as a fourth component, clamped to 0..1, and is not converted to
    // linear as the colour is.
    l.sunHorizon = glm::vec4(LinearRgb(env.sunHorizonColor), std::clamp(env.sunHorizonColor.a, 0.0f, 1.0f));
    l.detail = r.quality().detailTextures;
    l.cameraPos = view.position;
    if (Light* sun = r.Sun()) {
        glm::vec3 d = sun->direction();
        // sunDir points towards the sun, against the way its light travels. A direction too short
        // to normalise would give NaN, so the sun then stands straight overhead.
        l.sunDir = glm::length(d) > 1e-6f ? -glm::normalize(d) : glm::vec3(0, 1, 0);
        l.sunColor = LinearRgb(sun->color) * std::max(sun->intensity, 0.0f) * 2.2f;
        l.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
        l.shadows = sun->castShadows && r.quality().shadowsEnabled;
        l.shadowTaps = r.quality().shadowTaps;
    } else {
        l.sunColor = glm::vec3(0);
    }
    const glm::vec2 flat(l.sunDir.x, l.sunDir.z);
    // The sun's compass heading as a unit vector on the ground plane. Under a nearly vertical sun
    // there is no heading to speak of, and zero is used instead of dividing by a length close to
    // 0.
    l.sunFlat = glm::length(flat) > 1e-3f ? glm::vec3(flat.x, 0, flat.y) / glm::length(flat) : glm::vec3(0);
    // Has to come after the sky colours, the sun colour and the time are set, since the cloud
    // colours and the drift are worked out from them.
    SetupClouds(env, r.quality(), l);
    // Up to four point lights, the nearest to the camera.
    std::vector<std::pair<float, Light*>> points;
    for (Light* p : Renderer::Live(r.lights())) {
        if (!p->isActiveAndEnabled() || p->type != LightType::Point) continue;
        points.emplace_back(glm::length(p->transform().position() - view.position), p);
    }
    // Compares distances only, so the choice does not look at the lights' range or brightness. An
    // index into the point arrays, used as a bit number in each item's pointMask, means a place in
    // this order and holds for this FrameLighting alone.
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    l.pointCount = std::min<int>(4, int(points.size()));
    for (int i = 0; i < l.pointCount; ++i) {
        Light* p = points[i].second;
        l.pointPos[i] = p->transform().position();
        l.pointColor[i] = LinearRgb(p->color) * std::max(p->intensity, 0.0f);
        // A positive range keeps the reach test in ChooseFeatures meaningful: a lamp set to 0
        // still reaches what lies within a centimetre.
        l.pointRange[i] = std::max(p->rangeM, 0.01f);
    }
}

// Works out the cloud layer's shape, drift and colours. When clouds are off or the cover is 0 it
// returns early and leaves those fields alone, so they may be read only where l.clouds is true, as
// DrawSky does.
void GlBackend::SetupClouds(const Environment& env, const QualitySettings& q, FrameLighting& l) {
    // The finite test has to come before the clamp, because a NaN passes through std::clamp
    // unchanged. A cover that is not finite counts as a clear sky.
    const float cover = std::isfinite(env.cloudCover) ? std::clamp(env.cloudCover, 0.0f, 1.0f) : 0.0f;
    l.clouds = q.clouds && cover > 0.0f;
    if (!l.clouds) return;
    // The pattern size divides the height and the wind drift below, so it may not reach 0.
    // Anything not finite becomes 0 first and then the 10 m minimum.
    const float sizeM = std::max(std::isfinite(env.cloudSizeM) ? env.cloudSizeM : 0.0f, 10.0f);
    const float heightM = std::max(std::isfinite(env.cloudHeightM) ? env.cloudHeightM : 0.0f, 10.0f);
    // More cover lowers the density where cloud begins; overcast also closes the gaps' soft edges.
    l.cloudShape = {0.78f - 0.5f * cover, 1.0f / (0.16f + 0.1f * cover), heightM / sizeM,
                    std::min(1.0f, 0.75f + 0.35f * cover)};
    // The pattern drifts with the wind; offsets wrapped in double precision, as the hologram's phases,
    // so that hours of play do not make it step.
    auto wrap = [](double v) { return float(v - std::floor(v)); };
    const glm::dvec2 wind = std::isfinite(env.cloudWindMps.x) && std::isfinite(env.cloudWindMps.y)
                                ? glm::dvec2(env.cloudWindMps)
                                : glm::dvec2(0);
    // Drift in pattern widths: 5 m/s for 100 s over a 1000 m pattern is -0.5, which wraps to 0.5.
    // Because wrap uses floor, negative values also land in 0..1, so -0.25 becomes 0.75 and the
    // pattern does not jump when the sign changes.
    const glm::dvec2 a = -wind * l.time / double(sizeM);
    // The texture's v runs north (+Z) like the view ray's z.
    l.cloudOffset = {wrap(a.x), wrap(a.y), 0.0f, 0.0f};
    const glm::vec3 tint = LinearRgb(env.cloudColor);
    l.cloudLit = tint * (l.sunColor * 0.42f + l.skyHorizon * 0.75f);
    l.cloudShade = tint * (l.skyHorizon * 0.5f + l.skyTop * 0.15f + l.sunColor * 0.12f);
}

// Uploads what the sky, item and particle programs share. glUniform writes to the program in use,
// so glUseProgram(p.id) must come first. Uniforms a program lacks have location -1, which GL
// ignores.
void GlBackend::SetCommonUniforms(GlProgram& p, const FrameLighting& l) {
    Uniform3(p.Loc("uSkyTop"), l.skyTop);
    Uniform3(p.Loc("uSkyHorizon"), l.skyHorizon);
    Uniform3(p.Loc("uSkyGround"), l.skyGround);
    Uniform3(p.Loc("uSunDir"), l.sunDir);
    Uniform3(p.Loc("uSunColor"), l.sunColor);
    glUniform1f(p.Loc("uSunDisk"), l.sunDisk);
    Uniform3(p.Loc("uFogColor"), l.fogColor);
    glUniform1f(p.Loc("uFogDensity"), l.fogDensity);
    glUniform1f(p.Loc("uFogStart"), l.fogStart);
    glUniform1f(p.Loc("uFogOn"), l.fogOn);
    glUniform1f(p.Loc("uExposure"), l.exposure);
    Uniform3(p.Loc("uAmbientSky"), l.ambientSky);
    Uniform3(p.Loc("uAmbientGround"), l.ambientGround);
    glUniform1f(p.Loc("uReflection"), l.reflection);
    glUniform4f(p.Loc("uSunHorizon"), l.sunHorizon.r, l.sunHorizon.g, l.sunHorizon.b, l.sunHorizon.a);
    Uniform3(p.Loc("uSunFlat"), l.sunFlat);
}

// Packs the lights chosen by mask to the front of the uniform arrays, since the shader gets a
// count and not the mask. With mask 5 (binary 101) lights 0 and 2 go to places 0 and 1, and the
// count is 2.
void GlBackend::SetPointLights(GlProgram& p, const FrameLighting& l, unsigned mask) {
    glm::vec3 pos[4], color[4];
    float range[4];
    int n = 0;
    for (int i = 0; i < l.pointCount; ++i) {
        if (!(mask & (1u << i))) continue;
        pos[n] = l.pointPos[i];
        color[n] = l.pointColor[i];
        range[n] = l.pointRange[i];
        ++n;
    }
    // Sent for zero lights too: uniforms stay with the program, and the count of the item drawn
    // before would otherwise still apply.
    glUniform1i(p.Loc("uPointCount"), n);
    if (n == 0) return;
    glUniform3fv(p.Loc("uPointPos"), n, glm::value_ptr(pos[0]));
    glUniform3fv(p.Loc("uPointColor"), n, glm::value_ptr(color[0]));
    glUniform1fv(p.Loc("uPointRange"), n, range);
}

// Brings the sun's shadow map up to date and sets l.lightViewProj, l.shadowTexel and
// shadowTexture_ for DrawItems. There are two maps: one with the standing casters only, and one
// made by copying it and drawing the moving casters on top. When it draws, it leaves the viewport
// and possibly the framebuffer set for shadows, so whoever draws next must bind its own.
void GlBackend::RenderShadows(Renderer& r, const ViewSetup& view, const Camera& cam, FrameLighting& l,
                              RenderStats& stats) {
    if (!l.shadows) return;
    const QualitySettings& q = r.quality();
    // A square of the ground around the near part of the view, snapped to whole texels so that
    // shadow edges hold still while the camera moves.
    const float dist = q.shadowDistanceM;
    // Half the side of the square. For a shadow distance of 100 m the square is 100 m wide and its
    // centre lies 40 m ahead of the camera, so with a level view along one of its axes it covers
    // about 10 m behind to 90 m ahead.
    const float radius = dist * 0.5f;
    // The square follows the view in steps, not every frame: a camera drifting on the spot (the
    // garage's idle orbit) keeps the same light matrix, so an unchanged scene keeps its map. The fade
    // towards the square's edge hides the lag.
    const glm::vec3 wanted = view.position + view.forward * (dist * 0.4f);
    // The centre moves on first use, when the shadow distance setting changes, or when the wanted
    // point has strayed too far from it. The limit scales with the distance, so a larger square
    // takes longer steps.
    if (!shadowCentreSet_ || shadowCentreDistance_ != dist ||
        glm::length(wanted - shadowCentre_) > dist * kShadowRecentre) {
        shadowCentre_ = wanted;
        shadowCentreDistance_ = dist;
        shadowCentreSet_ = true;
    }
    const glm::vec3 centre = shadowCentre_;
    const glm::vec3 toSun = l.sunDir;
    // lookAt cannot build a basis when up is parallel to the view direction, so a nearly vertical
    // sun uses +Z as up.
    const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Deep enough to take in casters well outside the square's own height, such as a hill towards
    // the sun. With a radius of 50 m the range is 400 m, and the eye sits 200 m from the centre on
    // the sun's side.
    const float depthRange = radius * 8.0f;
    glm::mat4 lightView = glm::lookAtLH(centre + toSun * (depthRange * 0.5f), centre, up);
    glm::mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, depthRange);
    glm::mat4 vp = lightProj * lightView;
    glm::vec4 origin = vp * glm::vec4(0, 0, 0, 1);
    // The projection is orthographic, so w is 1 and no divide is needed. The world origin's place
    // is measured in texels and moved to a whole one: at 10.3 texels the shift is -0.3 texel,
    // which on a 2048 map is -0.3 * 2 / 2048 in clip space. Every other world point moves by the
    // same amount.
    glm::vec2 o = glm::vec2(origin) * 0.5f * float(shadowSize_);
    glm::vec2 snap = (glm::round(o) - o) * (2.0f / float(shadowSize_));
    lightProj = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0)) * lightProj;
    l.lightViewProj = lightProj * lightView;
    l.shadowTexel = 1.0f / float(shadowSize_);

    // Casters are culled against the light's box and not the camera's view, because something
    // behind the camera can still throw its shadow into the picture.
    Frustum f = Frustum::FromMatrix(l.lightViewProj);
    casters_.clear();
    for (MeshRenderer* mr : Renderer::Live(r.renderers())) {
        if (!mr->isActiveAndEnabled() || !mr->castShadows || !mr->mesh() || mr->materials().empty()) continue;
        if (!cam.SeesLayer(mr->gameObject().layer()) || !f.Intersects(mr->bounds())) continue;
        const GpuMesh* gm = MeshFor(mr->mesh());
        if (!gm) continue;
        // Whatever moved in the last second is drawn every frame over the map of what stands still.
        const glm::mat4& model = mr->transform().localToWorldMatrix();
        // One first seen counts as standing (a prop coming into the light's square); a change moves it.
        auto [entry, fresh] = motion_.try_emplace(mr, CasterMotion{model, gm, gm->version, 0, frame_});
        // Remembers the matrix, mesh and mesh version last seen for this renderer. A change in any
        // of them, such as new vertex data in the same mesh, counts as movement and restarts the
        // settling time.
        CasterMotion& m = entry->second;
        if (!fresh && (m.model != model || m.mesh != gm || m.version != gm->version)) {
            m.model = model;
            m.mesh = gm;
            m.version = gm->version;
            m.movedFrame = frame_;
        }
        m.seenFrame = frame_;
        // movedFrame 0 is reserved for never having moved, which is what a new entry starts with.
        // Without that test, everything would count as moving during the first kSettleFrames
        // frames.
        const bool moving = m.movedFrame != 0 && frame_ - m.movedFrame < kSettleFrames;
        for (std::size_t s = 0; s < mr->mesh()->submeshCount(); ++s) {
            auto mat = mr->MaterialForSubmesh(s);
            // See-through submeshes cast no shadow, so a car's windows can let light in while its
            // body blocks it.
            if (!mat || mat->transparent()) continue;
            DrawItem it;
            it.mesh = gm;
            it.sub = mr->mesh()->submesh(s);
            it.model = model;
            it.moving = moving;
            casters_.push_back(it);
        }
    }
    // Brings equal meshes together, so that the draw loop below binds each vertex array once for a
    // whole run of casters.
    std::sort(casters_.begin(), casters_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.sub.indexOffset < b.sub.indexOffset;
    });

    // The same casters in the same places under the same light make the same map: keep it. A still
    // scene (the garage, a paused game) then pays for its shadows once.
    ShadowKey key, still;
    // key describes every caster, still only the standing ones. When a caster starts to move it
    // drops out of still, so the standing map is redrawn without it and does not keep a second
    // shadow at the old place.
    key.lightViewProj = still.lightViewProj = l.lightViewProj;
    key.size = still.size = shadowSize_;
    key.casters.reserve(casters_.size());
    int moving = 0;
    for (const DrawItem& it : casters_) {
        const ShadowKey::Caster c{it.mesh, it.mesh->version, it.sub.indexOffset, it.sub.indexCount, it.model};
        key.casters.push_back(c);
        if (it.moving)
            ++moving;
        else
            still.casters.push_back(c);
    }
    // Tested before any GL call, so a reused map costs no state changes, and shadowTexture_ keeps
    // pointing at the map chosen earlier. A caster that merely settles leaves key as it was, so
    // the combined map goes on being used.
    if (shadowValid_ && key == shadowKey_) {
        ++stats.shadowMapsReused;
        return;
    }
    shadowKey_ = std::move(key);
    shadowValid_ = true;

    glViewport(0, 0, shadowSize_, shadowSize_);
    // Scissor and depth mask also govern glClear, and scissor governs the blit. Left over from
    // another pass, they would leave part of the map with old depths.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin parts (roofs, spoilers) must cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    GlProgram& p = Program(ShaderProgramId::Shadow);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.Loc("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(l.lightViewProj));
    const GLint modelLoc = p.Loc("uModel");
    // Draws one group of casters, the standing or the moving ones, into the framebuffer bound at
    // the time. The caller decides whether that target is cleared first.
    auto draw = [&](bool movingOnes) {
        const GpuMesh* bound = nullptr;
        for (const DrawItem& it : casters_) {
            if (it.moving != movingOnes) continue;
            if (it.mesh != bound) {
                glBindVertexArray(it.mesh->vao);
                bound = it.mesh;
            }
            glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(it.model));
            glDrawElements(GL_TRIANGLES, GLsizei(it.sub.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::uintptr_t(it.sub.indexOffset) * 4));
            ++stats.shadowDrawCalls;
        }
    };
    // What stands still is drawn again only when it or the light's square changed (the square moves in
    // steps, so a driving car redraws it every few metres, not every frame).
    if (!stillValid_ || still != stillKey_) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        draw(false);
        stillKey_ = std::move(still);
        stillValid_ = true;
        ++stats.stillShadowMaps;
    }
    // With nothing moving, the standing map is sampled directly and the copy is saved.
    if (moving == 0) {
        shadowTexture_ = stillDepth_;
    } else {
        // Copied, not drawn: the driver's depth blit between same-sized maps is a plain copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
        // The blit covers the whole target, so shadowFbo_ needs no clear. Depth can only be
        // blitted with GL_NEAREST. The moving casters are then depth tested against the standing
        // ones already in the map.
        glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        draw(true);
        shadowTexture_ = shadowDepth_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Fills the background with a single triangle. It tests depth but does not write it, so nothing
// drawn later can be hidden behind the sky.
void GlBackend::DrawSky(const ViewSetup& view, const FrameLighting& l) {
    GlProgram& p = Program(ShaderProgramId::Sky, l.clouds ? shader_features::kClouds : 0u);
    glUseProgram(p.id);
    SetCommonUniforms(p, l);
    if (l.clouds) {
        if (!cloudTexture_) cloudTexture_ = CloudDensityTexture(256, 7);
        // Texture units have fixed roles in these passes: 0 main texture, 1 and 2 decals, 3 shadow
        // map, 4 detail, 5 clouds. Each user switches back to unit 0, which BindMaterial and
        // DrawItems also return to.
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_2D, TextureFor(cloudTexture_));
        glActiveTexture(GL_TEXTURE0);
        glUniform4fv(p.Loc("uCloudShape"), 1, glm::value_ptr(l.cloudShape));
        glUniform4fv(p.Loc("uCloudOffset"), 1, glm::value_ptr(l.cloudOffset));
        Uniform3(p.Loc("uCloudLit"), l.cloudLit);
        Uniform3(p.Loc("uCloudShade"), l.cloudShade);
    }
    // The sky is at infinity: only the camera's rotation matters.
    glm::mat4 rot = view.view;
    // Column 3 of a glm matrix holds the translation. Replacing it leaves the rotation, and the
    // inverse then turns clip positions into view directions that do not depend on where the
    // camera stands.
    rot[3] = glm::vec4(0, 0, 0, 1);
    glm::mat4 inv = glm::inverse(view.proj * rot);
    glUniformMatrix4fv(p.Loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glEnable(GL_DEPTH_TEST);
    // LEQUAL also admits a fragment exactly at the cleared depth, which LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

namespace {
// Looks in the renderer's property block first, then in the material, then takes the fallback.
// FindSlot and the colour lookup in BindMaterial keep the same order, so the chosen features and
// the bound values agree.
float MaterialNumber(const Material& m, const MaterialPropertyBlock* block, const char* name,
                     float fallback) {
    if (block)
        if (const float* f = block->FindFloat(name)) return *f;
    const float* f = m.FindFloat(name);
    return f ? *f : fallback;
}
const TextureSlot* FindSlot(const Material& m, const MaterialPropertyBlock* block, const char* name) {
    if (block)
        if (const TextureSlot* s = block->FindTexture(name)) return s;
    return m.FindTexture(name);
}
TextureSlot MaterialSlot(const Material& m, const MaterialPropertyBlock* block, const char* name) {
    const TextureSlot* s = FindSlot(m, block, name);
    return s ? *s : TextureSlot{};
}
// A texture object whose image is still empty counts as no texture, so the shader variant that
// samples it is not chosen for it.
bool HasImage(const TextureSlot* s) {
    return s && s->texture != nullptr && !s->texture->image.empty();
}

// The detail texture needs the quality setting, a Lit material, a real image and a strength above
// 0. Distance is left out on purpose: ChooseFeatures tests it per item, while the warm-up wants
// both variants wherever this is true.
bool HasDetail(const Material& m, const MaterialPropertyBlock* block, const FrameLighting& l) {
    return l.detail && m.shader() == ShaderKind::Lit && HasImage(FindSlot(m, block, "_DetailTex")) &&
           MaterialNumber(m, block, "_DetailStrength", 1.0f) > 0.0f;
}
// Kept at 1 m or more because BindMaterial divides by it.
float DetailFadeM(const Material& m, const MaterialPropertyBlock* block) {
    return std::max(MaterialNumber(m, block, "_DetailFade", 120.0f), 1.0f);
}

// Any of the animation's properties makes a finish a hologram; plain paint never pays for it.
bool IsHologram(const Material& m, const MaterialPropertyBlock* block) {
    // Compared with 0 and not tested for being positive, since a negative speed simply runs the
    // animation the other way.
    for (const char* name : {"_HueShiftSpeed", "_ScrollSpeedX", "_ScrollSpeedY", "_FresnelStrength"})
        if (MaterialNumber(m, block, name, 0) != 0) return true;
    return false;
}
}  // namespace

// Builds a triangle one centimetre along each leg on first use and keeps it, so later calls return
// the same mesh.
const std::shared_ptr<Mesh>& GlBackend::StandInMesh() {
    if (!standIn_) {
        standIn_ = std::make_shared<Mesh>();
        standIn_->positions = {{0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}};
        standIn_->normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        standIn_->uvs = {{0, 0}, {1, 0}, {0, 1}};
        standIn_->indices = {0, 1, 2};
        standIn_->Changed();
    }
    return standIn_;
}

// Turns the frame's lighting and the item's material into the feature bits that select a shader
// variant. The item's program, material, block, bounds and receiveShadows must be set beforehand.
// Bits that the program cannot use are dropped at the end, so the tests here need not know each
// program.
void GlBackend::ChooseFeatures(DrawItem& it, const FrameLighting& l) const {
    using namespace shader_features;
    std::uint32_t f = 0;
    if (l.shadows && it.receiveShadows) f |= l.shadowTaps > 1 ? kShadow4 : kShadow1;
    if (l.fogOn > 0.5f && it.material->receiveFog) f |= kFog;
    it.pointMask = 0;
    for (int i = 0; i < l.pointCount; ++i) {
        // Clamping the light's position to the box gives the box's nearest point. For a box from x
        // = 0 to 10 and a light at x = 13 that is x = 10, so a range of 5 m reaches it. A light
        // inside the box has distance 0, and empty bounds count as reached.
        const glm::vec3 nearest = glm::clamp(l.pointPos[i], it.bounds.min, it.bounds.max);
        if (it.bounds.empty() || glm::length(nearest - l.pointPos[i]) < l.pointRange[i])
            it.pointMask |= 1u << i;
    }
    if (it.pointMask) f |= kPointLights;
    // A matt surface's mirror of the sky weighs at most 1 %: the ambient light stands in for it.
    if (MaterialNumber(*it.material, it.block, "_Glossiness", 0.5f) > 0.1f) f |= kSkyReflection;
    if (HasImage(FindSlot(*it.material, it.block, "_MainTex"))) f |= kMainTexture;
    if (l.vertexLighting) f |= kVertexLit;
    if (HasImage(FindSlot(*it.material, it.block, "_1Decal"))) f |= kDecal1;
    if (HasImage(FindSlot(*it.material, it.block, "_2Decal"))) f |= kDecal2;
    if (it.program == ShaderProgramId::CarPaint && IsHologram(*it.material, it.block)) f |= kHologram;
    if (HasDetail(*it.material, it.block, l)) {
        // Past its fade the detail is gone: what lies wholly beyond it draws without the lookup.
        const glm::vec3 nearest = glm::clamp(l.cameraPos, it.bounds.min, it.bounds.max);
        if (it.bounds.empty() || glm::length(nearest - l.cameraPos) < DetailFadeM(*it.material, it.block))
            f |= kDetail;
    }
    it.features = UsableFeatures(it.program, f);
}

// Rebuilds the opaque and transparent lists for one view. With everything set, as for the warm-up,
// it skips culling and adds twins of items with other feature bits, so that variants needed later
// are compiled early. The items hold bare pointers to meshes, materials and property blocks, which
// must stay alive and in place until DrawItems is done.
void GlBackend::CollectItems(Renderer& r, const Camera& cam, const ViewSetup& view,
                             const FrameLighting& lighting, bool everything, RenderStats& stats) {
    opaque_.clear();
    transparent_.clear();
    std::vector<MeshRenderer*> visible;
    if (everything) {
        for (MeshRenderer* mr : Renderer::Live(r.renderers()))
            if (mr->isActiveAndEnabled() && mr->mesh() && !mr->materials().empty() &&
                cam.SeesLayer(mr->gameObject().layer()))
                visible.push_back(mr);
    } else {
        visible = r.CullRenderers(cam, view.aspect);
    }
    int registered = 0;
    // Counts all enabled renderers, so the culled figure also includes those left out for their
    // layer or for having nothing to draw.
    for (MeshRenderer* mr : Renderer::Live(r.renderers())) registered += mr->isActiveAndEnabled() ? 1 : 0;
    stats.visibleRenderers += int(visible.size());
    stats.culledRenderers += registered - int(visible.size());
    for (MeshRenderer* mr : visible) {
        const GpuMesh* gm = MeshFor(mr->mesh());
        // A mesh still empty at the warm-up (skid marks before the first skid) is drawn as a stand-in
        // triangle with its materials, so that their state is compiled before it fills in play.
        const bool standIn = !gm && everything;
        if (standIn) gm = MeshFor(StandInMesh());
        if (!gm) continue;
        const glm::mat4& model = mr->transform().localToWorldMatrix();
        const float distance = glm::length(mr->bounds().center() - view.position);
        const std::size_t submeshes = std::max<std::size_t>(mr->mesh()->submeshCount(), standIn ? 1 : 0);
        for (std::size_t s = 0; s < submeshes; ++s) {
            auto mat = mr->MaterialForSubmesh(s);
            if (!mat) continue;
            DrawItem it;
            it.mesh = gm;
            it.sub = standIn ? StandInMesh()->submesh(0) : mr->mesh()->submesh(s);
            if (it.sub.indexCount == 0) continue;
            it.material = mat.get();
            it.block = mr->hasPropertyBlock() ? &mr->propertyBlock() : nullptr;
            it.program = ProgramOf(*mat);
            it.model = model;
            it.bounds = mr->bounds();
            it.distance = distance;
            it.receiveShadows = mr->receiveShadows;
            ChooseFeatures(it, lighting);
            auto& list = mat->transparent() ? transparent_ : opaque_;
            // Marks where this submesh's items begin, so that the twin loops below copy these and
            // not those of earlier submeshes.
            const std::size_t firstOfMine = list.size();
            list.push_back(it);
            // Point lights come and go as the car drives by a lamp: warm both ways.
            if (everything && lighting.pointCount > 0 &&
                (FeaturesOf(it.program) & shader_features::kPointLights)) {
                // The XOR gives the state the item does not have. With 3 lights, an unlit item
                // gets a twin with mask 7, and a lit one gets a twin with mask 0. The mask has to
                // change with the bit, or variant and light count would disagree.
                it.features ^= shader_features::kPointLights;
                it.pointMask = it.pointMask ? 0u : (1u << lighting.pointCount) - 1u;
                list.push_back(it);
            }
            // Detail comes and goes with distance as well.
            if (everything && HasDetail(*mat, it.block, lighting)) {
                // The end is fixed before the loop because the loop itself lengthens the list.
                // Each twin is a copy and not a reference, since push_back may move the storage.
                const std::size_t pushed = list.size();
                for (std::size_t k = firstOfMine; k < pushed; ++k) {
                    DrawItem twin = list[k];
                    twin.features ^= shader_features::kDetail;
                    list.push_back(twin);
                }
            }
            if (everything && r.warmUpFinishVariants && it.program == ShaderProgramId::CarPaint) {
                // A finish always brings its texture; a hologram is a finish that moves. Both point
                // light states pushed above get their twins.
                using namespace shader_features;
                if (!finishStandInTexture_) {
                    Image img;
                    img.width = img.height = 4;
                    img.rgba.assign(4 * 4 * 4, 255);
                    finishStandInTexture_ = Texture::Create(std::move(img), "finish stand-in");
                }
                // Works on a copy, so the car's own material keeps its look. The twins point into
                // finishStandIns_, whose elements must therefore not move as more are added.
                Material& standIn = finishStandIns_.emplace_back(*mat);
                standIn.SetTexture("_MainTex", finishStandInTexture_);
                const std::size_t pushed = list.size();
                for (std::size_t k = firstOfMine; k < pushed; ++k) {
                    DrawItem twin = list[k];
                    twin.material = &standIn;
                    const std::uint32_t own = twin.features;
                    // A plain paint under point lights has two items here, and each gains a
                    // textured and a hologram twin, six draws in all. Where a finish already has
                    // the bits, the comparison below leaves the duplicate out.
                    for (std::uint32_t add : {kMainTexture, kMainTexture | kHologram}) {
                        twin.features = own | add;
                        if (twin.features != own) list.push_back(twin);
                    }
                }
            }
        }
    }
    for (TextMesh3D* t : Renderer::Live(r.texts())) {
        if (!t->isActiveAndEnabled() || !cam.SeesLayer(t->gameObject().layer())) continue;
        const auto& mesh = t->mesh();
        if (!mesh) continue;
        Bounds b = t->bounds();
        // Texts are not among the culled renderers, so each is tested against the view here. The
        // warm-up takes them all.
        if (!everything && !Frustum::FromMatrix(view.viewProj).Intersects(b)) continue;
        const GpuMesh* gm = MeshFor(mesh);
        if (!gm) continue;
        // A text has no material of its own, so one is put together from its settings for each
        // text in the list. The item keeps its address, so textMaterials_ must not move its
        // elements before the draw.
        Material& m = textMaterials_.emplace_back(ShaderKind::Unlit, "text");
        m.blend = BlendMode::Alpha;
        m.doubleSided = t->doubleSided;
        m.receiveFog = t->receiveFog;
        m.SetColor("_Color", t->color);
        m.SetTexture("_MainTex", t->texture());
        DrawItem it;
        it.mesh = gm;
        it.sub = mesh->submesh(0);
        it.material = &m;
        it.program = ShaderProgramId::Unlit;
        it.model = t->transform().localToWorldMatrix();
        it.distance = glm::length(b.center() - view.position);
        ChooseFeatures(it, lighting);
        transparent_.push_back(it);
    }
    // Opaque: by program, then front to back so that early depth rejection saves shading (the
    // fragment work dominates, on phones and on software GL alike); same-distance ties keep
    // material and mesh together. Transparent: back to front.
    // Detail comes and goes with distance inside one kind of surface: sorted apart, the far squares
    // without it would be drawn first and shaded in full under the near ones.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.program != b.program) return a.program < b.program;
        constexpr std::uint32_t kApart = ~shader_features::kDetail;
        if ((a.features & kApart) != (b.features & kApart))
            return (a.features & kApart) < (b.features & kApart);
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.features != b.features) return a.features < b.features;
        if (a.material != b.material) return a.material < b.material;
        return a.mesh < b.mesh;
    });
    // Stable, because submeshes of one renderer share the distance to its centre. They keep the
    // order in which they were collected and do not change places from frame to frame.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// Uploads a material's values and textures to the program in use, which must be p. The property
// block overrides the material value by value. Blending and culling are not touched here;
// DrawItems sets them next to its call.
void GlBackend::BindMaterial(GlProgram& p, const Material& m, const MaterialPropertyBlock* block,
                             double time) {
    auto color = [&](const char* name, Color fallback) {
        if (block)
            if (const Color* c = block->FindColor(name)) return *c;
        const Color* c = m.FindColor(name);
        return c ? *c : fallback;
    };
    auto number = [&](const char* name, float fallback) { return MaterialNumber(m, block, name, fallback); };
    auto slot = [&](const char* name) { return MaterialSlot(m, block, name); };
    Color c = color("_Color", colors::kWhite);
    glm::vec3 lin = LinearRgb(c);
    // Only the colour is converted to linear; alpha is a coverage value and passes through as it
    // is.
    glUniform4f(p.Loc("uColor"), lin.r, lin.g, lin.b, c.a);
    Uniform3(p.Loc("uEmission"), LinearRgb(color("_EmissionColor", colors::kBlack)));
    glUniform1f(p.Loc("uMetallic"), number("_Metallic", 0));
    const float glossiness = number("_Glossiness", 0.5f);
    glUniform1f(p.Loc("uGlossiness"), glossiness);
    // The lit highlight's exponent and normalisation, once per material instead of per pixel.
    const float power = std::exp2(std::clamp(glossiness, 0.0f, 1.0f) * 10.0f + 1.0f);
    glUniform2f(p.Loc("uSpecPower"), power, (power + 8.0f) / 25.0f);
    glUniform1f(p.Loc("uHighlight"), number("_Highlight", 0));
    glUniform1f(p.Loc("uSpecular"), number("_Specular", 0.5f));
    TextureSlot main = slot("_MainTex");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(main.texture));
    glUniform4f(p.Loc("uMainST"), main.scale.x, main.scale.y, main.offset.x, main.offset.y);
    if (m.shader() == ShaderKind::Lit) {
        TextureSlot detail = slot("_DetailTex");
        if (HasImage(&detail)) {
            glActiveTexture(GL_TEXTURE4);
            glBindTexture(GL_TEXTURE_2D, TextureFor(detail.texture));
            glActiveTexture(GL_TEXTURE0);
            const float tileM = std::max(number("_DetailScale", 4.0f), 0.01f);
            const float fadeM = DetailFadeM(m, block);
            // The start of the fade and the inverse of its length go over, so that no division is
            // left for each pixel. With a fade of 120 m it starts at 36 m and runs for 84 m,
            // ending at 120 m, the distance past which ChooseFeatures drops the detail.
            glUniform4f(p.Loc("uDetailParams"), 1.0f / tileM,
                        std::clamp(number("_DetailStrength", 1.0f), 0.0f, 2.0f), fadeM * 0.3f,
                        1.0f / (fadeM * 0.7f));
            // Weights that add up to one keep the texture's mean at a factor of one; none: picked per vertex.
            glm::vec4 mask = glm::max(glm::vec4(color("_DetailMask", Color(0, 0, 0, 0))), glm::vec4(0.0f));
            const float sum = mask.r + mask.g + mask.b + mask.a;
            // Negative weights have been cut to 0 by now. Weights of 2, 1, 1, 0 become 0.5, 0.25,
            // 0.25, 0, while a sum near 0 stays all zero instead of being divided by.
            mask = sum > 1e-4f ? mask / sum : glm::vec4(0.0f);
            glUniform4fv(p.Loc("uDetailMask"), 1, glm::value_ptr(mask));
        }
    }
    if (m.shader() == ShaderKind::CarPaint) {
        const char* names[2] = {"_1Decal", "_2Decal"};
        const char* tints[2] = {"_1DecalColor", "_2DecalColor"};
        const char* uTex[2] = {"uDecal1ST", "uDecal2ST"};
        const char* uCol[2] = {"uDecal1Color", "uDecal2Color"};
        const char* uOn[2] = {"uDecal1On", "uDecal2On"};
        for (int i = 0; i < 2; ++i) {
            TextureSlot d = slot(names[i]);
            Color tint = color(tints[i], colors::kWhite);
            glm::vec3 tl = LinearRgb(tint);
            glActiveTexture(GL_TEXTURE1 + i);
            glBindTexture(GL_TEXTURE_2D, TextureFor(d.texture));
            glUniform4f(p.Loc(uTex[i]), d.scale.x, d.scale.y, d.offset.x, d.offset.y);
            glUniform4f(p.Loc(uCol[i]), tl.r, tl.g, tl.b, tint.a);
            bool on = HasImage(&d);
            // The first number says whether there is a decal, the second whether its texture
            // clamps at the edges. Testing on first also keeps a missing texture from being
            // dereferenced.
            glUniform2f(p.Loc(uOn[i]), on ? 1.0f : 0.0f,
                        on && d.texture->wrap == TextureWrap::Clamp ? 1.0f : 0.0f);
        }
        glActiveTexture(GL_TEXTURE0);
        // Phases are taken in double precision here: hours of play in a float would make the turning
        // and the scrolling step visibly.
        auto phase = [&](const char* name) {
            // Only the fraction of a turn matters. A speed of 0.25 after 10 s is 2.5 turns, which
            // gives 0.5. Negative speeds also land in 0..1 through floor.
            const double turns = time * double(number(name, 0));
            return float(turns - std::floor(turns));
        };
        const float hue = phase("_HueShiftSpeed") * 6.2831853f;
        // The hue turn is the same for the whole material, so its sine and cosine are taken once
        // here.
        glUniform2f(p.Loc("uHueTurn"), std::cos(hue), std::sin(hue));
        glUniform2f(p.Loc("uHoloScroll"), phase("_ScrollSpeedX"), phase("_ScrollSpeedY"));
        glUniform1f(p.Loc("uHoloFresnel"), std::clamp(number("_FresnelStrength", 0), 0.0f, 1.0f));
    }
}

// Draws a sorted list and sends only the state that differs from the item before. It expects GL_CW
// as the front face on entry and leaves it so, with blending off and depth writes on.
void GlBackend::DrawItems(const std::vector<DrawItem>& items, const ViewSetup& view, const FrameLighting& l,
                          bool transparent, RenderStats& stats) {
    if (items.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent surfaces are tested against depth but do not write it, or a near pane would hide
    // what is blended after it.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    glActiveTexture(GL_TEXTURE3);
    // Until RenderShadows has chosen a map, shadowTexture_ is 0 and the combined map's texture is
    // bound in its place.
    glBindTexture(GL_TEXTURE_2D, shadowTexture_ ? shadowTexture_ : shadowDepth_);
    glActiveTexture(GL_TEXTURE0);
    // Start values that no item has, so the first one sets up everything and p is valid before it
    // is used.
    ShaderProgramId currentProgram = ShaderProgramId::Count;
    std::uint32_t currentFeatures = ~0u;
    const Material* currentMaterial = nullptr;
    const MaterialPropertyBlock* currentBlock = nullptr;
    const GpuMesh* currentMesh = nullptr;
    GlProgram* p = nullptr;
    GLint modelLoc = -1, normalLoc = -1;
    bool frontFlipped = false;
    unsigned pointMask = ~0u;
    for (const DrawItem& it : items) {
        if (it.program != currentProgram || it.features != currentFeatures) {
            currentProgram = it.program;
            currentFeatures = it.features;
            p = &Program(it.program, it.features);
            glUseProgram(p->id);
            SetCommonUniforms(*p, l);
            glUniformMatrix4fv(p->Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
            Uniform3(p->Loc("uCameraPos"), view.position);
            glUniformMatrix4fv(p->Loc("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(l.lightViewProj));
            glUniform4f(p->Loc("uShadowParams"), l.shadows ? 1.0f : 0.0f, l.shadowStrength, l.shadowTexel,
                        0.8f);
            // Uniforms belong to a program, so after a switch the light set and the material must
            // be sent again even if the next item has the same ones. The bound vertex array is not
            // part of a program and stays.
            pointMask = ~0u;
            modelLoc = p->Loc("uModel");
            normalLoc = p->Loc("uNormalMatrix");
            currentMaterial = nullptr;
        }
        // The block is compared too, since two renderers can share a material and still override
        // it differently.
        if (it.material != currentMaterial || it.block != currentBlock) {
            currentMaterial = it.material;
            currentBlock = it.block;
            BindMaterial(*p, *it.material, it.block, l.time);
            if (it.material->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            if (!transparent) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                // Glass output is added as it is, so its reflections stay bright where the pane is
                // nearly clear. Additive ignores what the alpha would cover. The plain case uses
                // separate factors for alpha, so that the target's own alpha builds up as coverage
                // and is not multiplied by itself.
                if (it.program == ShaderProgramId::Glass)
                    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                else if (it.material->blend == BlendMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        if (it.mesh != currentMesh) {
            glBindVertexArray(it.mesh->vao);
            currentMesh = it.mesh;
        }
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(it.model));
        // A mirrored object (negative scale) turns its triangles over: flip the front face with it.
        bool mirrored = glm::determinant(glm::mat3(it.model)) < 0.0f;
        // A scale of (-1, 1, 1) has determinant -1 and turns clockwise triangles
        // counter-clockwise; culling would then remove the outside and show the inside.
        if (mirrored != frontFlipped) {
            glFrontFace(mirrored ? GL_CCW : GL_CW);
            frontFlipped = mirrored;
        }
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // scales the normal's x by 0.5. The length is not kept.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
        glUniformMatrix3fv(normalLoc, 1, GL_FALSE, glm::value_ptr(nm));
        // Only the point lights that reach the object: most of the world runs no light loop at all.
        if (it.pointMask != pointMask) {
            SetPointLights(*p, l, it.pointMask);
            pointMask = it.pointMask;
        }
        // The last argument is a byte offset into the index buffer and indices are 4 bytes wide,
        // so a submesh starting at index 300 begins at byte 1200.
        glDrawElements(GL_TRIANGLES, GLsizei(it.sub.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(it.sub.indexOffset) * 4));
        ++stats.drawCalls;
        stats.triangles += it.sub.indexCount / 3;
    }
    if (frontFlipped) glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Builds camera-facing quads on the CPU and draws them with one call per system. Systems go from
// far to near, and so do the particles inside each. Particles of two overlapping systems are not
// sorted among each other.
void GlBackend::DrawParticles(Renderer& r, const ViewSetup& view, const FrameLighting& l, bool warmUp,
                              RenderStats& stats) {
    struct Batch {
        ParticleSystem* system;
        float distance;
    };
    std::vector<Batch> batches;
    for (ParticleSystem* ps : Renderer::Live(r.particleSystems())) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty() || !view.viewport.z) continue;
        // The layer number is masked to 0..31, because shifting a 32-bit value by its width or
        // more is undefined.
        if (!((view.cullingMask >> (ps->gameObject().layer() & 31)) & 1u)) continue;
        batches.push_back({ps, glm::length(ps->transform().position() - view.position)});
    }
    // Smoke and sparks start once the car moves: the warm-up draws an invisible puff so that their
    // program is compiled under the loading screen, not in the first second of driving.
    const bool warmOnly = batches.empty() && warmUp && view.viewport.z;
    if (batches.empty() && !warmOnly) return;
    std::sort(batches.begin(), batches.end(),
              [](const Batch& a, const Batch& b) { return a.distance > b.distance; });

    GlProgram& p = Program(ShaderProgramId::Particles);
    glUseProgram(p.id);
    SetCommonUniforms(p, l);
    glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    Uniform3(p.Loc("uCameraPos"), view.position);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The vertex array must be bound before drawQuads runs: the element buffer binding belongs to
    // it, and that is the buffer the index upload there fills.
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);

    // The layout the vertex buffer is filled with: 12 bytes of position, 8 of corner and 4 of
    // packed colour, with no padding. The assert below stops the build if a change to the fields
    // alters the stride.
    struct PVert {
        float pos[3];
        float corner[2];
        std::uint32_t color;
    };
    static_assert(sizeof(PVert) == 24);
    std::vector<PVert> verts;
    std::vector<std::pair<float, std::size_t>> order;
    // Adds the corners in order around the quad. ax and ay are half extents, so the quad is twice
    // as long as each of them.
    auto addQuad = [&](glm::vec3 w, glm::vec3 ax, glm::vec3 ay, std::uint32_t col) {
        const glm::vec3 corners[4] = {w - ax - ay, w + ax - ay, w + ax + ay, w - ax + ay};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k)
            verts.push_back({{corners[k].x, corners[k].y, corners[k].z}, {uv[k][0], uv[k][1]}, col});
    };
    // Draws everything in verts as quads. The index pattern is the same for any quads, so its
    // buffer is rebuilt only when more are needed than ever before. Quad 1 uses indices 4, 5, 6
    // and 4, 6, 7.
    auto drawQuads = [&](bool additive) {
        const std::size_t quads = verts.size() / 4;
        if (quads > quadIboCapacity_) {
            // Grows to at least double plus 64, so a slowly growing cloud does not rebuild it
            // every frame. From 0, 10 quads give room for 64, and 100 quads after that give room
            // for 192.
            quadIboCapacity_ = std::max<std::size_t>(quads, quadIboCapacity_ * 2 + 64);
            std::vector<std::uint32_t> idx;
            idx.reserve(quadIboCapacity_ * 6);
            for (std::uint32_t q = 0; q < quadIboCapacity_; ++q) {
                std::uint32_t b0 = q * 4;
                idx.insert(idx.end(), {b0, b0 + 1, b0 + 2, b0, b0 + 2, b0 + 3});
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(PVert)), verts.data(), GL_STREAM_DRAW);
        glUniform1f(p.Loc("uAdditive"), additive ? 1.0f : 0.0f);
        // Both kinds share this blend function, and uAdditive tells the shader which one is
        // wanted. A result with alpha 0 is purely added, one with alpha covers what lies behind.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    };
    if (warmOnly) {
        addQuad(view.position + view.forward * 2.0f, view.right * 0.05f, view.up * 0.05f, 0u);
        drawQuads(false);
    }
    for (const Batch& b : batches) {
        ParticleSystem& ps = *b.system;
        const auto& parts = ps.particles();
        const bool local = !ps.settings.worldSpace;
        const glm::mat4& m = ps.transform().localToWorldMatrix();
        order.clear();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            glm::vec3 w = local ? glm::vec3(m * glm::vec4(parts[i].position, 1)) : parts[i].position;
            // Sorted by depth along the view direction and not by distance, since the quads lie
            // parallel to the screen. The index goes along because the particles themselves stay
            // in their own order.
            order.emplace_back(glm::dot(w - view.position, view.forward), i);
        }
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& c) { return a.first > c.first; });
        verts.clear();
        for (const auto& [depth, i] : order) {
            const Particle& pt = parts[i];
            // The centre lies behind the camera. As the order runs from far to near, such
            // particles come last.
            if (depth < 0) continue;
            glm::vec3 w = local ? glm::vec3(m * glm::vec4(pt.position, 1)) : pt.position;
            // With w = 0 the matrix turns and scales the velocity but does not add the system's
            // position, as it must for a point.
            glm::vec3 vel = local ? glm::vec3(m * glm::vec4(pt.velocity, 0)) : pt.velocity;
            float half = ps.SizeOf(pt) * 0.5f;
            glm::vec3 ax, ay;
            if (ps.settings.stretch > 0 && glm::length(vel) > 1e-3f) {
                // Sparks: long along their motion on screen, thin across it.
                glm::vec3 dir = vel - view.forward * glm::dot(vel, view.forward);
                float len = glm::length(dir);
                // A spark flying straight at or away from the camera has no direction on screen,
                // so the view's up stands in for it instead of a division by almost 0.
                dir = len > 1e-5f ? dir / len : view.up;
                // Stretch works on the full speed, not only its part across the screen: a half
                // size of 0.05 at 10 m/s with a stretch of 0.02 gives a half length of 0.25.
                ay = dir * (half + glm::length(vel) * ps.settings.stretch);
                ax = glm::normalize(glm::cross(dir, view.forward)) * half;
            } else {
                float c = std::cos(pt.rotation), s = std::sin(pt.rotation);
                // Turns the camera's right and up axes by the particle's rotation. The two stay
                // perpendicular, so the quad remains square and faces the camera.
                ax = (view.right * c + view.up * s) * half;
                ay = (view.up * c - view.right * s) * half;
            }
            addQuad(w, ax, ay, PackRgba8(ps.ColorOf(pt)));
        }
        // Every particle of the system was behind the camera, so there is nothing to upload or
        // count.
        if (verts.empty()) continue;
        drawQuads(ps.settings.blend == ParticleBlend::Additive);
        stats.particles += int(verts.size() / 4);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace tv
