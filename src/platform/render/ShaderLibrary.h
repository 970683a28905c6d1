#pragma once
// The shader programs the renderer uses and where their sources live (the assets under shaders/). Reading and
// assembling sources needs no GL, so tools and tests can inspect them headless.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/GlApi.h"

namespace tv {

enum class ShaderProgramId { Lit, CarPaint, Glass, Unlit, Shadow, Sky, Particles, Ui, Post, Count };

struct ShaderProgramDesc {
    ShaderProgramId id;
    std::string_view name;
    std::string_view vertexFile;
    std::string_view fragmentFile;
    std::string_view defines;
};

const std::vector<ShaderProgramDesc>& ShaderPrograms();
const ShaderProgramDesc& ShaderProgramFor(ShaderProgramId id);

// Compile-time features of a program, chosen per draw (docs/rendering.md, "Shader variants"): what a
// pixel does not show, it does not compute. Bits a program has no use for are dropped, so one variant
// never exists twice under two keys.
namespace shader_features {
inline constexpr std::uint32_t kShadow1 = 1u << 0;  // the sun's shadow, one filtered lookup
inline constexpr std::uint32_t kShadow4 = 1u << 1;  // the sun's shadow, four filtered lookups
inline constexpr std::uint32_t kFog = 1u << 2;
inline constexpr std::uint32_t kPointLights = 1u << 3;
inline constexpr std::uint32_t kSkyReflection = 1u << 4;  // lit: the glossy mirror of the sky
inline constexpr std::uint32_t kDecal1 = 1u << 5;
inline constexpr std::uint32_t kDecal2 = 1u << 6;
inline constexpr std::uint32_t kGrade = 1u << 7;  // post: colour grade
inline constexpr std::uint32_t kVignette = 1u << 8;
inline constexpr std::uint32_t kMainTexture = 1u << 9;  // the material has a texture to sample
inline constexpr std::uint32_t kVertexLit = 1u << 10;   // lit: lighting per vertex (the weakest devices)
inline constexpr std::uint32_t kHologram = 1u << 11;    // car paint: hue turning, scrolling, Fresnel shift
inline constexpr std::uint32_t kDetail = 1u << 12;      // lit: a detail texture laid over the world
inline constexpr std::uint32_t kClouds = 1u << 13;      // sky: the drifting cloud layer
inline constexpr std::uint32_t kAll = (1u << 14) - 1;
}  // namespace shader_features
// The features a program reads; others are dropped by UsableFeatures.
std::uint32_t FeaturesOf(ShaderProgramId id);
std::uint32_t UsableFeatures(ShaderProgramId id, std::uint32_t features);
// The #define lines for a set of features (one shadow kind at most: four taps win).
std::string FeatureDefines(std::uint32_t features);
// The shipped shaders are the assets under "shaders/"; DefaultShaderDir() is where the asset reader
// finds them, and sources asked for from it are read through the reader.
inline constexpr std::string_view kShaderAssetFolder = "shaders";
std::filesystem::path DefaultShaderDir();

// The file with its `#include "x"` lines replaced by the included file (one level, same folder).
bool LoadShaderFile(const std::filesystem::path& dir, std::string_view file, std::string& out,
                    std::string* error);

struct ShaderProgramSource {
    std::string vertex;
    std::string fragment;
};
bool BuildProgramSource(const std::filesystem::path& dir, const ShaderProgramDesc& desc, GlApi api,
                        ShaderProgramSource& out, std::string* error, std::uint32_t features = 0);

}  // namespace tv
