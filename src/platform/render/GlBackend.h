#pragma once
// Internal to the render module: the only code that makes GL calls. Created by Renderer when a
// context is attached; owns every GL object and frees them when destroyed (context still current).
#include <epoxy/gl.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderLibrary.h"

namespace tv {

namespace ui {
struct DrawList;
struct ImageData;
}  // namespace ui

class Renderer;
struct RenderStats;
class MeshRenderer;
class TextMesh3D;
class ParticleSystem;

struct GlProgram {
    // Looked up by view, so a name in a draw loop costs no allocation.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    GLuint id = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations;
    GLint Loc(std::string_view name);
};

// Compiles and links a program; 0 with the driver's message in `error` when a stage or the link fails.
GLuint LinkProgram(const ShaderProgramSource& source, std::string* error);

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::size_t indexCount = 0;
};

struct GpuTexture {
    std::weak_ptr<const Texture> source;
    std::uint64_t version = 0;
    GLuint id = 0;
};

struct GpuUiTexture {
    std::uint64_t version = 0;
    int width = 0, height = 0;
    GLuint id = 0;
    std::uint64_t lastFrame = 0;
};

// One camera's view for this frame.
struct ViewSetup {
    glm::mat4 view{1}, proj{1}, viewProj{1};
    glm::vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    glm::ivec4 viewport{0};
    float aspect = 1;
    std::uint32_t cullingMask = 0xffffffffu;
};

// The scene-wide shader constants for this frame, in linear colour.
struct FrameLighting {
    glm::vec3 skyTop{0}, skyHorizon{0}, skyGround{0}, fogColor{0};
    glm::vec3 sunDir{0, 1, 0}, sunColor{0};
    glm::vec3 ambientSky{0}, ambientGround{0};
    float sunDisk = 1, fogDensity = 0, fogStart = 0, fogOn = 0, exposure = 1, reflection = 1;
    bool shadows = false;
    int shadowTaps = 4;
    bool vertexLighting = false;
    float shadowStrength = 0;
    glm::mat4 lightViewProj{1};
    float shadowTexel = 0;
    int pointCount = 0;
    glm::vec3 pointPos[4]{}, pointColor[4]{};
    float pointRange[4]{};
    double time = 0;  // the engine's scaled time: holograms animate on it, and a paused game freezes them
    glm::vec4 sunHorizon{0};  // rgb linear, a: how much
    glm::vec3 sunFlat{0};
    bool clouds = false;
    glm::vec4 cloudShape{0}, cloudOffset{0};
    glm::vec3 cloudLit{0}, cloudShade{0};
    bool detail = false;  // the quality allows detail textures
    glm::vec3 cameraPos{0};
};

struct DrawItem {
    const GpuMesh* mesh = nullptr;
    SubMesh sub;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    ShaderProgramId program = ShaderProgramId::Lit;
    glm::mat4 model{1};
    Bounds bounds;  // world space; empty: lit by every point light
    float distance = 0;
    bool receiveShadows = true;
    std::uint32_t features = 0;  // the program's variant (shader_features)
    bool moving = false;         // shadow casters: moved in the last second
    unsigned pointMask = 0;      // the frame's point lights that reach it
};

// What a shadow map was made from; an equal key means the map can be kept.
struct ShadowKey {
    struct Caster {
        const GpuMesh* mesh;
        std::uint64_t version;
        std::uint32_t indexOffset, indexCount;
        glm::mat4 model;
        bool operator==(const Caster&) const = default;
    };
    glm::mat4 lightViewProj{0};
    int size = 0;
    std::vector<Caster> casters;
    bool operator==(const ShadowKey&) const = default;
};

class GlBackend {
  public:
    static std::unique_ptr<GlBackend> Create(GlApi api, const std::filesystem::path& shaderDir,
                                             std::string* error);
    ~GlBackend();
    // Forgets every GL object without deleting it (the context is already gone).
    void Abandon() { abandoned_ = true; }
    // warmUp: every renderer the cameras could see is drawn, in view or not, so that the driver
    // compiles what the scene needs now (the loading screen covers the picture).
    void RenderFrame(Renderer& renderer, RenderStats& stats, bool warmUp = false);
    void Finish() { glFinish(); }
    // Uploads a texture ahead of its first draw.
    void Upload(const std::shared_ptr<Texture>& texture) { TextureFor(texture); }

  private:
    GlBackend() = default;
    bool Init(GlApi api, const std::filesystem::path& shaderDir, std::string* error);
    void Release();

    // resources (GlResources.cpp)
    const GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    GLuint TextureFor(const std::shared_ptr<Texture>& texture);
    GLuint UiTextureFor(const ui::ImageData* image);
    void SweepCaches();
    void EnsureSceneTarget(glm::ivec2 size);
    void EnsureShadowMap(int size);

    // scene (GlScenePass.cpp)
    void SetupLighting(Renderer& r, const ViewSetup& view, FrameLighting& out);
    static void SetupClouds(const Environment& env, const QualitySettings& q, FrameLighting& out);
    void RenderShadows(Renderer& r, const ViewSetup& view, const Camera& cam, FrameLighting& lighting,
                       RenderStats& stats);
    void DrawSky(const ViewSetup& view, const FrameLighting& lighting);
    void CollectItems(Renderer& r, const Camera& cam, const ViewSetup& view, const FrameLighting& lighting,
                      bool everything, RenderStats& stats);
    const std::shared_ptr<Mesh>& StandInMesh();
    std::shared_ptr<Mesh> standIn_;
    // What the item's pixels need: shadows, fog, point lights, reflection, decals.
    void ChooseFeatures(DrawItem& it, const FrameLighting& lighting) const;
    void DrawItems(const std::vector<DrawItem>& items, const ViewSetup& view, const FrameLighting& lighting,
                   bool transparent, RenderStats& stats);
    void BindMaterial(GlProgram& p, const Material& m, const MaterialPropertyBlock* block, double time);
    void SetCommonUniforms(GlProgram& p, const FrameLighting& l);
    void SetPointLights(GlProgram& p, const FrameLighting& l, unsigned mask);
    void DrawParticles(Renderer& r, const ViewSetup& view, const FrameLighting& lighting, bool warmUp,
                       RenderStats& stats);

    // screen (GlScreenPass.cpp)
    // withVignette: also when off (the warm-up compiles it before a speed camera first needs it).
    void DrawPost(Renderer& r, glm::ivec2 target, bool withVignette = false);
    void DrawUi(Renderer& r, glm::ivec2 target, RenderStats& stats);

    // Every camera's view into sceneTarget (0: the window).
    void DrawScene(Renderer& r, GLuint sceneTarget, glm::ivec2 sceneSize, bool warmUp, RenderStats& stats);
    bool NeedsPostPass(Renderer& r, glm::ivec2 sceneSize, glm::ivec2 target) const;

    bool abandoned_ = false;
    bool windowHasDepth_ = false;
    bool badUiListLogged_ = false;
    GlApi api_ = GlApi::Gl33;
    GlProgram programs_[static_cast<int>(ShaderProgramId::Count)];
    GlProgram& Program(ShaderProgramId id) { return programs_[static_cast<int>(id)]; }
    // The program with these features, built the first time it is asked for; a variant that fails
    // to build is logged once and the plain program stands in.
    GlProgram& Program(ShaderProgramId id, std::uint32_t features);
    bool BuildProgram(const ShaderProgramDesc& desc, std::uint32_t features, GlProgram& out,
                      std::string* error);
    std::filesystem::path shaderDir_;
    std::unordered_map<std::uint32_t, GlProgram> variants_;
    bool warmingUp_ = false;

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::unordered_map<const ui::ImageData*, GpuUiTexture> uiTextures_;
    std::uint64_t frame_ = 0;

    GLuint whiteTexture_ = 0;
    GLuint emptyVao_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    glm::ivec2 sceneSize_{0};
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    int shadowSize_ = 0;
    ShadowKey shadowKey_;
    bool shadowValid_ = false;
    // The casters that stand still, in a map of their own (drawn again only when they or the light's
    // square change); each frame the moving ones are drawn over a copy of it.
    GLuint stillFbo_ = 0, stillDepth_ = 0;
    ShadowKey stillKey_;
    bool stillValid_ = false;
    GLuint shadowTexture_ = 0;  // the map the scene samples this frame
    struct CasterMotion {
        glm::mat4 model{0};
        const GpuMesh* mesh = nullptr;
        std::uint64_t version = 0;
        std::uint64_t movedFrame = 0, seenFrame = 0;
    };
    static constexpr std::uint64_t kSettleFrames = 60;
    std::unordered_map<const MeshRenderer*, CasterMotion> motion_;
    // Where the shadow square is centred; it moves when the view has gone this share of the shadow
    // distance away from it.
    static constexpr float kShadowRecentre = 0.15f;
    glm::vec3 shadowCentre_{0};
    float shadowCentreDistance_ = 0;
    bool shadowCentreSet_ = false;

    GLuint particleVao_ = 0, particleVbo_ = 0, quadIbo_ = 0;
    std::size_t quadIboCapacity_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;

    std::vector<DrawItem> opaque_, transparent_, casters_;
    std::deque<Material> textMaterials_;
    // The finish warm-up's copies of car paint with a stand-in finish texture, for one frame: llvmpipe
    // (like a phone's driver) compiles per sampler state too, so the warm-up draws with a texture that
    // samples as a finish's does (repeating, mipmapped).
    std::deque<Material> finishStandIns_;
    std::shared_ptr<Texture> finishStandInTexture_;
    std::shared_ptr<Texture> cloudTexture_;  // made the first time a sky has clouds
    std::vector<float> scratch_;
};

inline glm::vec3 LinearRgb(Color c) {
    return glm::pow(glm::max(glm::vec3(c), glm::vec3(0.0f)), glm::vec3(2.2f));
}

}  // namespace tv
