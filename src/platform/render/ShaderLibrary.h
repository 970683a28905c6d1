#pragma once
// The shader programs the renderer uses and where their sources live (the assets under shaders/). Reading and
// assembling sources needs no GL, so tools and tests can inspect them headless.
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
                        ShaderProgramSource& out, std::string* error);

}  // namespace tv
