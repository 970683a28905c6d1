// Brings the scene image to the window (scaling it when the resolution scale is not 1) with the
// vignette on top.
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform vec4 uVignette;  // intensity (0 when off), smoothness, aspect, unused
uniform vec3 uVignetteColor;
uniform vec2 uVignetteCenter;
uniform float uGrade;  // 1: colour grading on
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uGrade > 0.5) {
        // Richer colour and a gentle S-curve around the middle grey; a soft darkening to the corners.
        float luma = dot(c, vec3(0.299, 0.587, 0.114));
        c = clamp(mix(vec3(luma), c, 1.18), 0.0, 1.0);
        c = mix(c, c * c * (3.0 - 2.0 * c), 0.35);
        vec2 e = (vUv - 0.5) * 2.0;
        c *= 1.0 - 0.16 * smoothstep(0.6, 1.5, dot(e, e));
    }
    if (uVignette.x > 0.0) {
        vec2 d = (vUv - uVignetteCenter) * 2.0;
        d.x *= mix(1.0, uVignette.z, 0.5);
        float r = length(d) / 1.6;
        float start = mix(0.75, 0.15, clamp(uVignette.y, 0.0, 1.0));
        float v = smoothstep(start, 1.0, r) * uVignette.x;
        c = mix(c, uVignetteColor, clamp(v, 0.0, 1.0));
    }
    fragColor = vec4(c, 1.0);
}
