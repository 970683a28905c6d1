/*
 * Turns a program id and a set of feature bits into finished vertex and fragment shader text. A
 * fixed table names each program's two source files and its own defines. BuildProgramSource loads
 * both files with their includes pasted in, trims the requested features to those the program can
 * use, and passes the text with the combined defines to BuildShaderSource. The table is the only
 * state kept here, so the sources are read again on each call. Failures return false, with a
 * message if the caller gave a place for one.
 */
#include "platform/render/ShaderLibrary.h"

#include <fstream>
#include <sstream>

#include "platform/assets/AssetReader.h"

namespace tv {

const std::vector<ShaderProgramDesc>& ShaderPrograms() {
    // The views point at string literals, so they stay valid for the whole run. Rows that share
    // mesh.vert and mesh.frag differ only in their defines, each ending in a newline because
    // feature lines are appended straight after it.
    static const std::vector<ShaderProgramDesc> programs = {
        {ShaderProgramId::Lit, "lit", "mesh.vert", "mesh.frag", ""},
        {ShaderProgramId::CarPaint, "car paint", "mesh.vert", "mesh.frag", "#define CAR_PAINT 1\n"},
        {ShaderProgramId::Glass, "glass", "mesh.vert", "mesh.frag", "#define GLASS 1\n"},
        {ShaderProgramId::Unlit, "unlit", "mesh.vert", "mesh.frag", "#define UNLIT 1\n"},
        {ShaderProgramId::Shadow, "shadow", "shadow.vert", "shadow.frag", ""},
        {ShaderProgramId::Sky, "sky", "fullscreen.vert", "sky.frag", "#define AT_FAR_PLANE 1\n"},
        {ShaderProgramId::Particles, "particles", "particles.vert", "particles.frag", ""},
        {ShaderProgramId::Ui, "ui", "ui.vert", "ui.frag", ""},
        {ShaderProgramId::Post, "post", "fullscreen.vert", "post.frag", ""},
    };
    return programs;
}

// The id is used as an index with no bounds check, so a new id needs a row at the same position;
// Count has no row and must not be passed.
const ShaderProgramDesc& ShaderProgramFor(ShaderProgramId id) {
    // Listed in the order of the ids.
    return ShaderPrograms()[static_cast<std::size_t>(id)];
}

std::uint32_t FeaturesOf(ShaderProgramId id) {
    using namespace shader_features;
    switch (id) {
        case ShaderProgramId::Lit:
            return kShadow1 | kShadow4 | kFog | kPointLights | kSkyReflection | kMainTexture | kVertexLit |
                   kDetail;
        case ShaderProgramId::CarPaint:
            return kShadow1 | kShadow4 | kFog | kPointLights | kDecal1 | kDecal2 | kMainTexture | kHologram;
        case ShaderProgramId::Glass:
            return kShadow1 | kShadow4 | kFog | kMainTexture;
        case ShaderProgramId::Unlit:
            return kFog | kMainTexture;
        case ShaderProgramId::Post:
            return kGrade | kVignette;
        case ShaderProgramId::Ui:
            return kMainTexture;
        case ShaderProgramId::Sky:
            return kClouds;
        // Shadow and Particles end up here: with no bits to keep, they have one variant whatever
        // is asked for.
        default:
            return 0;
    }
}

std::uint32_t UsableFeatures(ShaderProgramId id, std::uint32_t features) {
    // For Lit, kShadow1 | kShadow4 | kDecal1 is 35; the mask drops the decal and leaves 3, and the
    // next line drops the single-tap shadow and leaves 2.
    std::uint32_t f = features & FeaturesOf(id);
    if (f & shader_features::kShadow4) f &= ~shader_features::kShadow1;
    return f;
}

std::string FeatureDefines(std::uint32_t f) {
    using namespace shader_features;
    std::string out;
    // The four-tap bit is tested first because unfiltered bits may hold both, and SHADOW_TAPS must
    // not be defined twice.
    if (f & kShadow4)
        out += "#define SHADOW_TAPS 4\n";
    else if (f & kShadow1)
        out += "#define SHADOW_TAPS 1\n";
    if (f & kFog) out += "#define FOG 1\n";
    if (f & kPointLights) out += "#define POINT_LIGHTS 1\n";
    if (f & kSkyReflection) out += "#define SKY_REFLECTION 1\n";
    if (f & kDecal1) out += "#define DECAL1 1\n";
    if (f & kDecal2) out += "#define DECAL2 1\n";
    if (f & kGrade) out += "#define GRADE 1\n";
    if (f & kVignette) out += "#define VIGNETTE 1\n";
    if (f & kMainTexture) out += "#define MAIN_TEX 1\n";
    if (f & kVertexLit) out += "#define VERTEX_LIT 1\n";
    if (f & kHologram) out += "#define HOLOGRAM 1\n";
    if (f & kDetail) out += "#define DETAIL 1\n";
    if (f & kClouds) out += "#define CLOUDS 1\n";
    return out;
}

std::filesystem::path DefaultShaderDir() {
    return Assets().Locate(kShaderAssetFolder);
}

namespace {
// The shipped folder is read through the asset reader; any other (a tool's working copy) directly.
bool ReadFile(const std::filesystem::path& dir, std::string_view file, std::string& out, std::string* error) {
    // Paths are compared as text, so another spelling of the shipped folder takes the direct route
    // below.
    if (dir == DefaultShaderDir()) {
        AssetData asset = Assets().Read(std::string(kShaderAssetFolder) + "/" + std::string(file));
        if (!asset) {
            if (error) *error = "cannot read shader: " + asset.error;
            return false;
        }
        out = std::move(*asset.bytes);
        return true;
    }
    const std::filesystem::path path = dir / file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read shader " + path.string();
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

bool LoadShaderFile(const std::filesystem::path& dir, std::string_view file, std::string& out,
                    std::string* error) {
    std::string text;
    if (!ReadFile(dir, file, text, error)) return false;
    // Cleared only once the main file is read; a bad include further down leaves the part
    // assembled so far in out.
    out.clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        auto pos = line.find("#include \"");
        // Only blanks may stand before the directive, so an include behind // is kept as ordinary
        // text.
        if (pos != std::string::npos && line.find_first_not_of(" \t") == pos) {
            // The 10 is the length of the directive up to and including its opening quote. For
            // #include "fog.glsl" at position 0 the closing quote is at 18, giving a name of 18 -
            // 0 - 10 = 8 characters. Without a closing quote the rest of the line is the name.
            auto end = line.find('"', pos + 10);
            std::string name =
                line.substr(pos + 10, end == std::string::npos ? std::string::npos : end - pos - 10);
            // Only plain names from the same folder: a shader source never reaches outside it.
            if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
                if (error) *error = "bad include \"" + name + "\" in " + std::string(file);
                return false;
            }
            std::string inc;
            if (!ReadFile(dir, name, inc, error)) return false;
            // Pasted without being scanned, so an include inside it is not expanded. The added
            // newline keeps its last line from running into the next one.
            out += inc;
            out += '\n';
            continue;
        }
        out += line;
        out += '\n';
    }
    return true;
}

bool BuildProgramSource(const std::filesystem::path& dir, const ShaderProgramDesc& desc, GlApi api,
                        ShaderProgramSource& out, std::string* error, std::uint32_t features) {
    std::string vs, fs;
    if (!LoadShaderFile(dir, desc.vertexFile, vs, error) ||
        !LoadShaderFile(dir, desc.fragmentFile, fs, error))
        return false;
    // Both stages get the same defines, so they agree on what passes between them.
    const std::string defines = std::string(desc.defines) + FeatureDefines(UsableFeatures(desc.id, features));
    out.vertex = BuildShaderSource(api, vs, defines);
    out.fragment = BuildShaderSource(api, fs, defines);
    return true;
}

}  // namespace tv
