// Brings the scene image to the window (scaling it when the resolution scale is not 1). Features by
// define, so a plain copy is only a copy: GRADE (richer colour, a gentle S-curve, darker corners) and
// VIGNETTE.
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform vec4 uVignette;  // intensity, smoothness, aspect, unused
uniform vec3 uVignetteColor;
uniform vec2 uVignetteCenter;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
#ifdef GRADE
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = clamp(mix(vec3(luma), c, 1.18), 0.0, 1.0);
    c = mix(c, c * c * (3.0 - 2.0 * c), 0.35);
    vec2 e = (vUv - 0.5) * 2.0;
    c *= 1.0 - 0.16 * smoothstep(0.6, 1.5, dot(e, e));
#endif
#ifdef VIGNETTE
    vec2 d = (vUv - uVignetteCenter) * 2.0;
    d.x *= mix(1.0, uVignette.z, 0.5);
    float r = length(d) / 1.6;
    float start = mix(0.75, 0.15, clamp(uVignette.y, 0.0, 1.0));
    float v = smoothstep(start, 1.0, r) * uVignette.x;
    c = mix(c, uVignetteColor, clamp(v, 0.0, 1.0));
#endif
    fragColor = vec4(c, 1.0);
}
