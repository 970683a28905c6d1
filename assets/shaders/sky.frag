#include "common.glsl"
in vec3 vDir;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(displayCurve((skyColor(normalize(vDir)))), 1.0);
}
