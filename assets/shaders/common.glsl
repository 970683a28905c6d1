// Shared by the lit, sky and particle shaders: sky gradient, fog and the output curve. Colours in
// uniforms are already linear.
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;  // colour times intensity
uniform float uSunDisk;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogOn;
uniform float uExposure;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }

// Filmic curve (a fit of the ACES reference): keeps saturated paint from clipping flat.
vec3 toneMap(vec3 x) {
    x *= uExposure;
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

// toDisplay(toneMap(x)) within about one level of 255, for a division and a square root instead of
// three powers per pixel.
vec3 displayCurve(vec3 x) {
    x *= uExposure;
    vec3 r = (x * (2.50243 * x + 0.06778)) / (x * (2.44751 * x + 0.55054) + 0.13223);
    return sqrt(clamp(r, 0.0, 1.0));
}

float pow8(float x) {
    float x2 = x * x;
    float x4 = x2 * x2;
    return x4 * x4;
}

// The gradient alone, without the sun: what glossy surfaces mirror.
vec3 skyGradient(vec3 dir) {
    float y = dir.y;
    vec3 above = mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 0.35));
    vec3 below = mix(uSkyHorizon, uSkyGround, clamp(-y * 5.0, 0.0, 1.0));
    vec3 c = y >= 0.0 ? above : below;
    // Distance haze: the sky meets the fog colour at the horizon so far geometry blends in.
    float h = 1.0 - abs(y);
    float h2 = h * h;
    float haze = pow8(h) * h2 * h2 * h2 * uFogOn;  // (1 - |y|)^14
    return mix(c, uFogColor, haze * 0.8);
}

vec3 skyColor(vec3 dir) {
    vec3 c = skyGradient(dir);
    float s = max(dot(dir, uSunDir), 0.0);
    float s8 = pow8(s);
    float s64 = pow8(s8);
    float s2 = s * s;
    c += uSunColor * (s2 * s2 * s2 * 0.12 + s64 * 0.25);
    c += uSunColor * smoothstep(0.9994, 0.9997, s) * 12.0 * uSunDisk;
    return c;
}

// How much of the fog colour covers a point this far away (0..1). Callers decide whether fog is on
// (a variant or uFogOn), so a shader never pays for it when it is off.
float fogAmount(float dist) {
    float f = max(dist - uFogStart, 0.0) * uFogDensity;
    return 1.0 - exp(-f * f);
}

vec3 applyFog(vec3 c, vec3 worldPos, vec3 cameraPos) {
    vec3 d = worldPos - cameraPos;
    float dist = length(d);
    vec3 dir = d / max(dist, 1e-4);
    vec3 fog = uFogColor + uSunColor * pow8(max(dot(dir, uSunDir), 0.0)) * 0.08;
    return mix(c, fog, fogAmount(dist));
}
