#include "common.glsl"
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPos;
layout(location = 0) out vec4 fragColor;
uniform vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform float uAdditive;
void main() {
    // Soft round puff: alpha falls smoothly to zero at the rim.
    float r = length(vCorner * 2.0 - 1.0);
    float soft = pow(clamp(1.0 - r, 0.0, 1.0), 1.6);
    if (soft <= 0.0) discard;
    vec3 c = vColor.rgb;
    if (uAdditive < 0.5) c *= uAmbientSky * 1.3 + uSunColor * 0.55;
    if (uFogOn > 0.5) c = applyFog(c, vWorldPos, uCameraPos);
    float a = vColor.a * soft;
    vec3 outc = displayCurve((c));
    // Premultiplied, so one blend function covers smoke and glowing sparks.
    fragColor = uAdditive > 0.5 ? vec4(outc * a, 0.0) : vec4(outc * a, a);
}
