/*
 * Draws the renderer's frames through OpenGL. Init, run by Create, needs a current context; it
 * proves the shader programs build and sets up the fixed vertex layouts. RenderFrame chooses
 * between the window and an offscreen image, has DrawScene render the cameras into it in depth
 * order, then runs the post pass if needed and puts the UI on top. While drawing, Program hands
 * out shader variants and builds one when it is first asked for. Release frees the GL objects, so
 * the context must still be current then, unless abandoned_ is set.
 */
#include "platform/render/GlBackend.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"

namespace tv {

GLint GlProgram::Loc(std::string_view name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    std::string key(name);
    GLint loc = glGetUniformLocation(id, key.c_str());
    // A uniform the program lacks is cached as -1, which glUniform calls silently ignore. That
    // lets BuildProgram set sampler names that a given shader does not use.
    locations.emplace(std::move(key), loc);
    return loc;
}

namespace {
GLuint Compile(GLenum stage, const std::string& src, std::string* error) {
    GLuint s = glCreateShader(stage);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the terminating null and can be 0, so the buffer holds at
        // least one character and is trimmed to the text afterwards.
        std::string log(std::max(len, 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        log.resize(std::strlen(log.c_str()));
        if (error) *error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint LinkProgram(const ShaderProgramSource& src, std::string* error) {
    std::string e;
    GLuint vs = Compile(GL_VERTEX_SHADER, src.vertex, &e);
    if (!vs) {
        if (error) *error = "vertex shader: " + e;
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, src.fragment, &e);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = "fragment shader: " + e;
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so the
    // failure path below needs to delete nothing but the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(std::max(len, 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        log.resize(std::strlen(log.c_str()));
        if (error) *error = "link: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool GlBackend::BuildProgram(const ShaderProgramDesc& desc, std::uint32_t features, GlProgram& p,
                             std::string* error) {
    ShaderProgramSource src;
    std::string e;
    if (!BuildProgramSource(shaderDir_, desc, api_, src, &e, features)) {
        if (error) *error = e;
        return false;
    }
    GLuint id = LinkProgram(src, &e);
    if (!id) {
        if (error) *error = std::string(desc.name) + " shader (" + std::string(GlApiName(api_)) + "): " + e;
        return false;
    }
    p.id = id;
    // glUniform acts on the current program, and the program keeps its sampler units, so setting
    // them once after linking is enough.
    glUseProgram(id);
    // Fixed texture units: main, decal 1, decal 2, shadow map, detail, clouds.
    glUniform1i(p.Loc("uMainTex"), 0);
    glUniform1i(p.Loc("uDecal1"), 1);
    glUniform1i(p.Loc("uDecal2"), 2);
    glUniform1i(p.Loc("uShadowMap"), 3);
    glUniform1i(p.Loc("uDetailTex"), 4);
    glUniform1i(p.Loc("uCloudTex"), 5);
    glUniform1i(p.Loc("uTexture"), 0);
    glUniform1i(p.Loc("uScene"), 0);
    // No program is current after a build, so a caller that triggers one in the middle of drawing
    // must bind the returned program itself.
    glUseProgram(0);
    return true;
}

GlProgram& GlBackend::Program(ShaderProgramId id, std::uint32_t features) {
    // Reduced before the key is made, so requests that come down to the same bits share one
    // variant.
    features = UsableFeatures(id, features);
    const ShaderProgramDesc& desc = ShaderProgramFor(id);
    std::string e;
    // Init deletes some plain programs after checking them; an id of 0 here means this one has to
    // be built again.
    if (features == 0) {
        GlProgram& plain = Program(id);
        if (!plain.id && !BuildProgram(desc, 0, plain, &e))
            Log::Error("Renderer: the {} shader no longer builds: {}", desc.name, e);
        return plain;
    }
    // The program id sits above the feature bits: id 2 with features 0x5 gives 0x20005. Features
    // must stay within 16 bits or they would run into the id.
    const std::uint32_t key = (std::uint32_t(id) << 16) | features;
    auto it = variants_.find(key);
    // An entry with id 0 is a variant that failed before; it goes straight to the plain program
    // without another build or log line.
    if (it != variants_.end()) return it->second.id ? it->second : Program(id, 0);
    GlProgram& p = variants_[key];
    if (!BuildProgram(desc, features, p, &e)) {
        Log::Error("Renderer: variant {:#x} of the {} shader does not build, drawing without it: {}",
                   features, desc.name, e);
        // The emptied entry stays in the map as the record of the failure.
        p = GlProgram{};
        return Program(id, 0);
    }
    if (!warmingUp_)
        Log::Info(
            "Renderer: variant {:#x} of the {} shader was first needed in play (frame {}); the warm-up "
            "did not foresee it",
            features, desc.name, frame_);
    return p;
}

std::unique_ptr<GlBackend> GlBackend::Create(GlApi api, const std::filesystem::path& shaderDir,
                                             std::string* error) {
    std::unique_ptr<GlBackend> b(new GlBackend());
    if (!b->Init(api, shaderDir, error)) return nullptr;
    return b;
}

bool GlBackend::Init(GlApi api, const std::filesystem::path& dir, std::string* error) {
    api_ = api;
    // Ask SDL first: a GL call with no context current may abort inside the loader.
    if (!SDL_GL_GetCurrentContext() || !glGetString(GL_VERSION)) {
        if (error) *error = "no GL context is current";
        // Makes Release skip its GL calls when Create destroys this half-made backend, as there is
        // no context to run them in.
        abandoned_ = true;
        return false;
    }
    shaderDir_ = dir;
    // Building each plain program here makes a broken source fail at start with its compiler log,
    // not at the first draw.
    for (const auto& desc : ShaderPrograms()) {
        std::string e;
        GlProgram& p = Program(desc.id);
        if (!BuildProgram(desc, 0, p, &e)) {
            if (error) *error = e;
            return false;
        }
        // Mesh materials draw through their variants; the plain program was built to prove the sources
        // and is built again only if a draw needs it (each linked program holds about 1.5 MB in a
        // software driver).
        if (FeaturesOf(desc.id) != 0 && desc.id != ShaderProgramId::Ui && desc.id != ShaderProgramId::Post) {
            glDeleteProgram(p.id);
            // A fresh GlProgram also drops the cached uniform locations, which belonged to the
            // deleted program.
            p = GlProgram{};
        }
    }
    // Every screen has images (text at least): not worth waiting for a first one.
    warmingUp_ = true;
    Program(ShaderProgramId::Ui, shader_features::kMainTexture);
    warmingUp_ = false;
    glUseProgram(0);

    // A window without a depth buffer cannot take the scene directly.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    // Reading the error also clears it, so a driver that rejects the query counts as having no
    // depth buffer and does not trip the check at the end of Init.
    windowHasDepth_ = glGetError() == GL_NO_ERROR && depthBits >= 16;

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without them the texture would be incomplete
    // and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // The vertex array records the index buffer bound while it is current, so this must follow
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    // Bytes per particle vertex: three floats at 0, two floats at 12 and four colour bytes at 20.
    // GL_TRUE maps a colour byte of 255 to 1.0. Uploaded vertices must match this layout exactly.
    const GLsizei ps = 24;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ps, reinterpret_cast<void*>(20));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    // Bytes per UI vertex: two floats at 0, two floats at 8 and four colour bytes at 16.
    const GLsizei us = 20;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, reinterpret_cast<void*>(16));
    // Unbound so that a later index buffer bind cannot change the UI's vertex array.
    glBindVertexArray(0);

    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

GlBackend::~GlBackend() {
    Release();
}

void GlBackend::Release() {
    // Also set at the end of this method, so the destructor does nothing after an explicit
    // Release.
    if (abandoned_) return;
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    for (auto& [k, t] : uiTextures_) glDeleteTextures(1, &t.id);
    uiTextures_.clear();
    for (auto& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
        p.id = 0;
    }
    for (auto& [k, p] : variants_)
        if (p.id) glDeleteProgram(p.id);
    variants_.clear();
    GLuint textures[] = {whiteTexture_, sceneColor_, shadowDepth_, stillDepth_};
    glDeleteTextures(4, textures);
    GLuint fbos[] = {sceneFbo_, shadowFbo_, stillFbo_};
    glDeleteFramebuffers(3, fbos);
    glDeleteRenderbuffers(1, &sceneDepth_);
    GLuint vaos[] = {emptyVao_, particleVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {particleVbo_, quadIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(4, buffers);
    abandoned_ = true;
}

void GlBackend::DrawScene(Renderer& r, GLuint sceneTarget, glm::ivec2 sceneSize, bool warmUp,
                          RenderStats& stats) {
    const QualitySettings& q = r.quality();
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    // glClear obeys the scissor box and the write masks, so state left by an earlier pass could
    // keep part of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // +Z forward, +X right is left-handed: outward faces come out clockwise on screen.
    glFrontFace(GL_CW);

    for (Camera* cam : r.CamerasByDepth()) {
        ++stats.cameras;
        ViewSetup view;
        const glm::vec4 rect = glm::clamp(cam->viewportRect, glm::vec4(0), glm::vec4(1));
        // A rect of (0.5, 0, 0.5, 1) on 1280×720 becomes x 640, y 0, 640 wide and 720 high. The
        // minimum of one pixel keeps the aspect from dividing by zero.
        view.viewport = glm::ivec4(std::lround(rect.x * sceneSize.x), std::lround(rect.y * sceneSize.y),
                                   std::max(1L, std::lround(rect.z * sceneSize.x)),
                                   std::max(1L, std::lround(rect.w * sceneSize.y)));
        view.aspect = float(view.viewport.z) / float(view.viewport.w);
        view.view = cam->ViewMatrix();
        const float nearM = std::max(cam->nearClipM, 1e-4f);
        // The quality's draw distance shortens the view: far 1000 with a limit of 400 draws to
        // 400. Only perspective cameras use this value; orthographic ones keep their own far
        // plane.
        const float farM = std::max(std::min(cam->farClipM, q.drawDistanceM), nearM + 1e-3f);
        view.proj = cam->orthographic
                        ? cam->ProjectionMatrix(view.aspect)
                        : glm::perspectiveLH_NO(glm::radians(glm::clamp(cam->fieldOfViewDeg, 1.0f, 179.0f)),
                                                view.aspect, nearM, farM);
        view.viewProj = view.proj * view.view;
        view.position = cam->transform().position();
        view.forward = cam->transform().forward();
        view.right = cam->transform().right();
        view.up = cam->transform().up();
        view.cullingMask = cam->cullingMask;

        FrameLighting lighting;
        SetupLighting(r, view, lighting);
        RenderShadows(r, view, *cam, lighting, stats);

        // The shadow pass may leave its own target and viewport bound, so both are set again.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
        glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
        // glClear ignores the viewport, so without the scissor a camera with a small viewport
        // would wipe what earlier cameras drew around it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
        glDepthMask(GL_TRUE);
        if (cam->clearFlags == CameraClear::SolidColor) {
            glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // Sky and DepthOnly leave the colour alone: the sky fills it in later, while a
            // DepthOnly camera draws over the image of the cameras before it.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        CollectItems(r, *cam, view, lighting, warmUp, stats);
        DrawItems(opaque_, view, lighting, false, stats);
        // After the opaque pass: the sky shades only the pixels nothing covered.
        if (cam->clearFlags == CameraClear::Sky) DrawSky(view, lighting);
        // Blended surfaces mix with what is already there, so they need the opaque objects and the
        // sky finished first.
        DrawItems(transparent_, view, lighting, true, stats);
        DrawParticles(r, view, lighting, warmUp, stats);
        glDisable(GL_SCISSOR_TEST);
    }
}

bool GlBackend::NeedsPostPass(Renderer& r, glm::ivec2 sceneSize, glm::ivec2 target) const {
    // Any one reason is enough. A 1440×810 scene for a 1920×1080 target has to be scaled up, and a
    // window without usable depth needs the offscreen image even at full size.
    return sceneSize != target || r.postProcess().vignette.enabled || r.quality().colourGrade ||
           !windowHasDepth_;
}

void GlBackend::RenderFrame(Renderer& r, RenderStats& stats, bool warmUp) {
    ++frame_;
    // Every 120th frame, which is about every two seconds at 60 frames a second.
    if (frame_ % 120 == 0) SweepCaches();
    const glm::ivec2 target = r.drawableSize();
    const QualitySettings& q = r.quality();
    const glm::ivec2 sceneSize =
        glm::max(glm::ivec2(glm::round(glm::vec2(target) * q.resolutionScale)), glm::ivec2(1));
    // At full size with no effect the post pass would only copy the image: draw into the window.
    const bool post = NeedsPostPass(r, sceneSize, target);
    stats.postPass = post;
    if (post) EnsureSceneTarget(sceneSize);
    // Framebuffer 0 is the window itself.
    const GLuint sceneTarget = post ? sceneFbo_ : 0;
    EnsureShadowMap(q.shadowsEnabled ? q.shadowMapSize : 16);
    textMaterials_.clear();
    finishStandIns_.clear();

    // While this is set, Program builds missing variants without logging them as unforeseen.
    warmingUp_ = warmUp;
    if (warmUp) {
        // The offscreen image and the window have their own pixel formats, so the driver compiles
        // for each: warm the way this frame does not go as well (a quality or scale change may take it).
        if (post && windowHasDepth_) {
            // This extra pass adds to the same stats, so a warm-up frame counts its cameras twice.
            DrawScene(r, 0, target, true, stats);
        } else if (!post) {
            EnsureSceneTarget(sceneSize);
            DrawScene(r, sceneFbo_, sceneSize, true, stats);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, target.x, target.y);
            DrawPost(r, target);
        }
        // A vignette (the speed cameras) is a post variant of its own.
        EnsureSceneTarget(sceneSize);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, target.x, target.y);
        DrawPost(r, target, true);
    }
    // The frame proper follows the warm-up draws, and DrawScene clears its target first, so
    // nothing from them stays in the scene.
    DrawScene(r, sceneTarget, sceneSize, warmUp, stats);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, target.x, target.y);
    if (post) DrawPost(r, target);
    // Drawn after the post pass at the full target size, so the resolution scale and the vignette
    // do not touch the UI.
    DrawUi(r, target, stats);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace tv
