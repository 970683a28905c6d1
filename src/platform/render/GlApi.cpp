#include "platform/render/GlApi.h"

namespace tv {

std::string_view GlApiName(GlApi api) {
    return api == GlApi::Gles3 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

std::string ShaderPreamble(GlApi api) {
    if (api == GlApi::Gles3) {
        // ES has no default float precision in fragment shaders and none at all for shadow samplers.
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n"
               "#define TV_GLES 1\n";
    }
    return "#version 330 core\n"
           "#define TV_GLES 0\n";
}

std::string BuildShaderSource(GlApi api, std::string_view body, std::string_view defines) {
    std::string s = ShaderPreamble(api);
    s += defines;
    if (!defines.empty() && defines.back() != '\n') s += '\n';
    s += "#line 1\n";
    s += body;
    return s;
}

}  // namespace tv
