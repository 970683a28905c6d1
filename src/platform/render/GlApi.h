#pragma once
// The two OpenGL flavours the game runs on: desktop GL 3.3 core and GL ES 3.0 (phones). Shaders are
// written once; ShaderSource swaps the version line and precision qualifiers.
#include <string>
#include <string_view>

namespace tv {

enum class GlApi { Gl33, Gles3 };

std::string_view GlApiName(GlApi api);
// The version line and precision preamble for a shader stage ("vert" or "frag").
std::string ShaderPreamble(GlApi api);
// Full source: preamble, then each #define, then the body. The body must not carry a #version line.
std::string BuildShaderSource(GlApi api, std::string_view body, std::string_view defines = {});

}  // namespace tv
