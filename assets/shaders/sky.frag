#include "common.glsl"
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
void main() {
    vec4 a = uInvViewProj * vec4(vUv * 2.0 - 1.0, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    fragColor = vec4(toDisplay(toneMap(skyColor(dir, 1.0))), 1.0);
}
